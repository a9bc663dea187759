// CBmpCount: the pictures FFmpeg's BMP decoder gives for each packet
// (ClipIntraCount.h), each packet one BMP file, read from its headers
// alone. The decoder refuses a packet shorter than the file header or
// without its magic, and, with the common 40-byte information header,
// pixel data that begins inside the headers or at or past the file's end,
// a picture of no width or height (or a negative width), more than one
// plane, a bit depth or coding it does not know, or uncompressed rows that
// need more bytes than the packet holds past the pixel data's start. The
// count takes a picture only of that header with a file size equal to the
// packet's, rows of 8 bits or more a pixel and no coding: whether a
// picture of another header, a palette of a few colours, bit fields or
// runs comes, or rows only as many as the padding leaves short, is a
// doubt. The decoder keeps nothing of a packet that decides whether the
// next gives its picture; a picture of 8 bits without a whole palette of
// its own is no key.
#pragma once

#include "ClipStillCount.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// The bytes of a packet ReadBmpPicture reads: the file header and the
// information header.
constexpr size_t kBmpHeadBytes = 54;
// What the decoder does with the packet of `size` bytes whose first
// min(size, kBmpHeadBytes) are at `head`.
SStillPicture ReadBmpPicture(const uint8_t* head, size_t size);

class CBmpCount final : public CStillCount {
public:
    explicit CBmpCount(const AVCodecParameters* parameters)
        : CStillCount(parameters, ReadBmpPicture)
    {
    }

    size_t HeadBytes(size_t size) const override { return std::min(size, kBmpHeadBytes); }
};
