// ReadJpegPicture: see ClipJpeg.h.
#include "ClipJpeg.h"
#include "ClipByteSearch.h"
#include "ClipBytes.h"

#include <iterator>
#include <string_view>

namespace {
enum : uint8_t {
    kBaseline = 0xC0,
    kExtended = 0xC1,
    kHuffmanTables = 0xC4,
    kStartOfImage = 0xD8,
    kEndOfImage = 0xD9,
    kStartOfScan = 0xDA,
    kQuantisationTables = 0xDB,
    kRestartInterval = 0xDD,
    kApplication0 = 0xE0,
    kComment = 0xFE,
};
constexpr int kTables = 4; // numbers of each kind of table
constexpr size_t kHuffmanCounts = 16;
constexpr size_t kMostHuffmanCodes = 256;
constexpr size_t kQuantisationEntries = 64;
constexpr size_t kRestartIntervalBody = 2;

// The decoder's application segments that change nothing of the picture.
constexpr std::string_view kPlainApplications[] = { "AVI1", "JFIF", "JFXX" };
// Comments the decoder acts on: a picture stored upside down, another
// range of colours, another layout of fields.
constexpr std::string_view kActedOnComments[]
    = { "AVID", "CS=ITU601", "Intel(R) JPEG Library", "Metasoft MJPEG Codec", "MULTISCOPE II" };

// What the segments before the scan set up.
struct SHeaders {
    SJpegTables tables; // defined
    bool frame = false;
};

bool HoldsMarkerByte(const uint8_t* body, size_t size)
{
    return FindByte(body, body + size, 0xFF) != body + size;
}

// Quantisation tables: each of precision 0 or 1 and number below 4, read to
// the segment's last byte.
bool ReadQuantisation(const uint8_t* body, size_t size, SHeaders& headers)
{
    while (size >= 1 + kQuantisationEntries) {
        const int precision = body[0] >> 4;
        const int number = body[0] & 15;
        const size_t length = 1 + kQuantisationEntries * size_t(1 + precision);
        if (precision > 1 || number >= kTables || length > size)
            return false;
        headers.tables.quantisation = uint8_t(headers.tables.quantisation | 1u << number);
        body += length;
        size -= length;
    }
    return size == 0;
}

// Huffman tables: each of class 0 or 1 and number below 4, whose codes fit
// their lengths, read to the segment's last byte.
bool ReadHuffman(const uint8_t* body, size_t size, SHeaders& headers)
{
    while (size > 0) {
        if (size < 1 + kHuffmanCounts)
            return false;
        const int kind = body[0] >> 4;
        const int number = body[0] & 15;
        if (kind >= 2 || number >= kTables)
            return false;
        size_t codes = 0;
        uint64_t room = 0; // of the codes, in units of a 16-bit code
        for (size_t length = 1; length <= kHuffmanCounts; ++length) {
            codes += body[length];
            room += uint64_t(body[length]) << (kHuffmanCounts - length);
        }
        if (codes > kMostHuffmanCodes || size - 1 - kHuffmanCounts < codes)
            return false;
        // Replaced even where its codes do not fit (the decoder then refuses
        // the picture).
        headers.tables.huffman[kind] = uint8_t(headers.tables.huffman[kind] | 1u << number);
        if (room > (uint64_t { 1 } << kHuffmanCounts))
            return false;
        body += 1 + kHuffmanCounts + codes;
        size -= 1 + kHuffmanCounts + codes;
    }
    return true;
}

// The samplings of one component or three that the decoder sets up for 8
// bits: a nibble of horizontal and one of vertical sampling per component,
// after the decoder halves sampling that is alike (see SamplingSetUp).
constexpr uint32_t kSetUpSamplings[] = { 0x11000000, 0x13000000, 0x14000000, 0x31000000, 0x33000000, 0x34000000,
    0x41000000, 0x43000000, 0x44000000, 0x11111100, 0x12121100, 0x22122100, 0x21211100, 0x21112100, 0x22211200,
    0x22221100, 0x22112200, 0x11222200, 0x12111100, 0x14121200, 0x14111100, 0x22211100, 0x22112100, 0x21111100,
    0x31111100, 0x22121100, 0x22111200, 0x22111100, 0x23111100, 0x42111100, 0x24111100, 0x41111100 };

// Whether the decoder sets up pictures of the components' samplings (a
// byte each, horizontal and vertical).
bool SamplingSetUp(const uint8_t* samplings, size_t components)
{
    uint32_t id = 0;
    for (size_t c = 0; c < components; ++c)
        id |= uint32_t(samplings[c]) << (24 - 8 * c);
    // Horizontal and vertical sampling each halved where all are even.
    if ((id & 0xD0D0D0D0u) == 0)
        id -= (id & 0xF0F0F0F0u) >> 1;
    if ((id & 0x0D0D0D0Du) == 0)
        id -= (id & 0x0F0F0F0Fu) >> 1;
    for (const uint32_t setUp : kSetUpSamplings) {
        if (id == setUp)
            return true;
    }
    return false;
}

// A frame header the decoder sets up: 8 bits, the stream's size, one
// component or three of samplings it takes, and enough bytes in the packet
// for a bit or two of each block.
bool ReadFrame(const uint8_t* body, size_t size, int width, int height, size_t packetSize, SHeaders& headers)
{
    if (headers.frame || size < 6)
        return false;
    const uint32_t rows = Be16(body + 1);
    const uint32_t columns = Be16(body + 3);
    const size_t components = body[5];
    if (body[0] != 8 || width <= 0 || height <= 0 || rows != uint32_t(height) || columns != uint32_t(width)
        || (components != 1 && components != 3) || size != 6 + 3 * components)
        return false;
    const uint64_t blocks = uint64_t((columns + 7) / 8) * uint64_t((rows + 7) / 8);
    if (blocks > uint64_t(packetSize) * 4)
        return false;
    uint8_t samplings[3] = { 0, 0, 0 };
    for (size_t c = 0; c < components; ++c) {
        const uint8_t* component = body + 6 + 3 * c;
        samplings[c] = component[1];
        if ((component[1] >> 4) == 0 || (component[1] & 15) == 0 || component[2] >= kTables)
            return false;
    }
    headers.frame = SamplingSetUp(samplings, components);
    return headers.frame;
}

// From the scan's first byte (its header's length) on: its only marker is
// the end of image (`ended`), or there is none, and no marker byte follows
// that.
bool ScanEndsTheImage(const uint8_t* at, const uint8_t* end, bool& ended)
{
    const uint8_t* marker = FindScanMarker(at, end);
    // None: the decoder ends the picture at the packet's end.
    ended = marker != end && marker[1] == kEndOfImage;
    return marker == end || (ended && !HoldsMarkerByte(marker + 2, size_t(end - marker - 2)));
}

// Whether a marker of a table follows a marker byte from `at` on: a decoder
// that walks on past the scan may take it.
bool NamesTableAfter(const uint8_t* at, const uint8_t* end)
{
    for (at = FindByte(at, end, 0xFF); at + 1 < end; at = FindByte(at + 1, end, 0xFF)) {
        if (at[1] == kHuffmanTables || at[1] == kQuantisationTables)
            return true;
    }
    return false;
}

// A packet that leaves a doubt: the tables the decoder may take from it,
// walking its segments up to the scan as the count does (up to a table it
// refuses, with it); every one where the segments do not chain or a table's
// marker lies past them.
SJpegPicture Doubt(const uint8_t* data, size_t size)
{
    SJpegPicture picture;
    SHeaders headers;
    for (size_t at = 2; data != nullptr && at + 4 <= size && data[at] == 0xFF;) {
        const uint8_t marker = data[at + 1];
        const size_t length = Be16(data + at + 2);
        if (marker == 0xFF || length < 2 || length > size - at - 2)
            break;
        const uint8_t* body = data + at + 4;
        const bool refused = (marker == kQuantisationTables && !ReadQuantisation(body, length - 2, headers))
            || (marker == kHuffmanTables && !ReadHuffman(body, length - 2, headers));
        if (refused || (marker == kStartOfScan && !NamesTableAfter(body, data + size))) {
            picture.defines = headers.tables;
            break;
        }
        at += 2 + length;
    }
    return picture;
}

bool StartsWithAny(const uint8_t* body, size_t size, const std::string_view* texts, size_t count)
{
    const std::string_view text(reinterpret_cast<const char*>(body), size);
    for (size_t i = 0; i < count; ++i) {
        if (text.substr(0, texts[i].size()) == texts[i])
            return true;
    }
    return false;
}

bool ContainsAny(const uint8_t* body, size_t size, const std::string_view* texts, size_t count)
{
    const std::string_view text(reinterpret_cast<const char*>(body), size);
    for (size_t i = 0; i < count; ++i) {
        if (text.find(texts[i]) != std::string_view::npos)
            return true;
    }
    return false;
}

} // namespace

