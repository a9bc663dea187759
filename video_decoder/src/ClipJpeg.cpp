// SureJpegPicture: see ClipJpeg.h.
#include "ClipJpeg.h"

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
    if (data == nullptr || size < 4 || data[0] != 0xFF || data[1] != kStartOfImage || data[size - 2] != 0xFF
        || data[size - 1] != kEndOfImage)
        return false;
    int components = 0;
    for (size_t at = 2; at + 4 <= size;) {
        if (data[at] != 0xFF)
            return false;
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) {
            ++at; // a fill byte
            continue;
        }
        // Only segments with a length come before the scan.
        if (marker < 0xC0 || marker == kStartOfImage || marker == kEndOfImage || (marker >= 0xD0 && marker <= 0xD7))
            return false;
        const size_t length = (size_t(data[at + 2]) << 8) | data[at + 3];
        if (length < 2 || length > size - at - 2)
            return false;
        const uint8_t* segment = data + at + 4;
        if (marker == kBaseline || marker == kExtended || marker == kProgressive) {
            if (components != 0 || length < 8)
                return false;
            const int rows = (segment[1] << 8) | segment[2];
            const int columns = (segment[3] << 8) | segment[4];
            components = segment[5];
            if (segment[0] != 8 || rows != height || columns != width || (components != 1 && components != 3)
                || length != 8 + 3 * size_t(components))
                return false;
        } else if (marker > kProgressive && marker <= 0xCF && marker != kHuffmanTables && marker != kJpegExtension
            && marker != kArithmeticTables) {
            return false; // lossless, hierarchical or arithmetic coding
        } else if (marker == kStartOfScan) {
            const int inScan = length >= 3 ? segment[0] : 0;
            return components != 0 && inScan >= 1 && inScan <= components && length == 6 + 2 * size_t(inScan)
                && at + 2 + length < size - 2;
        }
        at += 2 + length;
    }
    return false;
}
