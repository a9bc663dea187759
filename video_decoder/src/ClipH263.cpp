// CH263Headers, CFlvHeaders: see ClipH263.h.
#include "ClipH263.h"
#include "ClipBits.h"
#include "PictureLimits.h"

#include <climits>

namespace {

// The picture start code's 22 bits, looked for from the packet's start.
constexpr uint32_t kStartCode = 0x20;
constexpr uint32_t kStartCodeMask = 0x3FFFFF;
constexpr int kStartCodeBitsFirst = 14;
constexpr int64_t kLeastBitsAfterStartCode = 24;
// Source formats: the standard sizes, 6 a custom size, 7 an extended type.
constexpr int kFormatSizes[8][2]
    = { { 0, 0 }, { 128, 96 }, { 176, 144 }, { 352, 288 }, { 704, 576 }, { 1408, 1152 }, { 0, 0 }, { 0, 0 } };
constexpr uint32_t kCustomFormat = 6;
constexpr uint32_t kExtendedType = 7;
constexpr uint32_t kExtendedAspect = 15;
// Codings of the second version's picture type.
enum : uint32_t { kTypeI = 0, kTypeP = 1, kTypePb = 2, kTypeB = 3, kTypeI2 = 7 };
// The B part of a P picture as the second version's improved PB type sets it.
constexpr int kImprovedPb = 3;
// Slice addresses: their length by the number of macroblocks.
constexpr int kSliceAddressMax[6] = { 47, 98, 395, 1583, 6335, 9215 };
constexpr int kSliceAddressBits[7] = { 6, 7, 9, 11, 13, 14, 14 };
// FLV's picture start code (17 bits) and its sizes.
constexpr uint32_t kFlvStartCode = 1;
constexpr int kFlvSizes[5][2] = { { 352, 288 }, { 176, 144 }, { 128, 96 }, { 320, 240 }, { 160, 120 } };

// Whether FFmpeg takes a picture of this size at all.
bool SizeTaken(int64_t width, int64_t height)
{
    const int64_t stride = 8 * width + 128 * 8;
    return width > 0 && height > 0 && stride < INT_MAX && stride * (height + 128) < INT_MAX;
}

// The extra insertion information: bytes each after a set flag. False
// where it runs past the packet.
bool SkipExtraInsertion(CBitReader& bits)
{
    if (bits.SignedBitsLeft() <= 0)
        return false;
    while (bits.Flag()) {
        bits.Read(8);
        if (bits.SignedBitsLeft() <= 0)
            return false;
    }
    return true;
}

} // namespace

CH263Headers::CH263Headers(int width, int height)
    : m_width(width)
    , m_height(height)
{
}

bool CH263Headers::operator==(const CH263Headers& other) const
{
    return m_known == other.m_known && m_width == other.m_width && m_height == other.m_height
        && m_customClock == other.m_customClock && m_unlimitedVectors == other.m_unlimitedVectors
        && m_advancedIntra == other.m_advancedIntra && m_loopFilter == other.m_loopFilter && m_slices == other.m_slices
        && m_alternativeInter == other.m_alternativeInter && m_modifiedQuantiser == other.m_modifiedQuantiser
        && m_chromaQuantiserTable == other.m_chromaQuantiserTable && m_noRounding == other.m_noRounding
        && m_overlapped == other.m_overlapped && m_longVectors == other.m_longVectors && m_bPart == other.m_bPart;
}

