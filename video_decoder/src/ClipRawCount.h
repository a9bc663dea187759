// CRawCount: the pictures FFmpeg's raw video decoder gives for each packet
// (ClipIntraCount.h). For a stream of one size and pixel format the decoder
// takes or refuses a packet by its size alone, and takes every packet at
// least as large as one it took (it wants a row of bytes for each of the
// picture's rows, and for most formats the picture's bytes): the count
// learns the smallest size taken and the largest refused by decoding, and a
// packet of a size in between is a doubt. It reads none of a packet's
// bytes. Pictures of a palette, which the decoder keeps from the packets
// before, are no keys.
#pragma once

#include "ClipDoubtDecoder.h"
#include "ClipIntraCount.h"

#include <cstddef>
#include <cstdint>

class CRawCount final : public IIntraCount {
public:
    explicit CRawCount(const AVCodecParameters* parameters);

    bool Ready() const override { return m_decoder.Ready(); }
    size_t HeadBytes(size_t) const override { return 0; }
    bool Read(const uint8_t* head, size_t size, bool damaged, SRead& read) override;
    int Decode(const uint8_t* data, size_t size, bool discarded) override;

private:
    CDoubtDecoder m_decoder;
    // The smallest packet the decoder took (SIZE_MAX while none), the
    // largest it refused (none while 0: it refuses an empty packet).
    size_t m_smallestTaken = SIZE_MAX;
    size_t m_largestRefused = 0;
    bool m_paletted = false;
};
