// CMpeg4Count: see ClipMpeg4.h.
#include "ClipMpeg4.h"
#include "ClipBits.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr uint8_t kLastVideoObjectCode = 0x1F;
constexpr uint8_t kFirstVideoLayerCode = 0x20;
constexpr uint8_t kLastVideoLayerCode = 0x2F;
constexpr uint8_t kVisualStreamCode = 0xB0;
constexpr uint8_t kVisualUserDataCode = 0xB2;
constexpr uint8_t kVopGroupCode = 0xB3;
constexpr uint8_t kVisualObjectCode = 0xB5;
constexpr uint8_t kVopCode = 0xB6;
constexpr uint32_t kStudioProfile = 0xE;
constexpr uint32_t kOwnPixelRatio = 15;
constexpr uint32_t kChroma420 = 1;
constexpr int kBufferParameterBits = 79;
// A run of seconds between two pictures past which the count doubts.
constexpr int kMostSecondsBetween = 60;

constexpr uint32_t CodecTag(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

// What one packet (or the configuration) holds, read from its start codes.
struct SVopPacket {
    std::optional<CMpeg4Count::SLayer> layer;
    std::optional<int64_t> groupSeconds; // the time a group header sets
    EPictureCoding coding = EPictureCoding::None;
    int64_t secondsAdded = 0;
    int64_t increment = 0;
};

// Reads a layer header's body; false when the count does not read it whole.
bool ReadVideoLayer(const uint8_t* body, size_t size, int width, int height, CMpeg4Count::SLayer& layer)
{
    CBitReader bits(body, size);
    bits.Read(1 + 8); // random access, object type
    int version = 1;
    if (bits.Flag()) {
        version = int(bits.Read(4));
        bits.Read(3);
    }
    if (bits.Read(4) == kOwnPixelRatio)
        bits.Read(16);
    // The decoder's delay is guessed from the object type without them.
    if (!bits.Flag() || bits.Read(2) != kChroma420)
        return false;
    layer.lowDelay = bits.Flag();
    if (bits.Flag())
        bits.Read(kBufferParameterBits);
    if (bits.Read(2) != 0 || !bits.Flag()) // rectangular
        return false;
    const uint32_t resolution = bits.Read(16);
    if (resolution == 0 || !bits.Flag())
        return false;
    layer.resolution = resolution;
    layer.timeBits = 1;
    while ((uint32_t { 1 } << layer.timeBits) < resolution)
        ++layer.timeBits;
    if (bits.Flag())
        bits.Read(layer.timeBits);
    if (!bits.Flag())
        return false;
    const auto w = int(bits.Read(13));
    if (!bits.Flag())
        return false;
    const auto h = int(bits.Read(13));
    if (!bits.Flag() || w != width || h != height)
        return false;
    const bool interlaced = bits.Flag();
    bits.Read(1); // overlapped motion
    const uint32_t sprites = bits.Read(version == 1 ? 1 : 2);
    if (interlaced || sprites != 0 || bits.Spent())
        return false;
    layer.bytes.assign(body, body + size);
    return true;
}

// Reads a picture header's coding type and time fields; false when they
// leave a doubt (a sprite or a picture not coded among them).
bool ReadVop(const uint8_t* body, size_t size, int timeBits, SVopPacket& headers)
{
    CBitReader bits(body, size);
    static constexpr EPictureCoding kCodings[]
        = { EPictureCoding::I, EPictureCoding::P, EPictureCoding::B, EPictureCoding::None };
    headers.coding = kCodings[bits.Read(2)];
    while (bits.Flag() && !bits.Spent())
        if (++headers.secondsAdded > kMostSecondsBetween)
            return false;
    if (!bits.Flag())
        return false;
    headers.increment = bits.Read(timeBits);
    // Marker, then coded: the decoder guesses the increment's length
    // without the marker.
    return bits.Flag() && bits.Flag() && !bits.Spent() && headers.coding != EPictureCoding::None;
}

// Reads the start codes of one packet (or of the configuration, which holds
// no picture); false when they leave a doubt. `layer` is the one known.
bool ReadVopPacket(
    const uint8_t* data, size_t size, int width, int height, const CMpeg4Count::SLayer* layer, SVopPacket& headers)
{
    if (data == nullptr || NextStartCode(data, size, 0) != 0)
        return false;
    for (size_t at = 0; at < size;) {
        const size_t next = NextStartCode(data, size, at + 4);
        const uint8_t code = data[at + 3];
        const uint8_t* body = data + at + 4;
        const size_t left = next - at - 4;
        // Nothing after the picture.
        if (headers.coding != EPictureCoding::None)
            return false;
        if (code == kVopCode) {
            const CMpeg4Count::SLayer* known = headers.layer ? &*headers.layer : layer;
            if (known == nullptr || !ReadVop(body, left, known->timeBits, headers))
                return false;
        } else if (code >= kFirstVideoLayerCode && code <= kLastVideoLayerCode) {
            CMpeg4Count::SLayer read;
            if (headers.layer || !ReadVideoLayer(body, left, width, height, read))
                return false;
            headers.layer = std::move(read);
        } else if (code == kVopGroupCode) {
            // The decoder leaves its time alone for a header of zeros.
            CBitReader zeros(body, left);
            CBitReader bits(body, left);
            const uint32_t hours = bits.Read(5);
            const uint32_t minutes = bits.Read(6);
            bits.Read(1);
            const uint32_t seconds = bits.Read(6);
            if (headers.groupSeconds || zeros.Read(23) == 0 || zeros.Spent())
                return false;
            headers.groupSeconds = int64_t(seconds) + 60 * (int64_t(minutes) + 60 * int64_t(hours));
        } else if (code == kVisualUserDataCode) {
            // DivX's: packed B pictures and their workarounds.
            const std::string_view text(reinterpret_cast<const char*>(body), left);
            if (text.find("DivX") != std::string_view::npos)
                return false;
        } else if (code == kVisualStreamCode) {
            if (left < 1 || (body[0] >> 4) == kStudioProfile)
                return false;
        } else if (code != kVisualObjectCode && code > kLastVideoObjectCode) {
            return false;
        }
        at = next;
    }
    return true;
}

// Whether a layer header starts before `end`.
bool VideoLayerBefore(const uint8_t* data, size_t size, size_t end)
{
    for (size_t at = NextStartCode(data, size, 0); at < end; at = NextStartCode(data, size, at + 4)) {
        if (data[at + 3] >= kFirstVideoLayerCode && data[at + 3] <= kLastVideoLayerCode)
            return true;
    }
    return false;
}

} // namespace