SJpegPicture ReadJpegPicture(const uint8_t* data, size_t size, int width, int height, const SJpegTables& before)
{
    SJpegPicture picture;
    if (data == nullptr || size < 4 || data[0] != 0xFF || data[1] != kStartOfImage)
        return Doubt(data, size);
    SHeaders headers;
    for (size_t at = 2; at + 4 <= size;) {
        if (data[at] != 0xFF)
            return Doubt(data, size);
        if (data[at + 1] == 0xFF) {
            ++at; // a fill byte
            continue;
        }
        const uint8_t marker = data[at + 1];
        const size_t length = Be16(data + at + 2);
        if (length < 2 || length > size - at - 2)
            return Doubt(data, size);
        const uint8_t* body = data + at + 4;
        const size_t bodySize = length - 2;
        bool taken = false;
        switch (marker) {
        case kBaseline:
        case kExtended:
            taken = ReadFrame(body, bodySize, width, height, size, headers);
            break;
        case kHuffmanTables:
            taken = ReadHuffman(body, bodySize, headers);
            break;
        case kQuantisationTables:
            taken = ReadQuantisation(body, bodySize, headers);
            break;
        case kRestartInterval:
            taken = bodySize == kRestartIntervalBody;
            break;
        case kApplication0:
            taken = !HoldsMarkerByte(body, bodySize)
                && StartsWithAny(body, bodySize, kPlainApplications, std::size(kPlainApplications));
            break;
        case kComment:
            taken = !HoldsMarkerByte(body, bodySize)
                && !ContainsAny(body, bodySize, kActedOnComments, std::size(kActedOnComments));
            break;
        case kStartOfScan: {
            bool ended = false;
            if (!headers.frame || !ScanEndsTheImage(data + at + 2, data + size, ended))
                return Doubt(data, size);
            picture.sure = true;
            picture.defines = headers.tables;
            // A scan cut off (no end of image) fills the picture only in
            // part, the rest what the decoder's picture held before.
            picture.standsAlone = ended && headers.tables.Covers(before);
            return picture;
        }
        default:
            break;
        }
        if (!taken)
            return Doubt(data, size);
        at += 2 + length;
    }
    return Doubt(data, size);
}
