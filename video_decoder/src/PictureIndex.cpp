// CPictureIndex: see PictureIndex.h.
#include "PictureIndex.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
// The furthest a codec shows a picture from its place in decode order (the
// most pictures an H.264 decoder holds back). A stamp that moves a picture
// further than this is a wrong one.
constexpr int64_t kMaxReorder = 16;
// Steps of stamps are bounded by this, far past any real clip, so that sums
// of steps stay in range.
constexpr double kMaxStampStep = double(int64_t { 1 } << 40);
// The clip's first pictures looked at for where its stamps start.
constexpr size_t kStartPictures = 16;
} // namespace

void CPictureIndex::Clear()
{
    m_packets.clear();
    m_slots.clear();
    m_starts.clear();
    m_byKey.clear();
    m_lastWithPts.clear();
    m_total = 0;
}

uint64_t CPictureIndex::KeyOf(const SPacketMark& mark)
{
    uint64_t key = uint64_t(mark.pos) * 0x9E3779B97F4A7C15ull;
    key ^= (uint64_t(mark.size) << 32) | mark.hash;
    return key;
}

bool CPictureIndex::Same(const SPacketMark& a, const SPacketMark& b)
{
    return a.pos == b.pos && a.size == b.size && a.hash == b.hash;
}

bool CPictureIndex::Add(const SPacketMark& mark)
{
    if (m_packets.size() >= kMaxPackets)
        return false;
    const int number = static_cast<int>(m_packets.size());
    bool skipped = mark.size == 0; // an empty packet carries no picture
    if (!skipped && mark.pts != kNoStamp) {
        // Stored twice: the same time and the same data make one picture.
        const auto [it, fresh] = m_lastWithPts.try_emplace(mark.pts, number);
        if (!fresh) {
            const SPacketMark& earlier = m_packets[size_t(it->second)];
            skipped = earlier.size == mark.size && earlier.hash == mark.hash;
            if (!skipped)
                it->second = number;
        }
    }
    m_packets.push_back(mark);
    m_slots.push_back(skipped ? -1 : 0);
    m_byKey.emplace(KeyOf(mark), number);
    return true;
}

std::vector<int> CPictureIndex::ShowOrder(const std::vector<int>& pictures, bool reorders) const
{
    if (!reorders)
        return pictures;
    // The stamp each picture is shown at. Where a packet has none, its
    // picture is a reference one shown when the next reference one is
    // decoded (as B-frames in AVI and MPEG program streams are stored): a
    // packet without a stamp, or one shown later than it is decoded. The
    // last reference picture is shown last.
    const size_t count = pictures.size();
    std::vector<int64_t> shownAt(count, kNoStamp);
    int64_t nextReferenceDts = INT64_MAX;
    for (size_t i = count; i-- > 0;) {
        const SPacketMark& mark = m_packets[size_t(pictures[i])];
        shownAt[i] = mark.pts != kNoStamp ? mark.pts : nextReferenceDts;
        if (mark.pts == kNoStamp || (mark.dts != kNoStamp && mark.pts != mark.dts))
            nextReferenceDts = mark.dts;
    }
    // Pictures without any stamp keep their place after the one before.
    for (size_t i = 0; i < count; ++i) {
        if (shownAt[i] == kNoStamp && i > 0)
            shownAt[i] = shownAt[i - 1];
    }
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t { 0 });
    std::stable_sort(order.begin(), order.end(), [&shownAt](size_t a, size_t b) { return shownAt[a] < shownAt[b]; });

    // A picture moved further than any codec reorders has a wrong stamp: it
    // goes back to its place in decode order.
    std::vector<size_t> kept;
    std::vector<size_t> moved;
    for (size_t rank = 0; rank < count; ++rank) {
        const size_t i = order[rank];
        const int64_t distance = int64_t(rank) - int64_t(i);
        (distance > kMaxReorder || distance < -kMaxReorder ? moved : kept).push_back(i);
    }
    std::sort(moved.begin(), moved.end());
    for (size_t i : moved)
        kept.insert(kept.begin() + std::ptrdiff_t(std::min(i, kept.size())), i);

    std::vector<int> shown;
    shown.reserve(count);
    for (size_t i : kept)
        shown.push_back(pictures[i]);
    return shown;
}

