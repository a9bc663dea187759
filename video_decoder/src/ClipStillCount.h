// CStillCount: the count of a codec whose packets each hold one picture
// that stands on its own (ClipIntraCount.h; PNG and BMP: ClipPngCount.h,
// ClipBmpCount.h), read by a function of a packet's bytes that tells what
// the decoder does with it. The decoder keeps nothing of a packet that
// decides whether the next gives its picture: a doubt is decoded by one
// decoder that has taken the doubts before.
#pragma once

#include "ClipDoubtDecoder.h"
#include "ClipIntraCount.h"

#include <cstddef>
#include <cstdint>

struct SStillPicture {
    EPacketPicture picture = EPacketPicture::Doubt;
    // Its picture owes nothing to the packets before it.
    bool standsAlone = false;
};

class CStillCount : public IIntraCount {
public:
    // What the decoder does with the packet of `size` bytes whose first
    // HeadBytes(size) are at `head`.
    using Reader = SStillPicture (*)(const uint8_t* head, size_t size);

    CStillCount(const AVCodecParameters* parameters, Reader reader);

    bool Ready() const override { return m_decoder.Ready(); }
    bool Read(const uint8_t* head, size_t size, bool damaged, SRead& read) override;
    int Decode(const uint8_t* data, size_t size, bool discarded) override;

private:
    CDoubtDecoder m_decoder;
    const Reader m_reader;
};
