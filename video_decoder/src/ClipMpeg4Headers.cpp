// ReadMpeg4Layer, ReadMpeg4Packet, CMpeg4Clock: see ClipMpeg4Headers.h.
#include "ClipMpeg4Headers.h"
#include "ClipBits.h"

#include <cstdio>

namespace {

constexpr uint8_t kLastVideoObjectCode = 0x1F;
constexpr uint8_t kVisualStreamCode = 0xB0;
constexpr uint8_t kVisualUserDataCode = 0xB2;
constexpr uint8_t kVopGroupCode = 0xB3;
constexpr uint8_t kVisualObjectCode = 0xB5;
constexpr uint32_t kStudioProfile = 0xE;
constexpr uint32_t kSimpleStudioObject = 14;
constexpr uint32_t kCoreStudioObject = 15;
constexpr uint32_t kOwnPixelRatio = 15;
constexpr uint32_t kChroma420 = 1;
constexpr int kBufferParameterBits = 79;
constexpr int kMatrixEntries = 64;
// A run of seconds between two pictures past which the count doubts.
constexpr int kMostSecondsBetween = 60;
// Bits the decoder wants left before a picture's quantiser.
constexpr int kLeastBitsBeforeQuantiser = 3;
// Bits the decoder wants left of a layer header past its matrices.
constexpr int kLeastLayerBitsLeft = 4;
// Bytes of a user data text the decoder reads.
constexpr size_t kMostUserDataBytes = 255;

// The decoder's division of its times, rounded half away from zero.
int64_t RoundedDivision(int64_t a, int64_t b)
{
    return (a >= 0 ? a + (b >> 1) : a - (b >> 1)) / b;
}

// Skips a quantiser matrix: up to 64 entries, ended by a 0.
bool SkipMatrix(CBitReader& bits)
{
    for (int i = 0; i < kMatrixEntries; ++i) {
        if (bits.BitsLeft() < 8)
            return false; // the decoder refuses the layer
        if (bits.Read(8) == 0)
            break;
    }
    return true;
}

// Reads a picture header's body; false when it leaves a doubt (a sprite
// picture, a guessed increment length).
bool ReadVop(const uint8_t* body, size_t size, const SMpeg4Layer& layer, SMpeg4Vop& vop)
{
    CBitReader bits(body, size);
    static constexpr EPictureCoding kCodings[]
        = { EPictureCoding::I, EPictureCoding::P, EPictureCoding::B, EPictureCoding::None };
    vop.coding = kCodings[bits.Read(2)];
    if (vop.coding == EPictureCoding::None)
        return false;
    while (bits.Flag() && !bits.Spent())
        if (++vop.secondsAdded > kMostSecondsBetween)
            return false;
    if (!bits.Flag())
        return false;
    vop.increment = bits.Read(layer.timeBits);
    // Marker, then coded: the decoder guesses the increment's length
    // without the marker.
    if (!bits.Flag())
        return false;
    vop.coded = bits.Flag();
    if (bits.Spent())
        return false;
    if (!vop.coded)
        return true;
    if (vop.coding == EPictureCoding::P)
        bits.Read(1); // rounding
    if (bits.BitsLeft() < kLeastBitsBeforeQuantiser) {
        vop.refused = true;
        return true;
    }
    bits.Read(3); // intra DC threshold
    if (layer.interlaced)
        bits.Read(2); // top field first, alternate scan
    const uint32_t quantiser = bits.Read(layer.quantBits);
    const uint32_t forward = vop.coding != EPictureCoding::I ? bits.Read(3) : 1;
    const uint32_t backward = vop.coding == EPictureCoding::B ? bits.Read(3) : 1;
    // Read past the end, the decoder reads zeros: refused all the same.
    vop.refused = quantiser == 0 || forward == 0 || backward == 0;
    vop.bitsLeft = int64_t(size) * 8 - int64_t(bits.BitsRead());
    return true;
}

// Reads a user data text over what texts before it said, as the decoder
// reads it (up to 255 bytes before 23 zero bits): DivX's version, build and
// a last letter 'p' for packed; XviD's build.
void ReadUserData(const uint8_t* body, size_t size, SMpeg4UserData& said)
{
    char text[kMostUserDataBytes + 1] = {};
    CBitReader bits(body, size);
    for (size_t length = 0; length < kMostUserDataBytes && bits.BitsLeft() > 0; ++length) {
        CBitReader ahead = bits;
        if (ahead.Read(23) == 0)
            break;
        text[length] = char(bits.Read(8));
    }
    int version = 0;
    int build = 0;
    char last = 0;
    int fields = std::sscanf(text, "DivX%dBuild%d%c", &version, &build, &last);
    if (fields < 2)
        fields = std::sscanf(text, "DivX%db%d%c", &version, &build, &last);
    if (fields >= 2)
        said.packed = fields == 3 && last == 'p';
    if (std::sscanf(text, "XviD%d", &build) == 1)
        said.xvidBuild = build;
}

} // namespace

