// ReadBmpPicture: see ClipBmpCount.h.
#include "ClipBmpCount.h"
#include "ClipBytes.h"

#include <climits>

namespace {
constexpr size_t kFileHeader = 14;
constexpr uint32_t kInfoHeader = 40;
// The largest palette, of 8 bits a pixel, in bytes.
constexpr uint32_t kWholePalette = 256 * 4;

bool KnownDepth(uint32_t depth)
{
    return depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
}
} // namespace

SStillPicture ReadBmpPicture(const uint8_t* head, size_t size)
{
    SStillPicture read;
    read.picture = EPacketPicture::Refused;
    // (An empty packet never reaches the decoder.)
    if (size < kFileHeader || head[0] != 'B' || head[1] != 'M')
        return read;
    read.picture = EPacketPicture::Doubt;
    // A header other than the 40-byte one, or a file size at byte 2 that differs from the
    // packet's, is a doubt rather than a refusal, since the count cannot tell what the decoder
    // makes of it.
    if (size < kBmpHeadBytes || Le32(head + 14) != kInfoHeader || Le32(head + 2) != size)
        return read;
    const uint32_t offset = Le32(head + 10);
    const auto width = int32_t(Le32(head + 18));
    const auto height = int32_t(Le32(head + 22));
    const uint32_t planes = Le16(head + 26);
    const uint32_t depth = Le16(head + 28);
    const uint32_t coding = Le32(head + 30);
    read.picture = EPacketPicture::Refused;
    // The header's own refusals: pixel data starting inside the 54 header bytes or at or past the
    // packet's end, no width or height, more than one plane, or an unknown depth or coding.
    if (offset < kFileHeader + kInfoHeader || offset >= size || width <= 0 || height == 0 || height == INT_MIN
        || planes != 1 || !KnownDepth(depth) || coding > 3)
        return read;
    // A negative height stores rows top down, and its magnitude is the row count; INT_MIN was
    // refused above.
    const uint64_t rows = uint64_t(height < 0 ? -int64_t { height } : int64_t { height });
    read.picture = EPacketPicture::Doubt;
    // Coded rows, palettes under 8 bits a pixel, and pictures past kMostSurePixels stay a doubt.
    if (coding != 0 || depth < 8 || uint64_t(width) * rows > kMostSurePixels)
        return read;
    // Rows as the pixels need them, and padded to four bytes as written.
    const uint64_t tight = uint64_t(width) * depth / 8;
    const uint64_t padded = (tight + 3) / 4 * 4;
    const uint64_t held = size - offset;
    if (held < tight * rows) {
        read.picture = EPacketPicture::Refused;
    } else if (held >= padded * rows) {
        read.picture = EPacketPicture::Taken;
        // A palette lies between the headers and the pixel data, so it is whole only when that gap
        // holds 1024 bytes.
        read.standsAlone = depth > 8 || offset - kBmpHeadBytes >= kWholePalette;
    }
    return read;
}
