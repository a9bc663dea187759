// CVp8Count: see ClipVp8.h.
#include "ClipVp8.h"

namespace {

constexpr size_t kTagBytes = 3;
// A key frame's start code and size after its tag.
constexpr size_t kKeyBytes = 7;
constexpr uint8_t kStartCode[3] = { 0x9d, 0x01, 0x2a };
constexpr size_t kPartitionSizeBytes = 3;
// Bytes of the first partition its header may read of at most: the reader
// of FFmpeg's decoder takes two bytes at a time, and past the partition's
// end it would read the bytes after it. A header that comes so near its
// end is left to the decoder.
constexpr size_t kHeaderEndSlack = 4;

// The boolean decoder of VP8's partitions, as far as the header's fields.
class CBoolReader {
public:
    CBoolReader(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
        m_value = (uint32_t(Next()) << 8) | Next();
    }
    bool Read(uint32_t probability)
    {
        const uint32_t split = 1 + (((m_range - 1) * probability) >> 8);
        const uint32_t bigSplit = split << 8;
        bool bit = false;
        if (m_value >= bigSplit) {
            bit = true;
            m_range -= split;
            m_value -= bigSplit;
        } else {
            m_range = split;
        }
        while (m_range < 128) {
            m_value <<= 1;
            m_range <<= 1;
            if (++m_bitCount == 8) {
                m_bitCount = 0;
                m_value |= Next();
            }
        }
        return bit;
    }
    bool Flag() { return Read(128); }
    uint32_t Literal(int bits)
    {
        uint32_t value = 0;
        while (bits-- > 0)
            value = (value << 1) | uint32_t(Flag());
        return value;
    }
    // A value that may be absent, then its sign.
    void SkipSigned(int bits)
    {
        if (Flag()) {
            Literal(bits);
            Flag();
        }
    }
    size_t BytesRead() const { return m_at; }

private:
    uint8_t Next() { return m_at < m_size ? m_data[m_at++] : (++m_at, 0); }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
    uint32_t m_value = 0;
    uint32_t m_range = 255;
    int m_bitCount = 0;
};

} // namespace

bool ReadVp8Frame(const uint8_t* data, size_t size, SVp8Frame& frame)
{
    if (data == nullptr || size < kTagBytes)
        return false;
    frame = SVp8Frame();
    frame.key = (data[0] & 1) == 0;
    frame.shown = (data[0] & 0x10) != 0;
    const size_t headerSize = (size_t(data[0]) | size_t(data[1]) << 8 | size_t(data[2]) << 16) >> 5;
    const size_t before = kTagBytes + (frame.key ? kKeyBytes : 0);
    if (size < before || headerSize > size - before)
        return false;
    if (frame.key) {
        if (data[3] != kStartCode[0] || data[4] != kStartCode[1] || data[5] != kStartCode[2])
            return false;
        frame.width = (data[6] | data[7] << 8) & 0x3fff;
        frame.height = (data[8] | data[9] << 8) & 0x3fff;
    }
    if (headerSize < 2 * kHeaderEndSlack)
        return false;
    CBoolReader bits(data + before, headerSize);
    if (frame.key)
        bits.Literal(2); // colour space and range
    if (bits.Flag()) {
        // Segmentation: whether the map and the data change, the data (a
        // quantiser and a filter level per segment), the map's odds.
        const bool map = bits.Flag();
        if (bits.Flag()) {
            bits.Flag(); // absolute or relative
            for (int i = 0; i < 4; ++i)
                bits.SkipSigned(7);
            for (int i = 0; i < 4; ++i)
                bits.SkipSigned(6);
        }
        for (int i = 0; map && i < 3; ++i) {
            if (bits.Flag())
                bits.Literal(8);
        }
    }
    bits.Literal(1 + 6 + 3); // filter type, level, sharpness
    if (bits.Flag() && bits.Flag()) {
        // Filter deltas of the four references and the four modes.
        for (int i = 0; i < 8; ++i)
            bits.SkipSigned(6);
    }
    const size_t partitions = size_t(1) << bits.Literal(2);
    if (bits.BytesRead() + kHeaderEndSlack > headerSize)
        return false;
    // The sizes of all but the last partition of coefficients, each one the
    // decoder starts reading: not empty, within the packet.
    size_t at = before + headerSize;
    if (size - at < kPartitionSizeBytes * (partitions - 1))
        return false;
    const uint8_t* sizes = data + at;
    at += kPartitionSizeBytes * (partitions - 1);
    for (size_t i = 0; i + 1 < partitions; ++i) {
        const size_t partition = size_t(sizes[3 * i]) | size_t(sizes[3 * i + 1]) << 8 | size_t(sizes[3 * i + 2]) << 16;
        if (partition == 0 || partition > size - at)
            return false;
        at += partition;
    }
    return true;
}

bool StartsWithVp8Key(const uint8_t* data, size_t size)
{
    SVp8Frame frame;
    return ReadVp8Frame(data, size, frame) && frame.key;
}

CVp8Count::CVp8Count(int width, int height)
    : m_width(width)
    , m_height(height)
{
}

void CVp8Count::StartAt(int64_t picture)
{
    m_pictures = picture;
    m_keyed = false;
}

bool CVp8Count::Add(
    const SPacketMark& mark, const uint8_t* data, size_t size, bool discarded, std::vector<SKeyPicture>& keys)
{
    SVp8Frame frame;
    if (discarded || EarliestStamp(mark) == SPacketMark::kNoStamp || !ReadVp8Frame(data, size, frame))
        return false;
    // Before the first key the decoder gives nothing; another size makes it
    // start afresh.
    if (frame.key ? frame.width != m_width || frame.height != m_height : !m_keyed)
        return false;
    if (frame.key && frame.shown)
        keys.push_back(SKeyPicture { mark, m_pictures, true });
    m_keyed = m_keyed || frame.key;
    if (frame.shown)
        ++m_pictures;
    return true;
}
