// CVp9Count: see ClipVp9.h.
#include "ClipVp9.h"
#include "ClipBits.h"

#include <cmath>
#include <utility>

namespace {

constexpr uint32_t kSyncCode = 0x498342;
constexpr int kRgb = 7; // the colour space profile 0 cannot carry
constexpr size_t kTileSizeBytes = 4;
// How far a packet's time may lie from its picture's place, in places (a
// time base that cannot hold the frame rate exactly rounds).
constexpr double kFrameStampSlack = 0.25;

// Whether a range coder's data of `size` bytes is one the decoder starts:
// not empty, its first bool (the marker, at even odds) clear.
bool SoundRangeCoder(const uint8_t* data, size_t size)
{
    return size >= 1 && data[0] < 0x80;
}

} // namespace

bool SplitVp9Packet(const uint8_t* data, size_t size, std::vector<std::pair<size_t, size_t>>& frames)
{
    frames.clear();
    if (data == nullptr || size == 0)
        return false;
    const uint8_t marker = data[size - 1];
    if ((marker & 0xE0) == 0xC0) {
        const size_t lengthSize = 1 + ((marker >> 3) & 3);
        const size_t count = 1 + (marker & 7);
        const size_t indexSize = 2 + count * lengthSize;
        if (size >= indexSize && data[size - indexSize] == marker) {
            const uint8_t* lengths = data + size - indexSize + 1;
            size_t at = 0;
            for (size_t i = 0; i < count; ++i) {
                size_t length = 0;
                for (size_t j = 0; j < lengthSize; ++j)
                    length |= size_t(lengths[i * lengthSize + j]) << (8 * j);
                if (length == 0 || length > size - indexSize - at)
                    return false;
                frames.emplace_back(at, length);
                at += length;
            }
            // Bytes between the last frame and the index: a damaged index.
            return at == size - indexSize;
        }
    }
    frames.emplace_back(0, size);
    return true;
}

bool StartsWithVp9Key(const uint8_t* data, size_t size)
{
    std::vector<std::pair<size_t, size_t>> frames;
    if (!SplitVp9Packet(data, size, frames))
        return false;
    CBitReader bits(data, frames.front().second);
    const uint32_t marker = bits.Read(2);
    const uint32_t profile = bits.Read(1) | (bits.Read(1) << 1);
    if (marker != 2 || (profile == 3 && bits.Flag()) || bits.Flag())
        return false; // reserved, or showing a frame again
    const bool key = !bits.Flag();
    bits.Read(2); // shown, error resilient
    return key && bits.Read(24) == kSyncCode && !bits.Spent();
}

CVp9Count::CVp9Count(int width, int height, double picturesPerStamp)
    : m_width(width)
    , m_height(height)
    , m_picturesPerStamp(picturesPerStamp > 0 ? picturesPerStamp : 0)
{
}

void CVp9Count::StartAt(int64_t picture)
{
    m_pictures = picture;
    m_lastStamp = SPacketMark::kNoStamp;
    m_firstStamp = SPacketMark::kNoStamp;
    m_held.fill(false);
}

