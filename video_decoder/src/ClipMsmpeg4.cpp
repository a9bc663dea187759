// CMsmpeg4Headers: see ClipMsmpeg4.h.
#include "ClipMsmpeg4.h"
#include "ClipBits.h"

#include <algorithm>

namespace {

constexpr uint32_t kVersion1StartCode = 0x100;
constexpr int kWmv2 = 5;
// The picture codings the headers carry, after the decoder's + 1.
constexpr uint32_t kIntra = 1;
constexpr uint32_t kPredicted = 2;
// The slice code of one slice; lower codes are refused.
constexpr uint32_t kOneSlice = 0x17;
// WMV 8's maps of skipped macroblocks.
enum : uint32_t { kSkipNone, kSkipEach, kSkipRows, kSkipColumns };
// Bits of a run of skip flags the decoder reads at once.
constexpr int kMostSkipBits = 25;

// A table index as the decoder reads it: 0, or 1 and one more bit.
void SkipTableIndex(CBitReader& bits)
{
    if (bits.Flag())
        bits.Read(1);
}

} // namespace

CMsmpeg4Headers::CMsmpeg4Headers(int version, int width, int height, const uint8_t* config, size_t configSize)
    : m_version(version)
    , m_blocksWide((width + 15) / 16)
    , m_blocksHigh((height + 15) / 16)
{
    // WMV 8 reads its extension header from the configuration's first 32
    // bits; with fewer it keeps every flag off.
    if (version == kWmv2 && config != nullptr && configSize >= 4) {
        CBitReader bits(config, configSize);
        bits.Read(5 + 11); // rate, bit rate
        m_halfPelBit = bits.Flag();
        bits.Read(1); // loop filter
        m_transformBit = bits.Flag();
        m_intraFrameBit = bits.Flag();
        bits.Read(1); // top left motion vector
        m_tableBit = bits.Flag();
    }
}

SLowDelayPacket CMsmpeg4Headers::Take(const uint8_t* data, size_t size)
{
    if (m_version == kWmv2)
        return TakeWmv2(data, size);
    SLowDelayPacket packet;
    packet.fate = ELowDelayFate::None;
    CBitReader bits(data, size);
    // At least a bit for every eighth macroblock.
    if (int64_t(size) * 8 * 8 < int64_t(m_blocksWide) * m_blocksHigh)
        return packet;
    if (m_version == 1) {
        if (bits.Read(32) != kVersion1StartCode)
            return packet;
        bits.Read(5); // picture number
    }
    const uint32_t coding = bits.Read(2) + 1;
    if ((coding != kIntra && coding != kPredicted) || bits.Read(5) == 0)
        return packet;
    if (coding == kIntra) {
        const uint32_t slices = bits.Read(5);
        if (m_version == 1 ? slices == 0 || slices > uint32_t(m_blocksHigh) : slices < kOneSlice)
            return packet;
    }
    packet.fate = ELowDelayFate::Picture;
    packet.intra = coding == kIntra;
    return packet;
}

SLowDelayPacket CMsmpeg4Headers::TakeWmv2(const uint8_t* data, size_t size) const
{
    SLowDelayPacket packet;
    packet.fate = ELowDelayFate::None;
    CBitReader bits(data, size);
    const bool intra = !bits.Flag();
    if (intra)
        bits.Read(7);
    if (bits.Read(5) == 0) // quantiser
        return packet;
    const int64_t blocks = int64_t(m_blocksWide) * m_blocksHigh;
    if (!intra) {
        // A P picture whose map skips every macroblock by whole rows or
        // columns is skipped.
        CBitReader ahead = bits;
        const uint32_t map = ahead.Read(2);
        if (map == kSkipRows || map == kSkipColumns) {
            int run = map == kSkipColumns ? m_blocksWide : m_blocksHigh;
            while (run > 0) {
                const int block = std::min(run, kMostSkipBits);
                if (ahead.Read(block) + 1 != uint32_t { 1 } << block)
                    break;
                run -= block;
            }
            if (run == 0)
                return packet;
        }
    }
    // The second header.
    if (intra) {
        const bool intraFrame = m_intraFrameBit && bits.Flag();
        if (!intraFrame) {
            if (!(m_tableBit && bits.Flag())) {
                SkipTableIndex(bits);
                SkipTableIndex(bits);
            }
            bits.Read(1); // DC table
            if (bits.SignedBitsLeft() * 8 < blocks)
                return packet;
        }
    } else {
        int64_t skipped = 0;
        const uint32_t map = bits.Read(2);
        if (map == kSkipEach) {
            if (bits.SignedBitsLeft() < blocks)
                return packet;
            for (int64_t i = 0; i < blocks; ++i)
                skipped += bits.Read(1);
        } else if (map == kSkipRows || map == kSkipColumns) {
            const int lines = map == kSkipRows ? m_blocksHigh : m_blocksWide;
            const int along = map == kSkipRows ? m_blocksWide : m_blocksHigh;
            for (int line = 0; line < lines; ++line) {
                if (bits.SignedBitsLeft() < 1)
                    return packet;
                if (bits.Flag()) {
                    skipped += along;
                    continue;
                }
                for (int i = 0; i < along; ++i)
                    skipped += bits.Read(1);
            }
        }
        if (blocks - skipped > bits.SignedBitsLeft())
            return packet;
        SkipTableIndex(bits); // coded block pattern
        if (m_halfPelBit)
            bits.Read(1);
        if (m_transformBit && bits.Flag()) // one transform for the whole picture
            SkipTableIndex(bits);
        if (!(m_tableBit && bits.Flag()))
            SkipTableIndex(bits);
        if (bits.SignedBitsLeft() < 2)
            return packet;
    }
    packet.fate = ELowDelayFate::Picture;
    packet.intra = intra;
    return packet;
}
