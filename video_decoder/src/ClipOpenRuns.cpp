// CHevcOpenRuns: see ClipOpenRuns.h.
#include "ClipOpenRuns.h"
#include "ClipCount.h"

bool CHevcOpenRuns::Begin(const uint8_t* config, size_t size)
{
    *this = CHevcOpenRuns();
    m_on = ReadHevcConfig(config, size, m_sets, m_nalLengthSize);
    return m_on;
}

void CHevcOpenRuns::Sent(int64_t stamp, const uint8_t* data, size_t size, std::vector<int64_t>& unsound)
{
    SHevcSlice slice;
    // A picture whose headers do not read leaves the counts as they are,
    // alike for the decode and every run.
    if (m_on && data != nullptr && ReadHevcPicture(data, size, m_nalLengthSize, m_sets, slice))
        Take(stamp, m_sets.SequenceOf(slice), slice, unsound);
}

void CHevcOpenRuns::Take(
    int64_t stamp, const SHevcSequenceSet& sequence, const SHevcSlice& slice, std::vector<int64_t>& unsound)
{
    if (!m_on)
        return;
    const bool rasl = slice.type == kHevcRaslN || slice.type == kHevcRaslR;
    int64_t count = 0;
    const bool shown = m_decode.Next(sequence, slice, count);
    if (!shown && !rasl) {
        // A BLA picture or a new sequence: the counts are not followed on.
        m_on = false;
        m_runs.clear();
        return;
    }
    for (auto run = m_runs.begin(); run != m_runs.end();) {
        int64_t runCount = 0;
        // A key's own leading pictures, which its run skips, are counted
        // before it.
        const bool own = rasl && run->stamp == m_lastKey;
        if (!run->order.Next(sequence, slice, runCount) && shown && !own) {
            unsound.push_back(run->stamp);
            run = m_runs.erase(run);
        } else {
            ++run;
        }
    }
    if (slice.type >= kHevcBlaFirst && slice.type <= kHevcIrapLast)
        m_lastKey = stamp;
    if (slice.type == kHevcIdrWithLeading || slice.type == kHevcIdr) {
        m_runs.clear();
    } else if (slice.type == kHevcCra) {
        if (m_runs.size() >= kMostRuns)
            m_runs.erase(m_runs.begin());
        SRun run;
        run.stamp = stamp;
        int64_t runCount = 0;
        run.order.Next(sequence, slice, runCount);
        m_runs.push_back(run);
    }
}
