// CPngCount: the pictures FFmpeg's PNG decoder gives for each packet
// (ClipIntraCount.h), each packet one PNG file. The decoder checks the
// signature, then walks the chunks by their lengths up to IEND or the
// packet's exact end, and refuses the picture where a chunk runs past the
// packet (or fewer bytes than a chunk header are left), where the header
// chunk comes twice, after the picture data, with another length or with
// values it does not take (no width or height, a bit depth or colour type
// of none of PNG's, another compression method), where picture data comes
// before the header, where none comes at all, and where the compressed
// picture data does not inflate, or has too few rows for the header's size
// (it gives some pictures short of rows, not others). It checks no CRC: the
// count reads the CRCs only to know that the header, the picture data and
// the few chunks it takes as harmless are as their writer wrote them; a
// packet whose header, picture data or any chunk it does not model does
// not match its CRC is a doubt. So are values the count does not model (bit depths PNG does not pair with a
// colour type, other filter or interlace methods, very large pictures).
// The decoder keeps nothing of a packet that decides whether the next one
// gives its picture (each needs its own header); but it adds the picture
// of a packet the demuxer does not flag a key to the picture before, and a
// paletted picture without its own palette takes the one before: neither
// is a key.
#pragma once

#include "ClipStillCount.h"

#include <cstddef>
#include <cstdint>

// What the decoder does with the packet of `size` bytes at `data`.
SStillPicture ReadPngPicture(const uint8_t* data, size_t size);
// Whether FFmpeg's PNG parser gives the `size` bytes at `data` as one
// packet: they begin with the signature, and the first end chunk the walk
// of the chunks' lengths finds ends them.
bool PngParsedWhole(const uint8_t* data, size_t size);

class CPngCount final : public CStillCount {
public:
    explicit CPngCount(const AVCodecParameters* parameters)
        : CStillCount(parameters, ReadPngPicture)
    {
    }

    // Every byte: the CRCs cover the whole packet.
    size_t HeadBytes(size_t size) const override { return size; }
    bool KeysFlagged() const override { return true; }
    bool WholePacket(const uint8_t* head, size_t size) const override { return PngParsedWhole(head, size); }
};
