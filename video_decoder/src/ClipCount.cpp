// CPacketCount: see ClipCount.h.
#include "ClipCount.h"
#include "ClipNal.h"

#include <algorithm>
#include <cmath>

namespace {

// Places a packet may fill ahead of the first one not yet filled.
constexpr int64_t kMostAhead = 16;
// Pictures after a key within which its recovery point comes, or it is no
// key; and keys that wait for theirs at once.
constexpr int kMostRecoveryWait = 512;
constexpr size_t kMostPendingKeys = 4;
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
    kHevcVideoSet = 32,
    kHevcSequenceSet = 33,
    kHevcPictureSet = 34,
    kHevcDelimiter = 35,
    kHevcFiller = 38,
    kHevcPrefixSei = 39,
    kHevcSuffixSei = 40,
};

} // namespace

bool ReadAccessUnit(const uint8_t* data, size_t size, int nalLengthSize, CH264Sets& sets, SAccessUnit& unit)
{
    unit = SAccessUnit();
    int pictures = 0;
    bool slices = false;
    bool idrSlices = false;
    const bool chained = ForEachUnit(data, size, nalLengthSize, [&](const uint8_t* nal, size_t length) {
        if ((nal[0] & 0x80) != 0)
            return false;
        const int type = nal[0] & 0x1f;
        if (type == kSlice || type == kIdrSlice) {
            SSliceHeader slice;
            if (!sets.ReadSlice(nal, length, slice)) {
                unit.referenceRefused = (nal[0] & 0x60) != 0;
                return false;
            }
            if (slice.firstBlock == 0) {
                if (++pictures == 1)
                    unit.slice = slice;
            } else if (pictures == 0) {
                return false;
            }
            (slice.idr ? idrSlices : slices) = true;
            return true;
        }
        if (type == kSei) {
            // Supplemental information before the picture's slices: a
            // recovery point among it belongs to the picture.
            if (pictures == 0 && !unit.recovers)
                unit.recovers = ReadRecoveryPoint(nal, length, unit.recovery);
            return true;
        }
        if (type == kSequenceSet)
            return sets.ReadSequenceSet(nal, length);
        if (type == kPictureSet)
            return sets.ReadPictureSet(nal, length);
        return type == kDelimiter || type == kFiller;
    });
    if (!chained)
        return false;
    if (pictures != 1 || (slices && idrSlices))
        return false;
    unit.idr = idrSlices;
    return true;
}

bool HoldsIdrSlice(const uint8_t* data, size_t size, int nalLengthSize, bool hevc)
{
    bool idr = false;
    ForEachUnit(data, size, nalLengthSize, [&idr, hevc](const uint8_t* nal, size_t) {
        const int type = hevc ? (nal[0] >> 1) & 0x3f : nal[0] & 0x1f;
        idr = idr || (hevc ? type == kHevcIdrWithLeading || type == kHevcIdr : type == kIdrSlice);
        return !idr;
    });
    return idr;
}

int HevcSliceType(const uint8_t* data, size_t size, int nalLengthSize)
{
    int found = -1;
    ForEachUnit(data, size, nalLengthSize, [&found](const uint8_t* nal, size_t) {
        // Slices are the types below 32.
        const int type = (nal[0] >> 1) & 0x3f;
        if (type < 32)
            found = type;
        return found < 0;
    });
    return found;
}

