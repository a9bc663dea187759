// CJpegCount: the pictures FFmpeg's MJPEG decoder gives for each packet of
// a clip in file order (ClipIntraCount.h): one for a packet whose markers
// and scan leave no doubt (ClipJpeg.h), read without decoding; what a
// decoder gives for any other packet.
//
// The decoder keeps some of what a packet sets up for the packets after it
// (a frame begun and not ended, the tables): a doubtful packet is decoded by
// a decoder that has taken the packets before it as the decode from the
// clip's start has, as far as it changes which pictures come. Where sure
// packets came between (each ends its picture, and leaves the decoder set
// up for a picture of the stream's size), that is a fresh decoder that has
// decoded the clip's first sure packet.
#pragma once

#include "ClipDoubtDecoder.h"
#include "ClipIntraCount.h"
#include "ClipJpeg.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CJpegCount final : public IIntraCount {
public:
    explicit CJpegCount(const AVCodecParameters* parameters);

    bool Ready() const override { return m_decoder.Ready(); }
    // Every byte: a marker anywhere in a scan can make the decoder refuse
    // the picture.
    size_t HeadBytes(size_t size) const override { return size; }
    bool Read(const uint8_t* head, size_t size, bool damaged, SRead& read) override;
    int Decode(const uint8_t* data, size_t size, bool discarded) override;

private:
    const AVCodecParameters* m_parameters;
    CDoubtDecoder m_decoder;
    SJpegTables m_tables; // defined by the packets so far
    std::vector<uint8_t> m_firstSure;
    // Sure packets came since the decoder last decoded one.
    bool m_sureSince = false;
};
