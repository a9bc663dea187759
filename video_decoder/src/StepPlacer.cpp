// CStepPlacer: see StepPlacer.h.
#include "StepPlacer.h"

void CStepPlacer::Start(int64_t total)
{
    m_total = total;
    m_target = 0;
    m_next = 0;
    m_holding = false;
}

void CStepPlacer::Seek(int64_t target)
{
    m_target = target;
    m_next = -1;
    m_holding = false;
}

CStepPlacer::SPlace CStepPlacer::Queue(int64_t repeats)
{
    SPlace place { Kind::Queue, repeats, Seeking() };
    m_next = Base() + repeats + 1;
    return place;
}

CStepPlacer::SPlaced CStepPlacer::Take(int64_t step, int lost)
{
    SPlaced placed;
    if (m_holding) {
        m_holding = false;
        if (step >= 0 && step > m_heldStep)
            placed.held = Queue(m_heldStep - Base()); // the next picture goes on from it
        else if (!Seeking())
            placed.held = Queue(m_heldLost); // an outlier: decode order
        else
            placed.held.kind = Kind::Before; // an outlier before the target's picture
    }
    placed.current = Place(step, lost);
    return placed;
}

CStepPlacer::SPlace CStepPlacer::Place(int64_t step, int lost)
{
    // Without a stamp, each packet refused since the picture before was one
    // picture.
    if (step < 0)
        return Queue(lost);
    if (Seeking()) {
        if (step < m_target || step >= m_total)
            return { Kind::Before };
    } else {
        if (step <= m_next)
            return Queue(0);
        if (step >= m_total)
            return Queue(lost);
    }
    const int64_t gap = step - Base();
    if (gap <= lost)
        return Queue(gap);
    m_holding = true;
    m_heldStep = step;
    m_heldLost = lost;
    return { Kind::Hold };
}

CStepPlacer::SPlace CStepPlacer::Flush()
{
    if (!m_holding)
        return {};
    m_holding = false;
    return Queue(m_heldStep - Base());
}