bool ReadHevcPicture(const uint8_t* data, size_t size, int nalLengthSize, CHevcSets& sets, SHevcSlice& slice)
{
    slice = SHevcSlice();
    int pictures = 0;
    int type = -1;
    const bool chained = ForEachUnit(data, size, nalLengthSize, [&](const uint8_t* nal, size_t length) {
        // A unit of a further layer, or without its temporal layer.
        if (length < 2 || (nal[0] & 0x81) != 0 || (nal[1] & 0xf8) != 0 || (nal[1] & 7) == 0)
            return false;
        const int unit = (nal[0] >> 1) & 0x3f;
        if (unit <= kHevcRaslR || (unit >= kHevcBlaFirst && unit <= kHevcCra)) {
            // The rest of the picture's slices: each as sound as the
            // first.
            if (pictures > 0)
                return unit == type && sets.ReadLaterSlice(nal, length, slice);
            if (!sets.ReadSlice(nal, length, slice))
                return false;
            type = unit;
            ++pictures;
            return true;
        }
        if (unit == kHevcSequenceSet)
            return sets.ReadSequenceSet(nal, length);
        if (unit == kHevcPictureSet)
            return pictures == 0 && sets.ReadPictureSet(nal, length);
        // Video sets, delimiters, filler and supplemental information leave
        // the pictures as they are; an end of sequence or of the stream
        // does not.
        return unit == kHevcVideoSet || unit == kHevcDelimiter || unit == kHevcFiller || unit == kHevcPrefixSei
            || unit == kHevcSuffixSei;
    });
    return chained && pictures == 1;
}

bool ReadHevcConfig(const uint8_t* config, size_t size, CHevcSets& sets, int& nalLengthSize)
{
    auto take = [&sets](const uint8_t* nal, size_t length) {
        const int type = length >= 2 ? (nal[0] >> 1) & 0x3f : -1;
        return type == kHevcSequenceSet ? sets.ReadSequenceSet(nal, length)
            : type == kHevcPictureSet   ? sets.ReadPictureSet(nal, length)
                                        : true;
    };
    // An hvcC record as FFmpeg tells it from parameter sets after start
    // codes.
    if (size <= 3 || (config[0] == 0 && config[1] == 0 && config[2] <= 1)) {
        nalLengthSize = 0;
        return size == 0 || ForEachUnit(config, size, 0, take);
    }
    // 22 bytes of profile and sizes (the NAL units' length prefix in the
    // last), then arrays of units of one type, each with a 16-bit length.
    if (size < 23)
        return false;
    nalLengthSize = (config[21] & 3) + 1;
    if (nalLengthSize == 3)
        return false;
    const int arrays = config[22];
    size_t at = 23;
    for (int i = 0; i < arrays; ++i) {
        if (size - at < 3)
            return false;
        const int units = (config[at + 1] << 8) | config[at + 2];
        at += 3;
        for (int j = 0; j < units; ++j) {
            if (size - at < 2)
                return false;
            const size_t length = (size_t(config[at]) << 8) | config[at + 1];
            at += 2;
            if (length > size - at || !take(config + at, length))
                return false;
            at += length;
        }
    }
    return true;
}

bool ReadH264Config(const uint8_t* config, size_t size, CH264Sets& sets, int& nalLengthSize)
{
    if (config == nullptr || size == 0 || config[0] != 1) {
        // Units after start codes: the sets the configuration holds (as
        // units of their own), or those the stream carries.
        nalLengthSize = 0;
        return size == 0 || ForEachUnit(config, size, 0, [&sets](const uint8_t* nal, size_t length) {
            const int type = nal[0] & 0x1f;
            return type == kSequenceSet ? sets.ReadSequenceSet(nal, length)
                : type == kPictureSet   ? sets.ReadPictureSet(nal, length)
                                        : true;
        });
    }
    // version, profile, compatibility, level, length size, then the
    // sequence sets and the picture sets, each with a 16-bit length.
    if (size < 7)
        return false;
    nalLengthSize = (config[4] & 3) + 1;
    if (nalLengthSize == 3)
        return false;
    size_t at = 5;
    for (int kind = 0; kind < 2; ++kind) {
        if (at >= size)
            return false;
        const int units = kind == 0 ? config[at] & 0x1f : config[at];
        ++at;
        for (int i = 0; i < units; ++i) {
            if (size - at < 2)
                return false;
            const size_t length = (size_t(config[at]) << 8) | config[at + 1];
            at += 2;
            if (length > size - at)
                return false;
            const bool read
                = kind == 0 ? sets.ReadSequenceSet(config + at, length) : sets.ReadPictureSet(config + at, length);
            if (!read)
                return false;
            at += length;
        }
    }
    return true;
}