SMpeg4UserData Mpeg4UserDataOf(const uint8_t* data, size_t size)
{
    SMpeg4UserData said;
    if (data == nullptr)
        return said;
    for (size_t at = NextStartCode(data, size, 0); at < size; at = NextStartCode(data, size, at + 4)) {
        if (data[at + 3] == kMpeg4VopCode)
            break;
        if (data[at + 3] == kVisualUserDataCode)
            ReadUserData(data + at + 4, NextStartCode(data, size, at + 4) - at - 4, said);
    }
    return said;
}

bool CMpeg4UserDataState::FreshAlike(const SMpeg4UserData& said) const
{
    const SMpeg4UserData fresh = Over(m_config, said);
    return fresh.packed.value_or(false) == m_now.packed.value_or(false) && fresh.xvidBuild == m_now.xvidBuild;
}

SMpeg4UserData CMpeg4UserDataState::Over(SMpeg4UserData base, const SMpeg4UserData& said)
{
    if (said.packed)
        base.packed = said.packed;
    if (said.xvidBuild)
        base.xvidBuild = said.xvidBuild;
    return base;
}

bool ReadMpeg4Layer(const uint8_t* body, size_t size, int width, int height, SMpeg4Layer& layer)
{
    CBitReader bits(body, size);
    bits.Read(1); // random access
    const uint32_t objectType = bits.Read(8);
    if (objectType == kSimpleStudioObject || objectType == kCoreStudioObject)
        return false;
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
    if (!bits.Flag() || w <= 0 || h <= 0 || (width != 0 && w != width) || (height != 0 && h != height))
        return false;
    layer.macroblocks = int64_t((w + 15) / 16) * int64_t((h + 15) / 16);
    layer.interlaced = bits.Flag();
    bits.Read(1); // overlapped motion
    if (bits.Read(version == 1 ? 1 : 2) != 0) // sprites
        return false;
    layer.quantBits = 5;
    if (bits.Flag()) { // not 8 bits
        const auto precision = int(bits.Read(4));
        bits.Read(4);
        if (precision >= 3 && precision <= 9)
            layer.quantBits = precision;
    }
    if (bits.Flag()) { // quantiser matrices
        for (int matrix = 0; matrix < 2; ++matrix) {
            if (bits.Flag() && !SkipMatrix(bits))
                return false;
        }
    }
    if (version != 1)
        bits.Read(1); // quarter samples
    if (bits.BitsLeft() < kLeastLayerBitsLeft || !bits.Flag()) // complexity estimation disabled
        return false;
    bits.Read(1); // resynchronisation markers disabled
    if (bits.Flag()) // data partitioned
        bits.Read(1);
    if (version != 1 && (bits.Flag() || bits.Flag())) // new prediction, reduced resolution
        return false;
    if (bits.Flag() || bits.Spent()) // scalability
        return false;
    layer.bytes.assign(body, body + size);
    return true;
}

