// CH264Gaps: where an H.264 stream, decoded on from its start or from a
// key, lacks a reference picture: a frame number that does not follow the
// last reference picture's (one dropped, or its number damaged), which the
// decoder fills with pictures made up of what it holds, or a reference
// picture whose slice header does not read (how the decoder keeps its
// references from there is not known). What the decoder holds differs with
// where it started, and so do the pictures past such a place: keys since
// the last IDR picture are no places to start from for them. It also tells
// whether the decoder holds a long-term reference, which a decoder started
// at a recovery point lacks. The count of a
// clip's packets (ClipCount.h) tells the same while it counts; this follows
// the packets a scan decodes after a doubt ended the count.
#pragma once

#include "ClipCount.h"
#include "ClipOrder.h"

#include <cstddef>
#include <cstdint>

class CH264Gaps {
public:
    // Reads the stream's configuration; false where it does not read (then
    // nothing is followed).
    bool Begin(const uint8_t* config, size_t size);
    // The parameter sets a decoder started at a key is given first (in the
    // packets' form).
    void GiveSets(const uint8_t* sets, size_t size);
    // The next packet the decoder is sent: whether a reference picture is
    // missing at its picture. The first picture read follows whatever it
    // holds (a decode starts there).
    bool Missing(const uint8_t* data, size_t size);
    // Whether the decoder holds a long-term reference after the packets
    // read so far: a recovery point then is no place to start from.
    bool LongTermHeld() const { return m_longTerm.Held(); }

private:
    int m_nalLengthSize = 0;
    CH264Sets m_sets;
    CPictureOrder m_order;
    CLongTermHold m_longTerm;
    bool m_started = false;
};