bool CPacketCount::For(
    const uint8_t* config, size_t size, double picturesPerStamp, int heldBack, CPacketCount& count, ECountedCodec codec)
{
    if (!(picturesPerStamp > 0))
        return false;
    count = CPacketCount();
    count.m_picturesPerStamp = picturesPerStamp;
    count.m_heldBack = heldBack;
    if (codec == ECountedCodec::Hevc) {
        count.m_hevc = true;
        return (config != nullptr || size == 0)
            && ReadHevcConfig(config, size, count.m_hevcSets, count.m_nalLengthSize);
    }
    return ReadH264Config(config, size, count.m_sets, count.m_nalLengthSize);
}

void CPacketCount::StartAt(int64_t picture)
{
    m_base = picture;
    m_next = picture;
    m_lastIdr = picture;
}

bool CPacketCount::InOrder(int64_t slot, int64_t count, bool idr) const
{
    // An IDR picture begins the counts again, and is shown after all
    // before it.
    if (idr)
        return true;
    if (m_hasFloor && count <= m_floor)
        return false;
    for (const auto& [place, counted] : m_counts) {
        if (counted == count || (place < slot) != (counted < count))
            return false;
    }
    return true;
}

void CPacketCount::KeepOrder(int64_t slot, int64_t count, bool idr)
{
    if (idr) {
        m_counts.clear();
        m_hasFloor = false;
    }
    m_counts.emplace_back(slot, count);
    // Pictures whose places lie well behind every place still to come need
    // only their highest count kept.
    for (auto it = m_counts.begin(); it != m_counts.end();) {
        if (it->first < m_next - kMostAhead) {
            m_floor = m_hasFloor ? std::max(m_floor, it->second) : it->second;
            m_hasFloor = true;
            it = m_counts.erase(it);
        } else {
            ++it;
        }
    }
}

void CPacketCount::Recover(const SAccessUnit& unit, int64_t slot)
{
    // The recovery point is the reference picture of the frame number the
    // key's names; the first waiting key is served first, so that keys
    // come in file order.
    while (!m_pending.empty()) {
        SPendingKey& first = m_pending.front();
        if (unit.slice.reference && unit.slice.frameNum == first.frameNum) {
            // A refresh bit by bit is right from its recovery point on only as
            // far as the encoder got it right: x264's refreshes, decoded from
            // their start, still differ for up to another refresh's span
            // past the point they name (FFmpeg's decode from the clip's start
            // is the measure). A point at the key's own picture is sound (an
            // intra picture).
            const int64_t named = std::max<int64_t>(slot - first.key.picture, 0);
            first.key.recovery = named > 0 ? 2 * named + 1 : 0;
            m_confirming.push_back(first.key);
        } else if (++first.waited <= kMostRecoveryWait) {
            break;
        }
        m_pending.erase(m_pending.begin());
    }
}

void CPacketCount::Release(int64_t after, std::vector<SKeyPicture>& keys)
{
    while (!m_confirming.empty() && m_next > m_confirming.front().FirstRight() + after) {
        keys.push_back(m_confirming.front());
        m_confirming.erase(m_confirming.begin());
    }
}

void CPacketCount::Finish(std::vector<SKeyPicture>& keys)
{
    Release(0, keys);
}

