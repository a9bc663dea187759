// CPacketCount: see ClipCount.h.
#include "ClipCount.h"

#include <algorithm>
#include <cmath>

namespace {

// Places a packet may fill ahead of the first one not yet filled.
constexpr int64_t kMostAhead = 16;
// How far a stamp may lie from its place, in places (a time base that
// cannot hold the frame rate exactly rounds).
constexpr double kStampSlack = 0.25;
enum : int {
    kSlice = 1,
    kIdrSlice = 5,
    kSei = 6,
    kSequenceSet = 7,
    kPictureSet = 8,
    kDelimiter = 9,
    kFiller = 12,
};

} // namespace

bool ReadAccessUnit(const uint8_t* data, size_t size, int nalLengthSize, CH264Sets& sets, SAccessUnit& unit)
{
    if (data == nullptr || nalLengthSize < 1 || nalLengthSize > 4)
        return false;
    const size_t prefix = size_t(nalLengthSize);
    int pictures = 0;
    bool slices = false;
    bool idrSlices = false;
    size_t at = 0;
    while (at < size) {
        if (size - at < prefix)
            return false;
        size_t length = 0;
        for (size_t i = 0; i < prefix; ++i)
            length = (length << 8) | data[at + i];
        at += prefix;
        if (length == 0 || length > size - at)
            return false;
        const uint8_t* nal = data + at;
        at += length;
        if ((nal[0] & 0x80) != 0)
            return false;
        const int type = nal[0] & 0x1f;
        if (type == kSlice || type == kIdrSlice) {
            SSliceHeader slice;
            if (!sets.ReadSlice(nal, length, slice))
                return false;
            if (slice.firstBlock == 0)
                ++pictures;
            else if (pictures == 0)
                return false;
            (slice.idr ? idrSlices : slices) = true;
        } else if (type == kSequenceSet) {
            if (!sets.ReadSequenceSet(nal, length))
                return false;
        } else if (type == kPictureSet) {
            if (!sets.ReadPictureSet(nal, length))
                return false;
        } else if (type != kSei && type != kDelimiter && type != kFiller) {
            return false;
        }
    }
    if (pictures != 1 || (slices && idrSlices))
        return false;
    unit.idr = idrSlices;
    return true;
}

bool CPacketCount::For(const uint8_t* config, size_t size, double picturesPerStamp, int heldBack, CPacketCount& count)
{
    // version, profile, compatibility, level, length size, then the
    // sequence sets and the picture sets, each with a 16-bit length.
    if (config == nullptr || size < 7 || config[0] != 1 || !(picturesPerStamp > 0))
        return false;
    count = CPacketCount();
    count.m_nalLengthSize = (config[4] & 3) + 1;
    count.m_picturesPerStamp = picturesPerStamp;
    count.m_heldBack = heldBack;
    if (count.m_nalLengthSize == 3)
        return false;
    size_t at = 5;
    for (int kind = 0; kind < 2; ++kind) {
        if (at >= size)
            return false;
        const int sets = kind == 0 ? config[at] & 0x1f : config[at];
        ++at;
        for (int i = 0; i < sets; ++i) {
            if (size - at < 2)
                return false;
            const size_t length = (size_t(config[at]) << 8) | config[at + 1];
            at += 2;
            if (length > size - at)
                return false;
            const bool read = kind == 0 ? count.m_sets.ReadSequenceSet(config + at, length)
                                        : count.m_sets.ReadPictureSet(config + at, length);
            if (!read)
                return false;
            at += length;
        }
    }
    return true;
}

void CPacketCount::StartAt(int64_t picture)
{
    m_base = picture;
    m_next = picture;
}

bool CPacketCount::Add(const SPacketMark& mark, const uint8_t* data, size_t size, bool discarded, int64_t& keyPicture)
{
    keyPicture = -1;
    if (discarded || mark.pts == SPacketMark::kNoStamp)
        return false;
    // Some demuxers leave the first decode stamps out.
    if (mark.dts != SPacketMark::kNoStamp && m_lastDts != SPacketMark::kNoStamp && mark.dts <= m_lastDts)
        return false;
    SAccessUnit unit;
    if (!ReadAccessUnit(data, size, m_nalLengthSize, m_sets, unit) || (unit.idr && !mark.key))
        return false;
    const int64_t first = m_read == 0 ? mark.pts : m_firstPts;
    if (m_read == 0 && !unit.idr)
        return false;
    const double place = double(mark.pts - first) * m_picturesPerStamp;
    const double rounded = std::floor(place + 0.5);
    if (!(std::fabs(place - rounded) <= kStampSlack))
        return false;
    const int64_t slot = m_base + int64_t(rounded);
    if (slot < m_next || slot >= m_next + kMostAhead
        || std::find(m_ahead.begin(), m_ahead.end(), slot) != m_ahead.end())
        return false;
    // Shown after this one but decoded before: the decoder must hold them.
    const auto waiting = std::count_if(m_ahead.begin(), m_ahead.end(), [slot](int64_t s) { return s > slot; });
    if (waiting > m_heldBack)
        return false;
    // Nothing may cross an IDR picture, before or after.
    if (unit.idr && (slot != m_next || !m_ahead.empty()))
        return false;

    if (m_read == 0)
        m_firstPts = mark.pts;
    if (mark.dts != SPacketMark::kNoStamp)
        m_lastDts = mark.dts;
    ++m_read;
    m_ahead.push_back(slot);
    for (auto next = std::find(m_ahead.begin(), m_ahead.end(), m_next); next != m_ahead.end();
         next = std::find(m_ahead.begin(), m_ahead.end(), m_next)) {
        m_ahead.erase(next);
        ++m_next;
    }
    if (unit.idr)
        keyPicture = slot;
    return true;
}
