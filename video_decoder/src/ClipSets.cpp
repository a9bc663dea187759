// CParameterTrail: see ClipSets.h.
#include "ClipSets.h"
#include "ClipHeaders.h"
#include "ClipHevc.h"
#include "ClipNal.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>

namespace {
// Bounds on what a hostile stream can make the trail keep: a unit larger
// than a real set is not kept, nor more bytes of sets in force at once, nor
// more changes than a long clip of changing sets has (the oldest go).
constexpr size_t kMostUnitBytes = 16 * 1024;
constexpr size_t kMostSetBytes = 256 * 1024;
constexpr size_t kMostChanges = 4096;
enum : int {
    kH264SequenceSet = 7,
    kH264PictureSet = 8,
    kHevcVideoSet = 32,
    kHevcSequenceSet = 33,
    kHevcPictureSet = 34,
    kH264Supplemental = 6,
    // Where the encoder's version text sorts among the kept units: after
    // the sets, so that the decoder reads it with them.
    kVersionRank = 0x100,
};

// x264 names its version in supplemental information of the first
// picture; the decoder reads it once and decodes every later picture with
// the work-arounds that version needs, so a decoder started afresh at a
// key must read it too (a damaged text names another version).
bool NamesEncoderVersion(const uint8_t* nal, size_t length)
{
    static constexpr char kText[] = "x264 - core ";
    return std::search(nal, nal + length, kText, kText + sizeof kText - 1) != nal + length;
}
} // namespace

CParameterTrail::CParameterTrail(int nalLengthSize, bool hevc)
    : m_nalLengthSize(nalLengthSize > 4 ? -1 : nalLengthSize)
    , m_hevc(hevc)
{
}

void CParameterTrail::Restart(const CSets& sets, int64_t pos)
{
    m_units.clear();
    m_bytes = 0;
    m_changes.clear();
    m_start = nullptr;
    if (!sets || !Follows())
        return;
    ForEachUnit(sets->data(), sets->size(), m_nalLengthSize,
        [this, pos](const uint8_t* nal, size_t length) { return TakeUnit(nal, length, pos) || true; });
    m_changes.clear();
    m_start = sets;
}

void CParameterTrail::Take(const uint8_t* data, size_t size, int64_t pos)
{
    if (Follows() && data != nullptr)
        ForEachUnit(data, size, m_nalLengthSize,
            [this, pos](const uint8_t* nal, size_t length) { return TakeUnit(nal, length, pos); });
}

bool CParameterTrail::TakeUnit(const uint8_t* nal, size_t length, int64_t pos)
{
    int type = m_hevc ? (nal[0] >> 1) & 0x3f : nal[0] & 0x1f;
    const bool set = m_hevc ? type >= kHevcVideoSet && type <= kHevcPictureSet
                            : type == kH264SequenceSet || type == kH264PictureSet;
    const bool version = !m_hevc && type == kH264Supplemental && NamesEncoderVersion(nal, length);
    if (!set && !version) {
        // A picture's slice ends the sets of its packet; other units
        // (delimiters, supplemental information) may come before them.
        const bool slice = m_hevc ? type < kHevcVideoSet : type >= 1 && type <= 5;
        return !slice;
    }
    uint32_t id = 0;
    if (version)
        type = kVersionRank;
    const bool numbered
        = version || (m_hevc ? HevcParameterSetId(nal, length, id) : H264ParameterSetId(nal, length, id));
    if (!numbered || length > kMostUnitBytes)
        return true;
    const auto at = std::lower_bound(m_units.begin(), m_units.end(), std::make_pair(type, id),
        [](const SUnit& unit, const std::pair<int, uint32_t>& key) {
            return std::make_pair(unit.type, unit.id) < key;
        });
    const bool known = at != m_units.end() && at->type == type && at->id == id;
    if (known && at->bytes.size() == length && std::equal(at->bytes.begin(), at->bytes.end(), nal))
        return true;
    const size_t replaced = known ? at->bytes.size() : 0;
    if (m_bytes - replaced + length > kMostSetBytes)
        return true;
    m_bytes = m_bytes - replaced + length;
    if (known) {
        at->bytes.assign(nal, nal + length);
    } else {
        m_units.insert(at, SUnit { type, id, std::vector<uint8_t>(nal, nal + length) });
    }
    // The sets changed from the next packet on; changes within one packet
    // make one.
    if (!m_changes.empty() && m_changes.back().first == pos && pos >= 0) {
        m_changes.back().second = Packed();
        return true;
    }
    if (m_changes.size() >= kMostChanges) {
        m_start = m_changes[kMostChanges / 2 - 1].second;
        m_changes.erase(m_changes.begin(), m_changes.begin() + kMostChanges / 2);
    }
    m_changes.emplace_back(pos, Packed());
    return true;
}

CParameterTrail::CSets CParameterTrail::Packed() const
{
    auto packed = std::make_shared<std::vector<uint8_t>>();
    packed->reserve(m_bytes + m_units.size() * 4);
    for (const SUnit& unit : m_units) {
        if (m_nalLengthSize == 0) {
            packed->insert(packed->end(), { 0, 0, 0, 1 });
        } else {
            for (int i = m_nalLengthSize - 1; i >= 0; --i)
                packed->push_back(uint8_t(unit.bytes.size() >> (8 * i)));
        }
        packed->insert(packed->end(), unit.bytes.begin(), unit.bytes.end());
    }
    return packed;
}

CParameterTrail::CSets CParameterTrail::Before(int64_t pos) const
{
    if (pos < 0)
        return m_changes.empty() ? m_start : m_changes.back().second;
    // The last change made by a packet before `pos`.
    const auto after = std::lower_bound(m_changes.begin(), m_changes.end(), pos,
        [](const std::pair<int64_t, CSets>& change, int64_t at) { return change.first < at; });
    return after == m_changes.begin() ? m_start : (after - 1)->second;
}

void GiveSets(AVCodecContext* decoder, const CParameterTrail::CSets& sets)
{
    if (decoder == nullptr || !sets || sets->empty())
        return;
    AVPacket* packet = av_packet_alloc();
    if (packet == nullptr)
        return;
    if (av_new_packet(packet, int(sets->size())) == 0) {
        std::copy(sets->begin(), sets->end(), packet->data);
        // The decoder reads the sets and gives no picture for them (it may
        // say it found none).
        avcodec_send_packet(decoder, packet);
    }
    av_packet_free(&packet);
}
