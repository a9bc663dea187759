// CClipIndex and CPictureCounter: see ClipIndex.h.
#include "ClipIndex.h"

#include <algorithm>

namespace {
// Leading pictures of an open group follow its key within this many packets
// (the most pictures an H.264 decoder holds back).
constexpr int kMaxLeading = 16;
} // namespace

uint32_t MarkHash(const uint8_t* head, const uint8_t* end, uint32_t size)
{
    uint32_t hash = 2166136261u;
    auto add = [&hash](const uint8_t* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i)
            hash = (hash ^ bytes[i]) * 16777619u;
    };
    if (head == nullptr || size == 0)
        return hash;
    const size_t first = std::min<size_t>(size, kMarkEnds);
    add(head, first);
    const size_t last = std::min<size_t>(size - first, kMarkEnds);
    add(end - last, last);
    return hash;
}

bool SamePacket(const SPacketMark& a, const SPacketMark& b)
{
    // Where the demuxer says where a packet is, its stamps are not compared:
    // some demuxers stamp a packet read after a seek otherwise.
    if (a.pos >= 0 && b.pos >= 0)
        return a.pos == b.pos && a.size == b.size && a.hash == b.hash;
    // A program stream's parser gives the first whole picture after a seek
    // no place in the file and stamps of its own: the packet's bytes tell.
    if (a.pos >= 0 || b.pos >= 0)
        return a.size == b.size && a.hash == b.hash && a.key == b.key;
    return a.size == b.size && a.hash == b.hash && a.pts == b.pts && a.dts == b.dts;
}

int64_t EarliestStamp(const SPacketMark& mark)
{
    if (mark.pts == SPacketMark::kNoStamp)
        return mark.dts;
    if (mark.dts == SPacketMark::kNoStamp)
        return mark.pts;
    return std::min(mark.pts, mark.dts);
}

bool CClipIndex::Last(SKeyPicture& key) const
{
    if (m_keys.empty())
        return false;
    key = m_keys.back();
    return true;
}

bool CClipIndex::Follows(const SKeyPicture& key) const
{
    if (m_keys.empty())
        return true;
    const SKeyPicture& last = m_keys.back();
    return key.picture >= last.picture + std::max<int64_t>(m_minGap, 1) && key.FirstRight() > last.FirstRight();
}

void CClipIndex::AddKey(const SKeyPicture& key)
{
    const bool repeated = m_lastOffered && SamePacket(*m_lastOffered, key.mark);
    m_lastOffered = key.mark;
    // A packet the demuxer places nowhere in a file whose keys it places
    // (a raw stream's parser places only the first packet that starts in
    // each block it reads): a seek reads again by places, and an earlier
    // packet of the same size and end bytes, as still pictures give, would
    // pass for it.
    const bool unplaced = key.mark.pos < 0 && m_placed;
    m_placed = m_placed || key.mark.pos >= 0;
    if (repeated || unplaced || key.recovery < 0 || !Follows(key))
        return;
    if (m_keys.size() >= kMaxKeys) {
        const int64_t span = m_keys.back().picture - m_keys.front().picture;
        size_t kept = 0;
        for (size_t i = 0; i < m_keys.size(); i += 2)
            m_keys[kept++] = m_keys[i];
        m_keys.resize(kept);
        m_minGap = std::max<int64_t>(m_minGap * 2, span / int64_t(kept));
        if (!Follows(key))
            return;
    }
    m_keys.push_back(key);
}

void CClipIndex::DropAfter(int64_t picture)
{
    while (!m_keys.empty() && m_keys.back().picture > picture)
        m_keys.pop_back();
}

int64_t CClipIndex::LastIdr() const
{
    const auto last = std::find_if(m_keys.rbegin(), m_keys.rend(), [](const SKeyPicture& key) { return key.idr; });
    return last != m_keys.rend() ? last->picture : 0;
}

bool CClipIndex::KeyFor(int64_t picture, int64_t below, SKeyPicture& key) const
{
    // Both numbers rise from key to key.
    auto after = std::upper_bound(m_keys.begin(), m_keys.end(), picture,
        [](int64_t value, const SKeyPicture& k) { return value < k.FirstRight(); });
    while (after != m_keys.begin() && (after - 1)->picture >= below)
        --after;
    if (after == m_keys.begin())
        return false;
    key = *(after - 1);
    return true;
}

CPictureCounter::CPictureCounter(CClipIndex& index, int64_t first)
    : m_index(&index)
    , m_count(first)
{
}

void CPictureCounter::Add(const SPacketMark& mark, bool discarded)
{
    const bool picture = !discarded && mark.size > 0;
    if (m_pending && (++m_after > kMaxLeading || (picture && mark.key))) {
        m_index->AddKey(m_key);
        m_pending = false;
    }
    if (!picture)
        return;
    if (mark.key) {
        m_key = SKeyPicture { mark, m_count, false };
        m_pending = true;
        m_after = 0;
    } else if (m_pending && mark.pts != SPacketMark::kNoStamp && m_key.mark.pts != SPacketMark::kNoStamp
        && mark.pts < m_key.mark.pts) {
        ++m_key.picture;
    }
    ++m_count;
}

void CPictureCounter::Finish()
{
    if (m_pending)
        m_index->AddKey(m_key);
    m_pending = false;
}