bool ReadMpeg4Packet(
    const uint8_t* data, size_t size, int width, int height, const SMpeg4Layer* layer, SMpeg4Packet& packet)
{
    if (data == nullptr || NextStartCode(data, size, 0) != 0)
        return false;
    bool picture = false;
    for (size_t at = 0; at < size;) {
        const size_t next = NextStartCode(data, size, at + 4);
        const uint8_t code = data[at + 3];
        const uint8_t* body = data + at + 4;
        const size_t left = next - at - 4;
        // Nothing after the picture.
        if (picture)
            return false;
        if (code == kMpeg4VopCode) {
            const SMpeg4Layer* known = packet.layer ? &*packet.layer : layer;
            if (known == nullptr || !ReadVop(body, left, *known, packet.vop))
                return false;
            packet.lonePicture = at == 0 && next == size;
            picture = true;
        } else if (code >= kMpeg4FirstLayerCode && code <= kMpeg4LastLayerCode) {
            SMpeg4Layer read;
            if (packet.layer || !ReadMpeg4Layer(body, left, width, height, read))
                return false;
            packet.layer = std::move(read);
        } else if (code == kVopGroupCode) {
            // The decoder leaves its time alone for a header of zeros.
            CBitReader zeros(body, left);
            CBitReader bits(body, left);
            const uint32_t hours = bits.Read(5);
            const uint32_t minutes = bits.Read(6);
            bits.Read(1);
            const uint32_t seconds = bits.Read(6);
            if (packet.groupSeconds || zeros.Read(23) == 0 || zeros.Spent())
                return false;
            packet.groupSeconds = int64_t(seconds) + 60 * (int64_t(minutes) + 60 * int64_t(hours));
        } else if (code == kVisualUserDataCode) {
            ReadUserData(body, left, packet.said);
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

EVopFate CMpeg4Clock::Take(const SMpeg4Packet& packet, const SMpeg4Layer& layer, bool configured)
{
    const SMpeg4Vop& vop = packet.vop;
    // A layer header read (the configuration's, again, before every packet
    // until a picture header is read whole) starts the field times afresh.
    if (packet.layer || (configured && m_headers == 0))
        m_fieldStep = 0;
    if (packet.groupSeconds)
        m_seconds = *packet.groupSeconds;
    const auto clock = int64_t(layer.resolution);
    if (vop.coding != EPictureCoding::B) {
        m_lastSeconds = m_seconds;
        m_seconds += vop.secondsAdded;
        const int64_t time = m_seconds * clock + vop.increment;
        m_anchorGap = uint16_t(time - m_lastAnchorTime);
        m_lastAnchorTime = time;
    } else {
        const int64_t time = (m_lastSeconds + vop.secondsAdded) * clock + vop.increment;
        const int gap = m_anchorGap;
        const int sinceEarlier = uint16_t(int64_t(gap) - (m_lastAnchorTime - time));
        if (gap <= sinceEarlier || gap <= gap - sinceEarlier || gap <= 0)
            return EVopFate::Dropped;
        if (m_fieldStep == 0)
            m_fieldStep = sinceEarlier != 0 ? sinceEarlier : 1;
        const int64_t earlier = RoundedDivision(m_lastAnchorTime - gap, m_fieldStep);
        const auto fieldGap = uint16_t((RoundedDivision(m_lastAnchorTime, m_fieldStep) - earlier) * 2);
        const auto fieldSince = uint16_t((RoundedDivision(time, m_fieldStep) - earlier) * 2);
        if (layer.interlaced && (fieldGap <= fieldSince || fieldSince <= 1))
            return EVopFate::Dropped;
    }
    if (!vop.coded)
        return EVopFate::Dropped;
    if (vop.refused)
        return EVopFate::Refused;
    ++m_headers;
    if (vop.coding == EPictureCoding::B)
        return m_references >= 2 ? EVopFate::ShownB : EVopFate::Dropped;
    if (layer.macroblocks / 2 > vop.bitsLeft)
        return EVopFate::Refused;
    if (m_references < 2)
        ++m_references;
    return EVopFate::Anchor;
}

bool IsLoneMpeg4BPicture(const uint8_t* data, size_t size)
{
    return data != nullptr && size > 4 && NextStartCode(data, size, 0) == 0 && data[3] == kMpeg4VopCode
        && (data[4] >> 6) == 2 && NextStartCode(data, size, 4) == size;
}

bool EndsMpeg4Leading(const uint8_t* data, size_t size)
{
    if (data == nullptr)
        return true;
    for (size_t at = NextStartCode(data, size, 0); at < size; at = NextStartCode(data, size, at + 4)) {
        if (data[at + 3] == kMpeg4VopCode)
            return at + 4 >= size || (data[at + 4] >> 6) != 2;
    }
    return true;
}
