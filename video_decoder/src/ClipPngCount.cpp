// ReadPngPicture and PngParsedWhole: see ClipPngCount.h.
#include "ClipPngCount.h"
#include "ClipBytes.h"

#include <zlib.h>

#include <cstring>

namespace {
constexpr uint8_t kPngSignature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
// A chunk's length, type and CRC.
constexpr size_t kChunkFrame = 12;
constexpr uint32_t kHeaderLength = 13;

bool IsChunk(const uint8_t* type, const char* name)
{
    return std::memcmp(type, name, 4) == 0;
}

// Chunks whose sound contents change nothing of whether the picture comes
// (a palette, however long, included).
bool Harmless(const uint8_t* type)
{
    static const char* const kHarmless[] = { "PLTE", "pHYs", "tRNS", "gAMA", "cHRM", "sRGB", "tIME", "tEXt", "bKGD" };
    for (const char* name : kHarmless) {
        if (IsChunk(type, name))
            return true;
    }
    return false;
}

// Whether the chunk of `length` bytes whose type is at `type` matches the
// CRC after it.
bool Sound(const uint8_t* type, uint32_t length)
{
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, uInt(length + 4));
    return uint32_t(crc) == Be32(type + 4 + length);
}

// The bit depths PNG pairs with colour type `colourType`, as bits 1 << depth.
uint32_t DepthsOf(uint8_t colourType)
{
    switch (colourType) {
    case 0: // grey
        return 1u << 1 | 1u << 2 | 1u << 4 | 1u << 8 | 1u << 16;
    case 3: // palette
        return 1u << 1 | 1u << 2 | 1u << 4 | 1u << 8;
    case 2: // red, green, blue
    case 4: // grey and alpha
    case 6: // red, green, blue and alpha
        return 1u << 8 | 1u << 16;
    default:
        return 0;
    }
}

// What the decoder makes of a header chunk whose 13 bytes are at `body`;
// `paletted` set for a picture of a palette.
EPacketPicture ReadHeader(const uint8_t* body, bool& paletted)
{
    const uint32_t width = Be32(body);
    const uint32_t height = Be32(body + 4);
    const uint8_t depth = body[8];
    const uint8_t colourType = body[9];
    const uint8_t compression = body[10];
    const uint8_t filter = body[11];
    const uint8_t interlace = body[12];
    const bool anyDepth = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    if (width == 0 || height == 0 || !anyDepth || DepthsOf(colourType) == 0 || compression != 0)
        return EPacketPicture::Refused;
    paletted = colourType == 3;
    if ((DepthsOf(colourType) & 1u << depth) == 0 || filter != 0 || interlace > 1
        || uint64_t { width } * height > kMostSurePixels)
        return EPacketPicture::Doubt;
    return EPacketPicture::Taken;
}
} // namespace

SStillPicture ReadPngPicture(const uint8_t* data, size_t size)
{
    SStillPicture read;
    read.picture = EPacketPicture::Refused;
    // An empty packet never reaches the decoder.
    if (size < sizeof kPngSignature || std::memcmp(data, kPngSignature, sizeof kPngSignature) != 0)
        return read;
    bool doubt = false;
    bool header = false;
    bool pictureData = false;
    bool paletted = false;
    bool palette = false;
    for (size_t at = sizeof kPngSignature; at < size;) {
        const size_t left = size - at;
        if (left < kChunkFrame)
            return read;
        const uint32_t length = Be32(data + at);
        if (length > left - kChunkFrame)
            return read;
        const uint8_t* type = data + at + 4;
        const uint8_t* body = type + 4;
        at += kChunkFrame + length;
        // What follows the end chunk is never read.
        if (IsChunk(type, "IEND"))
            break;
        if (IsChunk(type, "IHDR")) {
            if (header || pictureData || length != kHeaderLength)
                return read;
            header = true;
            const EPacketPicture taken = ReadHeader(body, paletted);
            if (taken == EPacketPicture::Refused)
                return read;
            // Values it takes but the picture data was not written for (a
            // size it lacks rows for) may make it refuse the picture.
            doubt = doubt || taken == EPacketPicture::Doubt || !Sound(type, length);
        } else if (IsChunk(type, "IDAT")) {
            if (!header)
                return read;
            // Data the decoder inflates: whether it does is known only of
            // data as written, and not of none.
            doubt = doubt || length == 0 || !Sound(type, length);
            pictureData = true;
        } else {
            palette = palette || IsChunk(type, "PLTE");
            doubt = doubt || !Harmless(type) || !Sound(type, length);
        }
    }
    if (!header || !pictureData)
        return read;
    read.picture = doubt ? EPacketPicture::Doubt : EPacketPicture::Taken;
    read.standsAlone = !paletted || palette;
    return read;
}

bool PngParsedWhole(const uint8_t* data, size_t size)
{
    if (size < sizeof kPngSignature || std::memcmp(data, kPngSignature, sizeof kPngSignature) != 0)
        return false;
    for (size_t at = sizeof kPngSignature; size - at >= kChunkFrame;) {
        const uint32_t length = Be32(data + at);
        if (length > size - at - kChunkFrame)
            return false;
        at += kChunkFrame + length;
        if (IsChunk(data + at - length - 8, "IEND"))
            return at == size;
    }
    return false;
}
