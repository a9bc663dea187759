// CKeyWatch: see ClipKeyWatch.h.
#include "ClipKeyWatch.h"
#include "ClipHevc.h"

#include <algorithm>

namespace {
// Packets and pictures remembered: more than a decoder holds back.
constexpr size_t kRemembered = 64;
} // namespace

void CKeyWatch::Begin()
{
    m_lastKeyStamp = -1;
    m_firstKeyStamp = -1;
    m_awaited.clear();
    m_leading.clear();
    m_shown.clear();
    m_watched.clear();
}

void CKeyWatch::Sent(int64_t stamp, int unitType)
{
    if (!m_watch)
        return;
    const bool skipped = (unitType == kHevcRaslN || unitType == kHevcRaslR) && m_lastKeyStamp >= 0
        && m_lastKeyStamp == m_firstKeyStamp;
    if (unitType >= kHevcBlaFirst && unitType <= kHevcIrapLast) {
        m_lastKeyStamp = stamp;
        if (m_firstKeyStamp < 0)
            m_firstKeyStamp = stamp;
    } else if (unitType >= kHevcRadlN && unitType <= kHevcRaslR && m_lastKeyStamp >= 0) {
        m_leading.emplace_back(stamp, m_lastKeyStamp);
    }
    if (!skipped)
        m_awaited.push_back(stamp);
    while (!m_leading.empty() && m_leading.front().first < stamp - int64_t { kRemembered })
        m_leading.pop_front();
    while (!m_awaited.empty() && m_awaited.front() < stamp - int64_t { kRemembered })
        m_awaited.pop_front();
}

void CKeyWatch::Gone(int64_t stamp)
{
    const auto at = std::find(m_awaited.begin(), m_awaited.end(), stamp);
    if (at != m_awaited.end())
        m_awaited.erase(at);
}

int64_t CKeyWatch::LeaderOf(int64_t stamp) const
{
    const auto at = std::find_if(
        m_leading.begin(), m_leading.end(), [stamp](const std::pair<int64_t, int64_t>& p) { return p.first == stamp; });
    return at == m_leading.end() ? -1 : at->second;
}

void CKeyWatch::Shown(int64_t stamp, const SFoundKey* found, std::vector<SFoundKey>& settled)
{
    if (!m_watch) {
        if (found != nullptr)
            settled.push_back(*found);
        return;
    }
    const int64_t leader = LeaderOf(stamp);
    Gone(stamp);
    for (SWatched& w : m_watched) {
        // Shown after the key's own: a picture before it in the file, or
        // one of its leading pictures, which a decoder started there skips
        // or shows before it.
        w.broken = w.broken || stamp < w.stamp || leader == w.stamp;
        --w.left;
    }
    if (found != nullptr) {
        // Shown before the key's own: only its leading pictures may be of
        // the packets after it.
        const bool sound = std::none_of(m_shown.begin(), m_shown.end(),
            [this, stamp](int64_t before) { return before > stamp && LeaderOf(before) != stamp; });
        // Still held: a picture of a packet before it, shown after it.
        const bool held = !m_awaited.empty() && m_awaited.front() < stamp;
        if (sound && !held)
            m_watched.push_back(SWatched { *found, stamp });
    }
    m_shown.push_back(stamp);
    if (m_shown.size() > kRemembered)
        m_shown.pop_front();
    while (!m_watched.empty() && (m_watched.front().broken || m_watched.front().left <= 0)) {
        if (!m_watched.front().broken)
            settled.push_back(m_watched.front().found);
        m_watched.pop_front();
    }
}

void CKeyWatch::Finish(std::vector<SFoundKey>& settled)
{
    for (const SWatched& w : m_watched) {
        if (!w.broken)
            settled.push_back(w.found);
    }
    m_watched.clear();
}