CMpeg4Count::CMpeg4Count(int width, int height, const uint8_t* config, size_t configSize, uint32_t tag)
    : m_width(width)
    , m_height(height)
{
    // Tags whose time fields the decoder reads otherwise.
    m_refused = tag == CodecTag('U', 'M', 'P', '4') || tag == CodecTag('3', 'I', 'V', '1');
    if (config != nullptr && configSize > 0) {
        SVopPacket headers;
        m_refused = m_refused || !ReadVopPacket(config, configSize, width, height, nullptr, headers);
        m_layer = std::move(headers.layer);
        m_configured = m_layer.has_value();
    }
}

void CMpeg4Count::StartAt(int64_t picture)
{
    m_order.Restart(picture);
    m_started = false;
    m_dropLeading = false;
}

bool CMpeg4Count::Add(
    const SPacketMark& mark, const uint8_t* data, size_t size, bool discarded, std::vector<SKeyPicture>& keys)
{
    SVopPacket headers;
    if (m_refused || discarded || EarliestStamp(mark) == SPacketMark::kNoStamp
        || !ReadVopPacket(data, size, m_width, m_height, m_layer ? &*m_layer : nullptr, headers)
        || headers.coding == EPictureCoding::None)
        return false;
    if (headers.layer && m_layer && headers.layer->bytes != m_layer->bytes)
        return false;
    const SLayer& layer = m_layer ? *m_layer : *headers.layer;
    if (!m_started && headers.coding != EPictureCoding::I)
        return false;
    const auto clock = int64_t(layer.resolution);
    if (headers.increment >= clock)
        return false;
    if (headers.coding == EPictureCoding::B) {
        if (layer.lowDelay)
            return false;
        if (!m_dropLeading) {
            // Dropped by the decoder unless between the pictures around it.
            const int64_t time = (m_lastSeconds + headers.secondsAdded) * clock + headers.increment;
            if (time <= m_anchorTime - m_anchorGap || time >= m_anchorTime)
                return false;
            m_order.ShowB();
        }
    } else {
        if (headers.groupSeconds)
            m_seconds = *headers.groupSeconds;
        m_lastSeconds = m_seconds;
        m_seconds += headers.secondsAdded;
        const int64_t time = m_seconds * clock + headers.increment;
        if (m_started && time <= m_anchorTime)
            return false;
        m_anchorGap = time - m_anchorTime;
        m_anchorTime = time;
        // The one held before is shown now.
        const bool key = headers.coding == EPictureCoding::I && (m_configured || headers.layer);
        m_order.Hold(key ? std::optional(SKeyPicture { mark, 0, true }) : std::nullopt, keys);
        m_dropLeading = !m_started;
    }
    if (!m_layer)
        m_layer = std::move(headers.layer);
    m_started = true;
    return true;
}

void CMpeg4Count::Finish(std::vector<SKeyPicture>& keys)
{
    m_order.ShowHeld(keys);
}

bool StartsWithMpeg4Key(const uint8_t* data, size_t size, const uint8_t* config, size_t configSize)
{
    bool layer = config != nullptr && VideoLayerBefore(config, configSize, configSize);
    for (size_t at = NextStartCode(data, size, 0); at < size; at = NextStartCode(data, size, at + 4)) {
        if (data[at + 3] == kVopCode)
            return (layer || VideoLayerBefore(data, size, at)) && at + 4 < size && (data[at + 4] >> 6) == 0;
    }
    return false;
}