bool CVp9Count::ReadFrame(const uint8_t* data, size_t size, SFrame& frame) const
{
    CBitReader bits(data, size);
    if (bits.Read(2) != 2)
        return false;
    // Profile 0 only; its reserved bit (profile 3's) never comes.
    const uint32_t profile = bits.Read(1) | (bits.Read(1) << 1);
    if (profile != 0)
        return false;
    if (bits.Flag()) {
        frame.showsExisting = true;
        frame.existing = int(bits.Read(3));
        frame.shown = true;
        return !bits.Spent() && m_held[size_t(frame.existing)];
    }
    frame.key = !bits.Flag();
    frame.shown = bits.Flag();
    const bool errorResilient = bits.Flag();
    uint32_t width = 0;
    uint32_t height = 0;
    bool intraOnly = false;
    if (frame.key) {
        if (bits.Read(24) != kSyncCode || bits.Read(3) == kRgb)
            return false;
        bits.Read(1); // colour range
        frame.refresh = 0xFF;
        width = bits.Read(16) + 1;
        height = bits.Read(16) + 1;
        bits.SkipOptional(32); // the size to show it at
    } else {
        intraOnly = !frame.shown && bits.Flag();
        if (!errorResilient)
            bits.Read(2); // which contexts to reset
        if (intraOnly) {
            if (bits.Read(24) != kSyncCode)
                return false;
            frame.refresh = uint8_t(bits.Read(8));
            width = bits.Read(16) + 1;
            height = bits.Read(16) + 1;
            bits.SkipOptional(32);
        } else {
            frame.refresh = uint8_t(bits.Read(8));
            for (int i = 0; i < 3; ++i) {
                if (!m_held[bits.Read(3)])
                    return false;
                // A sign bias on the last or golden reference (encoders set
                // the alt-ref's only) changes the compound prediction the
                // compressed header describes, which the count does not read.
                if (bits.Flag() && i < 2)
                    return false;
            }
            // The size of a reference (each of the stream's size) or its own.
            bool found = false;
            for (int i = 0; i < 3 && !found; ++i)
                found = bits.Flag();
            if (found) {
                width = uint32_t(m_width);
                height = uint32_t(m_height);
            } else {
                width = bits.Read(16) + 1;
                height = bits.Read(16) + 1;
            }
            bits.SkipOptional(32);
            bits.Read(1); // high-precision motion vectors
            if (!bits.Flag())
                bits.Read(2); // the interpolation filter
        }
    }
    if (bits.Spent() || width != uint32_t(m_width) || height != uint32_t(m_height))
        return false;
    if (!errorResilient)
        bits.Read(2); // refresh the context, in parallel
    bits.Read(2); // the context
    // Loop filter: level, sharpness, deltas.
    bits.Read(6 + 3);
    if (bits.Flag() && bits.Flag()) {
        for (int i = 0; i < 4 + 2; ++i) {
            if (bits.Flag())
                bits.SkipSigned(6);
        }
    }
    // Quantizer: base index, three deltas.
    bits.Read(8);
    for (int i = 0; i < 3; ++i) {
        if (bits.Flag())
            bits.SkipSigned(4);
    }
    // Segmentation.
    if (bits.Flag()) {
        if (bits.Flag()) {
            for (int i = 0; i < 7; ++i)
                bits.SkipOptional(8);
            if (bits.Flag()) {
                for (int i = 0; i < 3; ++i)
                    bits.SkipOptional(8);
            }
        }
        if (bits.Flag()) {
            bits.Read(1); // absolute or delta
            for (int i = 0; i < 8; ++i) {
                if (bits.Flag())
                    bits.SkipSigned(8);
                if (bits.Flag())
                    bits.SkipSigned(6);
                bits.SkipOptional(2);
                bits.Read(1); // skip
            }
        }
    }
    // Tiles: columns from the fewest the width allows up to the most.
    const uint32_t superblockColumns = (width + 63) / 64;
    int log2Columns = 0;
    while ((64u << log2Columns) < superblockColumns)
        ++log2Columns;
    int mostLog2Columns = 0;
    while ((superblockColumns >> mostLog2Columns) >= 4)
        ++mostLog2Columns;
    mostLog2Columns = mostLog2Columns > 0 ? mostLog2Columns - 1 : 0;
    while (log2Columns < mostLog2Columns && bits.Flag())
        ++log2Columns;
    int log2Rows = int(bits.Read(1));
    if (log2Rows != 0)
        log2Rows += int(bits.Read(1));
    const size_t compressedSize = bits.Read(16);
    if (bits.Spent())
        return false;
    // Encoders keep a stream's tiles: other tiles are a damaged header, whose
    // tile data the decoder reads otherwise than it was written.
    frame.tiles = (log2Columns << 2) | log2Rows;
    if (m_tiles >= 0 && frame.tiles != m_tiles)
        return false;
    size_t at = bits.BytesRead();
    if (compressedSize > size - at || !SoundRangeCoder(data + at, compressedSize))
        return false;
    at += compressedSize;
    // Each tile but the last after its size; each a range coder of its own.
    const size_t tiles = size_t(1) << (log2Columns + log2Rows);
    for (size_t tile = 0; tile < tiles; ++tile) {
        size_t tileSize = size - at;
        if (tile + 1 < tiles) {
            if (size - at < kTileSizeBytes)
                return false;
            tileSize
                = (size_t(data[at]) << 24) | (size_t(data[at + 1]) << 16) | (size_t(data[at + 2]) << 8) | data[at + 3];
            at += kTileSizeBytes;
            if (tileSize > size - at)
                return false;
        }
        if (!SoundRangeCoder(data + at, tileSize))
            return false;
        at += tileSize;
    }
    return true;
}

bool CVp9Count::Add(
    const SPacketMark& mark, const uint8_t* data, size_t size, bool discarded, std::vector<SKeyPicture>& keys)
{
    std::vector<std::pair<size_t, size_t>> parts;
    const int64_t stamp = EarliestStamp(mark);
    // The packet before stored again under a time of its own: its frames are
    // decoded twice.
    const bool again = m_lastStamp != SPacketMark::kNoStamp && mark.size == m_lastSize && mark.hash == m_lastHash;
    if (discarded || stamp == SPacketMark::kNoStamp || (m_lastStamp != SPacketMark::kNoStamp && stamp <= m_lastStamp)
        || again || !SplitVp9Packet(data, size, parts))
        return false;
    if (m_picturesPerStamp > 0 && m_firstStamp != SPacketMark::kNoStamp) {
        const double place = double(stamp - m_firstStamp) * m_picturesPerStamp;
        if (!(std::fabs(place - double(m_pictures - m_firstPicture)) <= kFrameStampSlack))
            return false;
    }
    // Read against the references as each frame before leaves them; taken
    // in only when the whole packet leaves no doubt.
    std::array<bool, 8> held = m_held;
    const std::array<bool, 8> before = m_held;
    int64_t shown = 0;
    int tiles = m_tiles;
    bool startsWithKey = false;
    for (size_t i = 0; i < parts.size(); ++i) {
        SFrame frame;
        m_held = held;
        const bool sound = ReadFrame(data + parts[i].first, parts[i].second, frame);
        if (!sound) {
            m_held = before;
            m_tiles = tiles;
            return false;
        }
        if (frame.tiles >= 0)
            m_tiles = frame.tiles;
        if (i == 0)
            startsWithKey = frame.key;
        for (size_t slot = 0; slot < held.size(); ++slot) {
            if ((frame.refresh >> slot) & 1)
                held[slot] = true;
        }
        if (frame.shown)
            ++shown;
    }
    m_held = held;
    m_lastStamp = stamp;
    m_lastSize = mark.size;
    m_lastHash = mark.hash;
    if (m_firstStamp == SPacketMark::kNoStamp) {
        m_firstStamp = stamp;
        m_firstPicture = m_pictures;
    }
    if (startsWithKey && shown > 0)
        keys.push_back(SKeyPicture { mark, m_pictures, true });
    m_pictures += shown;
    return true;
}