bool CPacketCount::ReadPicture(
    const uint8_t* data, size_t size, CPictureOrder& order, CHevcOrder& hevcOrder, SPicture& picture)
{
    if (!m_hevc) {
        SAccessUnit& unit = picture.unit;
        if (!ReadAccessUnit(data, size, m_nalLengthSize, m_sets, unit)) {
            if (unit.referenceRefused)
                m_keysSoundThrough = m_lastIdr;
            return false;
        }
        picture.idr = unit.idr;
        if (!unit.slice.resetsMemory && !order.Follows(m_sets.SequenceOf(unit.slice), unit.slice))
            m_keysSoundThrough = m_lastIdr;
        return order.Next(m_sets.SequenceOf(unit.slice), unit.slice, picture.count);
    }
    SHevcSlice slice;
    if (!ReadHevcPicture(data, size, m_nalLengthSize, m_hevcSets, slice) || !slice.output)
        return false;
    picture.idr = slice.type == kHevcIdrWithLeading || slice.type == kHevcIdr;
    picture.leading = slice.type == kHevcIdrWithLeading;
    picture.randomAccess = slice.type == kHevcCra;
    // Pictures not yet shown dropped: only at the clip's start, where there
    // are none.
    if (slice.noOutputOfPrior && m_read > 0)
        return false;
    // A reference the decoder lacks (a damaged set): the picture is
    // doubtful, and so is a later one of the count it names.
    return hevcOrder.Next(m_hevcSets.SequenceOf(slice), slice, picture.count)
        && hevcOrder.HoldsReferences(slice, picture.count);
}

bool CPacketCount::Add(
    const SPacketMark& mark, const uint8_t* data, size_t size, bool discarded, std::vector<SKeyPicture>& keys)
{
    if (discarded || mark.pts == SPacketMark::kNoStamp)
        return false;
    // Some demuxers leave the first decode stamps out.
    if (mark.dts != SPacketMark::kNoStamp && m_lastDts != SPacketMark::kNoStamp && mark.dts <= m_lastDts)
        return false;
    // The decoder shows the pictures by their order counts: a count out of
    // the stamps' order (a damaged header) moves or drops the picture.
    CPictureOrder order = m_order;
    CHevcOrder hevcOrder = m_hevcOrder;
    SPicture picture;
    if (!ReadPicture(data, size, order, hevcOrder, picture) || (picture.idr && !mark.key))
        return false;
    const int64_t first = m_read == 0 ? mark.pts : m_firstPts;
    if (m_read == 0 && !picture.idr && !picture.randomAccess)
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
    // Nothing may cross an IDR picture, before or after (its own leading
    // pictures, which follow it, are shown after every picture before it).
    if (picture.idr && ((slot != m_next && !picture.leading) || !m_ahead.empty()))
        return false;
    if (!InOrder(slot, picture.count, picture.idr))
        return false;

    m_order = order;
    m_hevcOrder = hevcOrder;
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
    KeepOrder(slot, picture.count, picture.idr);
    if (!m_hevc)
        m_longTerm.Take(picture.unit.slice);
    const bool crossed = waiting > 0;
    if (picture.idr) {
        m_lastIdr = slot;
        m_pending.clear();
        SKeyPicture key { mark, slot, true };
        key.idr = true;
        m_confirming.push_back(key);
    } else if (picture.randomAccess) {
        // A decode from it gives the pictures from its own on in their
        // places when none before it in the file is shown after it.
        if (!crossed)
            m_confirming.push_back(SKeyPicture { mark, slot, true });
    } else if (!m_hevc) {
        // A recovery point's picture is a key where no picture before it in
        // the file is shown after it: a decode from it gives the pictures
        // after its own in their places.
        const SAccessUnit& unit = picture.unit;
        if (unit.recovers && unit.recovery.exact && !crossed && !m_longTerm.Held()
            && m_pending.size() < kMostPendingKeys) {
            const uint32_t frameNums = uint32_t { 1 } << m_sets.SequenceOf(unit.slice).frameNumBits;
            m_pending.push_back(SPendingKey {
                SKeyPicture { mark, slot, true }, (unit.slice.frameNum + unit.recovery.frames) % frameNums });
        }
        Recover(unit, slot);
    }
    Release(1, keys);
    return true;
}