SLowDelayPacket CH263Headers::Take(const uint8_t* data, size_t size)
{
    SLowDelayPacket packet;
    if (!m_known)
        return packet;
    packet.fate = ELowDelayFate::None;
    CBitReader bits(data, size);
    // The start code at any byte of the packet.
    uint32_t code = bits.Read(kStartCodeBitsFirst);
    for (int64_t left = bits.SignedBitsLeft(); left > kLeastBitsAfterStartCode; left -= 8) {
        code = ((code << 8) | bits.Read(8)) & kStartCodeMask;
        if (code == kStartCode)
            break;
    }
    if (code != kStartCode)
        return packet;
    bits.Read(8); // temporal reference
    if (!bits.Flag() || bits.Flag()) // marker, H.263's identity
        return packet;
    bits.Read(3); // split screen, camera, freeze release
    uint32_t format = bits.Read(3);
    int width = m_width;
    int height = m_height;
    bool intra = false;
    bool b = false;
    if (format != kExtendedType && format != kCustomFormat) {
        width = kFormatSizes[format][0];
        height = kFormatSizes[format][1];
        if (width == 0)
            return packet;
        intra = !bits.Flag();
        m_longVectors = bits.Flag();
        if (bits.Flag()) // arithmetic coding
            return packet;
        m_overlapped = bits.Flag();
        m_bPart = int(bits.Read(1));
        bits.Read(5 + 1); // quantiser, continuous presence
    } else {
        const uint32_t update = bits.Read(3);
        if (update == 1) {
            format = bits.Read(3);
            m_customClock = bits.Flag();
            m_unlimitedVectors = bits.Flag();
            bits.Read(1); // arithmetic coding, not refused here
            m_overlapped = bits.Flag();
            m_advancedIntra = bits.Flag();
            m_loopFilter = bits.Flag();
            m_slices = bits.Flag();
            bits.Read(2); // reference selection, independent segments
            m_alternativeInter = bits.Flag();
            m_modifiedQuantiser = bits.Flag();
            m_chromaQuantiserTable = m_chromaQuantiserTable || m_modifiedQuantiser;
            bits.Read(1 + 3);
        } else if (update != 0) {
            return packet;
        }
        switch (bits.Read(3)) {
        case kTypeI:
        case kTypeI2:
            intra = true;
            break;
        case kTypeP:
            break;
        case kTypePb:
            m_bPart = kImprovedPb;
            break;
        case kTypeB:
            b = true;
            break;
        default:
            return packet;
        }
        bits.Read(2);
        m_noRounding = bits.Flag();
        bits.Read(4);
        if (update != 0) {
            if (format == kCustomFormat) {
                const uint32_t aspect = bits.Read(4);
                width = int(bits.Read(9) + 1) * 4;
                bits.Read(1); // marker, not refused here
                height = int(bits.Read(9)) * 4;
                if (aspect == kExtendedAspect)
                    bits.Read(16);
            } else {
                width = kFormatSizes[format][0];
                height = kFormatSizes[format][1];
            }
            if (width == 0 || height == 0)
                return packet;
            if (m_customClock) {
                bits.Read(1);
                if (bits.Read(7) == 0) // a clock of no ticks
                    return packet;
            }
        }
        if (m_customClock)
            bits.Read(2); // extended temporal reference
        if (update != 0) {
            if (m_unlimitedVectors && !bits.Flag())
                bits.Read(1);
            if (m_slices)
                bits.Read(2);
            if (b)
                bits.Read(update == 1 ? 8 : 4);
        }
        bits.Read(5); // quantiser
    }
    if (!SizeTaken(width, height) || width * height / 256 / 8 > bits.SignedBitsLeft())
        return packet;
    if (m_bPart != 0)
        bits.Read(m_customClock ? 3 + 2 + 2 : 3 + 2);
    if (!SkipExtraInsertion(bits))
        return packet;
    if (m_slices) {
        const int blocks = ((width + 15) / 16) * ((height + 15) / 16);
        int length = 0;
        while (length < 6 && blocks - 1 > kSliceAddressMax[length])
            ++length;
        if (!bits.Flag())
            return packet;
        bits.Read(kSliceAddressBits[length]);
        if (!bits.Flag())
            return packet;
    }
    m_width = width;
    m_height = height;
    if (b) {
        // From it on the decoder holds its pictures back.
        packet.fate = ELowDelayFate::Doubt;
        return packet;
    }
    packet.fate = ELowDelayFate::Picture;
    packet.intra = intra;
    return packet;
}

CFlvHeaders::CFlvHeaders(int width, int height)
    : m_width(width)
    , m_height(height)
{
}

SLowDelayPacket CFlvHeaders::Take(const uint8_t* data, size_t size)
{
    SLowDelayPacket packet;
    if (!m_known)
        return packet;
    packet.fate = ELowDelayFate::None;
    CBitReader bits(data, size);
    if (bits.Read(17) != kFlvStartCode || bits.Read(5) > 1) // start code, format
        return packet;
    bits.Read(8); // picture number
    int width = 0;
    int height = 0;
    const uint32_t sized = bits.Read(3);
    if (sized <= 1) {
        width = int(bits.Read(sized == 0 ? 8 : 16));
        height = int(bits.Read(sized == 0 ? 8 : 16));
    } else if (sized <= 6) {
        width = kFlvSizes[sized - 2][0];
        height = kFlvSizes[sized - 2][1];
    }
    if (!SizeTaken(width, height))
        return packet;
    const uint32_t type = bits.Read(2);
    const bool disposable = type > 1;
    bits.Read(1 + 5); // deblocking, quantiser
    if (!SkipExtraInsertion(bits))
        return packet;
    if (!PictureWithinLimits(width, height)) {
        packet.fate = ELowDelayFate::Doubt;
        return packet;
    }
    if (width != m_width || height != m_height) {
        // The decoder is made again at the new size, without references.
        m_width = width;
        m_height = height;
        m_last = false;
        m_next = false;
    }
    if (disposable && !m_last)
        return packet; // skipped
    m_last = m_next;
    m_next = m_next || !disposable;
    // A P picture without one predicts from a grey picture made up.
    m_last = m_last || type != 0;
    packet.fate = ELowDelayFate::Picture;
    packet.intra = type == 0;
    return packet;
}
