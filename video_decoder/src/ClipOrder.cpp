// CPictureOrder: see ClipOrder.h.
#include "ClipOrder.h"

#include <algorithm>

bool CPictureOrder::Follows(const SSequenceSet& sequence, const SSliceHeader& slice) const
{
    // Frame numbers wrap at 2^frameNumBits: with 4 bits there are 16, so after frame number 15 the
    // next expected is 0. An IDR slice follows only with frame number 0, whatever came before.
    const uint32_t frameNums = uint32_t { 1 } << sequence.frameNumBits;
    return slice.idr ? slice.frameNum == 0 : slice.frameNum == (m_lastReferenceFrameNum + 1) % frameNums;
}

bool CPictureOrder::Next(const SSequenceSet& sequence, const SSliceHeader& slice, int64_t& count)
{
    // A memory reset returns before any state changes, so the counts are left as the last picture
    // left them.
    if (slice.resetsMemory)
        return false;
    // A gap also returns false with nothing updated, so a later call is still checked against the
    // same last reference frame number.
    if (!Follows(sequence, slice))
        return false;
    const uint32_t frameNums = uint32_t { 1 } << sequence.frameNumBits;
    if (slice.reference)
        m_lastReferenceFrameNum = slice.frameNum;
    int64_t top = 0;
    int64_t bottom = 0;
    if (sequence.pocType == 0) {
        if (slice.idr) {
            m_lastHigh = 0;
            m_lastLow = 0;
        }
        // Type 0 wrap: with pocLsbBits 4 the range is 16. If the last low part is 14 and this one
        // is 2, then 14 - 2 = 12 >= 8, so high rises by 16 and the count is 18.
        const int64_t range = int64_t { 1 } << sequence.pocLsbBits;
        const int64_t low = slice.pocLsb;
        int64_t high = m_lastHigh;
        if (low < m_lastLow && m_lastLow - low >= range / 2)
            high += range;
        else if (low > m_lastLow && low - m_lastLow > range / 2)
            high -= range;
        top = high + low;
        bottom = top + slice.bottomDelta;
        // Only reference pictures move the base that later pictures' wrap is judged from.
        if (slice.reference) {
            m_lastHigh = high;
            m_lastLow = low;
        }
    } else {
        // The offset grows by one wrap each time the frame number falls below the last picture's,
        // and an IDR picture resets it to 0.
        if (slice.idr)
            m_frameNumOffset = 0;
        else if (m_lastFrameNum > int64_t(slice.frameNum))
            m_frameNumOffset += frameNums;
        m_lastFrameNum = slice.frameNum;
        const int64_t frame = m_frameNumOffset + slice.frameNum;
        if (sequence.pocType == 2) {
            // Type 2 example: frame 3 counts 6 as a reference picture and 5 as a non-reference
            // one.
            top = slice.idr ? 0 : slice.reference ? 2 * frame : 2 * frame - 1;
            bottom = top;
        } else {
            const auto& offsets = sequence.referenceOffsets;
            // Without reference offsets, absolute stays 0, so the expected count is 0 plus any
            // non-reference offset.
            int64_t absolute = offsets.empty() ? 0 : frame;
            if (!slice.reference && absolute > 0)
                --absolute;
            int64_t expected = 0;
            if (absolute > 0) {
                int64_t perCycle = 0;
                for (const int offset : offsets)
                    perCycle += offset;
                // Example: offsets {2, 3} and absolute 3 give cycles = 2 / 2 = 1 and inCycle = 0,
                // so expected = 1 * 5 + 2 = 7.
                const int64_t cycles = (absolute - 1) / int64_t(offsets.size());
                const int64_t inCycle = (absolute - 1) % int64_t(offsets.size());
                expected = cycles * perCycle;
                for (int64_t i = 0; i <= inCycle; ++i)
                    expected += offsets[size_t(i)];
            }
            if (!slice.reference)
                expected += sequence.offsetForNonReference;
            top = expected + slice.pocDeltas[0];
            bottom = top + sequence.offsetToBottomField + slice.pocDeltas[1];
        }
    }
    // A frame's count is the lower of its fields'.
    count = std::min(top, bottom);
    return true;
}
