// CPictureOrder: the order counts of an H.264 stream's pictures, derived
// from their slice headers in decoding order as a decoder derives them. A
// decoder shows the pictures in the order of these counts and drops one
// whose count comes too late to be shown in order (a damaged header's
// count): the count of a clip's packets (ClipCount.h) places pictures by
// their time stamps only where the two orders agree.
#pragma once

#include "ClipHeaders.h"

#include <cstdint>

class CPictureOrder {
public:
    // The order count of the next picture (its first slice `slice`, of the
    // sequence set `sequence`); false where it is not told here (a memory
    // reset, after which decoders count afresh in ways of their own) or
    // where the picture's frame number does not follow the last reference
    // picture's (a gap, which the decoder fills with pictures of its own and
    // which moves the counts of types 1 and 2).
    bool Next(const SSequenceSet& sequence, const SSliceHeader& slice, int64_t& count);
    // Whether the slice's frame number follows the last reference picture's
    // (an IDR picture's is 0). Where it does not, a reference picture is
    // missing (dropped, or its number damaged): the decoder makes up the
    // pictures in between, and the reference lists of the pictures after
    // it reach that much further back.
    bool Follows(const SSequenceSet& sequence, const SSliceHeader& slice) const;
    // Goes on from the slice's picture, whether it followed or not (the
    // decoder fills a gap and goes on), for Follows only: the order counts
    // are not kept up.
    void FollowOn(const SSliceHeader& slice)
    {
        if (slice.reference)
            m_lastReferenceFrameNum = slice.resetsMemory ? 0 : slice.frameNum;
    }

private:
    // Type 0: the most and least significant parts of the last reference
    // picture's count.
    int64_t m_lastHigh = 0;
    int64_t m_lastLow = 0;
    // Types 1 and 2: the last picture's frame number and the offset of its
    // frame numbers (which grows each time they wrap).
    int64_t m_lastFrameNum = 0;
    int64_t m_frameNumOffset = 0;
    // The last reference picture's frame number.
    uint32_t m_lastReferenceFrameNum = 0;
};

// Whether the decoder holds a picture marked a long-term reference (an IDR
// picture's flag, memory management operations 3 and 6) after the pictures
// taken so far, which it keeps up to the next IDR picture or memory reset:
// a decoder started at a recovery point lacks it and keeps other references.
class CLongTermHold {
public:
    void Take(const SSliceHeader& slice)
    {
        if (slice.idr || slice.resetsMemory)
            m_held = false;
        m_held = m_held || slice.makesLongTerm;
    }
    bool Held() const { return m_held; }

private:
    bool m_held = false;
};