void CPictureIndex::Build(double stepsPerTick, int64_t start, bool reorders, int64_t declared)
{
    std::vector<int> pictures;
    for (size_t i = 0; i < m_packets.size(); ++i) {
        if (m_slots[i] >= 0)
            pictures.push_back(static_cast<int>(i));
    }
    const std::vector<int> order = ShowOrder(pictures, reorders);
    const size_t count = order.size();

    // The step each picture's stamp says (kNoStamp without one).
    std::vector<int64_t> said(count, kNoStamp);
    for (size_t j = 0; j < count; ++j) {
        const SPacketMark& mark = m_packets[size_t(order[j])];
        const int64_t stamp = mark.pts != kNoStamp ? mark.pts : reorders ? kNoStamp : mark.dts;
        if (stamp == kNoStamp || !(stepsPerTick > 0))
            continue;
        // In floating point: a hostile stamp minus the start may not fit.
        const double step = (double(stamp) - double(start)) * stepsPerTick;
        if (!std::isnan(step))
            said[j] = std::llround(std::clamp(step, -kMaxStampStep, kMaxStampStep));
    }
    // Where the stamps start: at the first two pictures that go on from
    // each other (a first stamp moved ahead does not move the clip).
    int64_t base = count > 0 && said[0] != kNoStamp ? said[0] : 0;
    for (size_t j = 0; j + 1 < count && j < kStartPictures; ++j) {
        if (said[j] != kNoStamp && said[j + 1] != kNoStamp && said[j + 1] - said[j] == 1) {
            base = said[j] - int64_t(j);
            break;
        }
    }
    const int64_t pictureCount = int64_t(count);
    // A header may claim any count.
    declared = std::clamp<int64_t>(declared, 0, int64_t(kMaxStampStep));
    const int64_t limit = std::max(declared, pictureCount) + pictureCount;

    // A stamp ahead of the next step is taken when the picture after it
    // goes on from it (the pictures between are missing from the file), or
    // for the last picture when it lies within the container's own count.
    int64_t previous = -1;
    for (size_t j = 0; j < count; ++j) {
        const int64_t next = previous + 1;
        int64_t slot = next;
        const int64_t step = said[j] == kNoStamp ? kNoStamp : said[j] - base;
        if (step != kNoStamp && step > next && step < limit) {
            if (j + 1 < count) {
                if (said[j + 1] != kNoStamp && said[j + 1] - base > step)
                    slot = step;
            } else if (step < declared) {
                slot = step;
            }
        }
        m_slots[size_t(order[j])] = slot;
        previous = slot;
    }
    m_total = previous + 1;
    FindStarts();
    // Needed only while packets are added.
    m_lastWithPts = {};
}

void CPictureIndex::FindStarts()
{
    // A key packet is a start when every picture before it in the file is
    // shown before it: decoding from there gives the pictures from its step
    // on (an open GOP's leading pictures, shown before it, may be broken).
    m_starts.clear();
    m_starts.push_back(0);
    int64_t shownBefore = -1;
    bool first = true;
    for (size_t i = 0; i < m_packets.size(); ++i) {
        const int64_t slot = m_slots[i];
        if (slot < 0)
            continue;
        if (!first && m_packets[i].key && shownBefore < slot)
            m_starts.push_back(static_cast<int>(i));
        first = false;
        shownBefore = std::max(shownBefore, slot);
    }
}

int CPictureIndex::StartFor(int64_t slot) const
{
    // The starts after the first are in the order of their steps.
    const auto after = std::upper_bound(m_starts.begin() + 1, m_starts.end(), slot,
        [this](int64_t wanted, int start) { return wanted < m_slots[size_t(start)]; });
    return *(after - 1);
}

int CPictureIndex::StartBefore(int packet) const
{
    const auto at = std::lower_bound(m_starts.begin(), m_starts.end(), packet);
    return at == m_starts.begin() ? 0 : *(at - 1);
}

int CPictureIndex::Find(const SPacketMark& mark, int hint) const
{
    if (hint >= 0 && size_t(hint) < m_packets.size() && Same(m_packets[size_t(hint)], mark))
        return hint;
    // The nearest at or after the hint; else the first.
    int atOrAfter = -1;
    int any = -1;
    const auto [first, last] = m_byKey.equal_range(KeyOf(mark));
    for (auto it = first; it != last; ++it) {
        const int number = it->second;
        if (!Same(m_packets[size_t(number)], mark))
            continue;
        if (number >= hint && (atOrAfter < 0 || number < atOrAfter))
            atOrAfter = number;
        if (any < 0 || number < any)
            any = number;
    }
    return atOrAfter >= 0 ? atOrAfter : any;
}
