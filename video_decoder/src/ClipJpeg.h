// Whether an MJPEG packet surely gives the decoder one picture, read from
// its marker segments without decoding it: a clip whose pictures each stand
// on their own is counted so, and only a packet that leaves a doubt is
// decoded.
#pragma once

#include <cstddef>
#include <cstdint>

// One JPEG image of `width` x `height` from the packet's first byte to its
// last: a start of image, marker segments that chain whole up to the start
// of the scan (a baseline, extended or progressive frame header of that
// size, 8 bits, one or three components, and a scan header that fits it),
// and the end-of-image marker last. A damaged header, a picture of another
// size (a field of an interlaced clip) or another coding leaves a doubt.
bool SureJpegPicture(const uint8_t* data, size_t size, int width, int height);

// What the first `available` bytes of a packet of `size` bytes tell of its
// marker segments up to the start of the scan, as SureJpegPicture reads
// them (its last bytes aside): sure, a doubt, or too few to tell.
enum class EJpegHead { Sure, Doubt, Short };
EJpegHead ReadJpegHead(const uint8_t* head, size_t available, size_t size, int width, int height);
