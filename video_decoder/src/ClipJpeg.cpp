// SureJpegPicture, ReadJpegHead: see ClipJpeg.h.
#include "ClipJpeg.h"

#include <algorithm>

namespace {
enum : uint8_t {
    kStartOfImage = 0xD8,
    kEndOfImage = 0xD9,
    kStartOfScan = 0xDA,
    kBaseline = 0xC0,
    kExtended = 0xC1,
    kProgressive = 0xC2,
    kHuffmanTables = 0xC4,
    kArithmeticTables = 0xCC,
    kJpegExtension = 0xC8,
};
} // namespace

bool SureJpegPicture(const uint8_t* data, size_t size, int width, int height)
{
    return data != nullptr && size >= 4 && data[size - 2] == 0xFF && data[size - 1] == kEndOfImage
        && ReadJpegHead(data, size, size, width, height) == EJpegHead::Sure;
}

EJpegHead ReadJpegHead(const uint8_t* head, size_t available, size_t size, int width, int height)
{
    available = std::min(available, size);
    if (available < 2)
        return size < 4 ? EJpegHead::Doubt : EJpegHead::Short;
    if (head[0] != 0xFF || head[1] != kStartOfImage)
        return EJpegHead::Doubt;
    int components = 0;
    for (size_t at = 2; at + 4 <= size;) {
        if (at + 4 > available)
            return EJpegHead::Short;
        if (head[at] != 0xFF)
            return EJpegHead::Doubt;
        const uint8_t marker = head[at + 1];
        if (marker == 0xFF) {
            ++at; // a fill byte
            continue;
        }
        // Only segments with a length come before the scan.
        if (marker < 0xC0 || marker == kStartOfImage || marker == kEndOfImage || (marker >= 0xD0 && marker <= 0xD7))
            return EJpegHead::Doubt;
        const size_t length = (size_t(head[at + 2]) << 8) | head[at + 3];
        if (length < 2 || length > size - at - 2)
            return EJpegHead::Doubt;
        const uint8_t* segment = head + at + 4;
        const bool read
            = marker == kBaseline || marker == kExtended || marker == kProgressive || marker == kStartOfScan;
        if (read && at + 2 + length > available)
            return EJpegHead::Short;
        if (marker == kBaseline || marker == kExtended || marker == kProgressive) {
            if (components != 0 || length < 8)
                return EJpegHead::Doubt;
            const int rows = (segment[1] << 8) | segment[2];
            const int columns = (segment[3] << 8) | segment[4];
            components = segment[5];
            if (segment[0] != 8 || rows != height || columns != width || (components != 1 && components != 3)
                || length != 8 + 3 * size_t(components))
                return EJpegHead::Doubt;
        } else if (marker > kProgressive && marker <= 0xCF && marker != kHuffmanTables && marker != kJpegExtension
            && marker != kArithmeticTables) {
            return EJpegHead::Doubt; // lossless, hierarchical or arithmetic coding
        } else if (marker == kStartOfScan) {
            const int inScan = length >= 3 ? segment[0] : 0;
            return components != 0 && inScan >= 1 && inScan <= components && length == 6 + 2 * size_t(inScan)
                    && at + 2 + length < size - 2
                ? EJpegHead::Sure
                : EJpegHead::Doubt;
        }
        at += 2 + length;
    }
    return EJpegHead::Doubt;
}
