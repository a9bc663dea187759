// PNG pictures written byte by byte: 8-bit RGB, rows unfiltered, the picture
// data in stored (uncompressed) deflate blocks, so that a picture's size is
// known from its dimensions and no compressor is needed.
#include "ClipWriters.h"

#include <algorithm>
#include <array>

namespace clipgen {
namespace {

uint32_t Crc32(const uint8_t* data, size_t size)
{
    // The table is built once, on the first call, and reused by every later call.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t {};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Gives the zlib trailer of the raw rows: both sums are kept modulo 65521, and the result packs b
// into the high half and a into the low half.
uint32_t Adler32(const std::vector<uint8_t>& data)
{
    uint32_t a = 1;
    uint32_t b = 0;
    for (const uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

void PutBe32(std::vector<uint8_t>& out, uint32_t value)
{
    out.insert(out.end(), { uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value) });
}

// The CRC covers the type and the body but not the length, so it is taken from typeAt onward.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body)
{
    PutBe32(out, uint32_t(body.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    PutBe32(out, Crc32(out.data() + typeAt, out.size() - typeAt));
}

} // namespace

std::vector<uint8_t> BuildPng(const Picture& picture)
{
    std::vector<uint8_t> rows;
    // Each row is one filter byte plus three bytes per pixel, so a 128x96 picture gives 96 * 385 =
    // 36960 bytes.
    rows.reserve(size_t(picture.height) * (size_t(picture.width) * 3 + 1));
    for (int y = 0; y < picture.height; ++y) {
        rows.push_back(0); // no filter
        for (int x = 0; x < picture.width; ++x) {
            const Rgb c = ColourAt(picture, x, y);
            rows.insert(rows.end(), { uint8_t(c.r), uint8_t(c.g), uint8_t(c.b) });
        }
    }
    // The zlib header 0x78 0x01 reads as 30721 = 31 * 991, the multiple of 31 that zlib requires.
    std::vector<uint8_t> packed { 0x78, 0x01 };
    size_t at = 0;
    // Because this is a do-while, an empty picture still writes one final block of length 0. A row
    // buffer of 200000 bytes splits into blocks of 65535, 65535, 65535 and 3395, and only the last
    // one is marked final.
    do {
        const size_t length = std::min<size_t>(rows.size() - at, 65535);
        const bool last = at + length == rows.size();
        // Each stored block starts with a byte holding the final bit and block type 00, then LEN
        // in little-endian order and its one's complement NLEN.
        packed.insert(packed.end(),
            { uint8_t(last ? 1 : 0), uint8_t(length), uint8_t(length >> 8), uint8_t(~length), uint8_t(~length >> 8) });
        packed.insert(packed.end(), rows.begin() + ptrdiff_t(at), rows.begin() + ptrdiff_t(at + length));
        at += length;
    } while (at < rows.size());
    PutBe32(packed, Adler32(rows));

    std::vector<uint8_t> png { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    std::vector<uint8_t> header;
    PutBe32(header, uint32_t(picture.width));
    PutBe32(header, uint32_t(picture.height));
    // These are bit depth 8, colour type 2, and compression, filter and interlace methods all 0.
    header.insert(header.end(), { 8, 2, 0, 0, 0 }); // 8 bits, RGB
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}

} // namespace clipgen
