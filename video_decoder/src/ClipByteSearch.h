// Finding one byte value in a long run of bytes, sixteen at a time: the
// count of an MJPEG clip looks through every byte of every picture before a
// far seek's target for the marker byte 0xFF (hundreds of megabytes in a
// long clip), which the C library's byte-by-byte search makes the larger
// part of the seek.
#pragma once

#include <cstddef>
#include <cstdint>

// The first byte of value `value` in [from, end), or `end` when there is
// none.
const uint8_t* FindByte(const uint8_t* from, const uint8_t* end, uint8_t value);
// The first 0xFF in [from, end) followed by a byte other than those an
// entropy-coded JPEG scan holds after one (0x00 after a coded 0xFF, 0xFF
// filling, a restart marker 0xD0 to 0xD7): a marker that ends the scan.
// `end` when there is none (a 0xFF last, followed by nothing, is none).
const uint8_t* FindScanMarker(const uint8_t* from, const uint8_t* end);
