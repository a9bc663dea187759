// CStepPlacer: see StepPlacer.h.
#include "StepPlacer.h"

#include <algorithm>

namespace {
// After a seek, pictures whose stamps never agree with their neighbours'
// (stamps that go back and forth) are given up on after this many: the next
// picture goes to the seek's target, as one without a stamp does. After the
// open, this many pictures are looked at for the offset.
constexpr int kMaxUnplaced = 16;
} // namespace

void CStepPlacer::Start(int64_t total)
{
    m_total = total;
    m_target = 0;
    m_seeking = false;
    m_landing = false;
    m_next = 0;
    m_holding = false;
    m_stampBefore = kNoStamp;
    m_lastStamp = kNoStamp;
    m_lastStep = 0;
    m_unplaced = 0;
    m_offset = 0;
    m_offsetFound = false;
    m_startPictures = 0;
}

void CStepPlacer::Seek(int64_t target, bool fromStart)
{
    m_target = target;
    m_seeking = true;
    m_landing = !fromStart;
    m_next = 0;
    m_holding = false;
    m_stampBefore = kNoStamp;
    m_lastStamp = kNoStamp;
    m_lastStep = 0;
    m_unplaced = 0;
    // The open's pictures no longer come: the stamps are read as found so far.
    m_offsetFound = true;
}

bool CStepPlacer::Anchors(int64_t before, int64_t stamp, int64_t next, int lost)
{
    if (stamp == kNoStamp || next <= stamp)
        return false;
    // One wrong stamp among right ones cannot lie between two neighbours
    // that go on from each other, nor just one step before the next.
    return next - stamp - 1 <= lost || (before != kNoStamp && before < stamp);
}

CStepPlacer::SPlace CStepPlacer::Route(int64_t step)
{
    m_lastStep = step;
    if (m_seeking && step < m_target) {
        m_next = step + 1;
        return { Kind::Before };
    }
    const SPlace place { Kind::Queue, step - (m_seeking ? m_target : m_next), m_seeking };
    m_seeking = false;
    m_next = step + 1;
    return place;
}

CStepPlacer::SPlace CStepPlacer::Hold(int64_t step, int lost)
{
    m_holding = true;
    m_heldStep = step;
    m_heldLost = lost;
    return { Kind::Hold };
}

CStepPlacer::SPlaced CStepPlacer::Take(int64_t stamp, int lost)
{
    auto stepOf = [this, stamp] { return stamp == kNoStamp ? kNoStamp : std::min(stamp + m_offset, m_total); };
    int64_t step = stepOf();
    SPlaced placed;
    if (m_landing) {
        placed = Land(step, lost);
    } else {
        if (m_holding) {
            m_holding = false;
            // The next picture goes on from it, or it was an outlier: decode order.
            placed.held = Route(step != kNoStamp && step > m_heldStep ? m_heldStep : m_next + m_heldLost);
        }
        if (!m_offsetFound) {
            FindOffset(step, lost);
            step = stepOf();
        }
        placed.current = Place(step, lost);
    }
    m_stampBefore = m_lastStamp;
    m_lastStamp = step;
    return placed;
}

CStepPlacer::SPlace CStepPlacer::Place(int64_t step, int lost)
{
    // Without a stamp, each packet refused since the picture before was one
    // picture.
    if (step == kNoStamp)
        return Route(m_next + lost);
    if (step <= m_next)
        return Route(m_next);
    if (step >= m_total)
        return Route(m_next + lost);
    if (step - m_next <= lost)
        return Route(step);
    return Hold(step, lost);
}

CStepPlacer::SPlaced CStepPlacer::Land(int64_t step, int lost)
{
    SPlaced placed;
    if (m_holding) {
        m_holding = false;
        if (Anchors(m_stampBefore, m_heldStep, step, lost)) {
            // Decode order is found: from here on as stepping places them.
            m_landing = false;
            m_next = m_heldStep;
            placed.held = Route(m_heldStep);
            placed.current = Place(step, lost);
            return placed;
        }
        placed.held.kind = Kind::Unplaced;
        ++m_unplaced;
    }
    if (step == kNoStamp || m_unplaced >= kMaxUnplaced) {
        m_landing = false;
        m_next = m_target;
        placed.current = Place(kNoStamp, lost);
        return placed;
    }
    placed.current = Hold(step, lost);
    return placed;
}

void CStepPlacer::FindOffset(int64_t step, int lost)
{
    // The last picture's place is found: its stamp said m_lastStamp, decode
    // order put it on m_lastStep. Stamps ahead of decode order are the
    // clip's own (its first pictures missing) and are kept.
    if (Anchors(m_stampBefore, m_lastStamp, step, lost)) {
        m_offset = std::max<int64_t>(0, m_lastStep - m_lastStamp);
        m_offsetFound = true;
    } else if (++m_startPictures >= kMaxUnplaced) {
        m_offsetFound = true;
    }
}

CStepPlacer::SPlace CStepPlacer::Flush()
{
    m_offsetFound = true;
    if (!m_holding)
        return {};
    m_holding = false;
    if (m_landing) {
        // Alone since the seek and within the clip, it is taken at its
        // stamp; after pictures that did not agree with it, nothing says
        // where it goes.
        if (m_unplaced > 0 || m_heldStep >= m_total)
            return { Kind::Unplaced };
        m_landing = false;
        m_next = m_heldStep;
    }
    return Route(m_heldStep);
}
