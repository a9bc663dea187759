// CH264Gaps: see ClipH264Gaps.h.
#include "ClipH264Gaps.h"

bool CH264Gaps::Begin(const uint8_t* config, size_t size)
{
    *this = CH264Gaps();
    return ReadH264Config(config, size, m_sets, m_nalLengthSize);
}

void CH264Gaps::GiveSets(const uint8_t* sets, size_t size)
{
    // Sets without a picture: read, and the unit refused for want of one.
    SAccessUnit unit;
    ReadAccessUnit(sets, size, m_nalLengthSize, m_sets, unit);
}

bool CH264Gaps::Missing(const uint8_t* data, size_t size)
{
    SAccessUnit unit;
    if (!ReadAccessUnit(data, size, m_nalLengthSize, m_sets, unit))
        return unit.referenceRefused;
    const SSliceHeader& slice = unit.slice;
    const bool missing = m_started && !slice.resetsMemory && !m_order.Follows(m_sets.SequenceOf(slice), slice);
    m_order.FollowOn(slice);
    m_longTerm.Take(slice);
    m_started = true;
    return missing;
}
