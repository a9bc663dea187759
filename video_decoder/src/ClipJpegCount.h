// CJpegCount: the pictures FFmpeg's MJPEG decoder gives for each packet of
// a clip in file order, for the clip's scan (ClipScan.h): one for a packet
// whose markers and scan leave no doubt (ClipJpeg.h), read without decoding;
// what a decoder gives for any other packet.
//
// The decoder keeps some of what a packet sets up for the packets after it
// (a frame begun and not ended, the tables): a doubtful packet is decoded by
// a decoder that has taken the packets before it as the decode from the
// clip's start has, as far as it changes which pictures come. Where sure
// packets came between (each ends its picture, and leaves the decoder set
// up for a picture of the stream's size), that is a fresh decoder that has
// decoded the clip's first sure packet.
#pragma once

#include "ClipJpeg.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct AVCodecParameters;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;

class CJpegCount {
public:
    explicit CJpegCount(const AVCodecParameters* parameters);
    ~CJpegCount();
    CJpegCount(const CJpegCount&) = delete;
    CJpegCount& operator=(const CJpegCount&) = delete;

    // Whether a decoder for the doubts could be made.
    bool Ready() const { return m_decoder != nullptr; }

    // The next packet of the stream in file order (`damaged` where the
    // demuxer marks it dropped or damaged): the pictures the decoder gives
    // for it, and whether a fresh decoder gives the first of them alike
    // (a key).
    int Count(const uint8_t* data, size_t size, bool damaged, bool& key);

private:
    // A decoder as the scan's first: false when none can be made.
    bool Renew();
    // Decodes the packet; the pictures it gives.
    int Decode(const uint8_t* data, size_t size);

    const AVCodecParameters* m_parameters;
    AVCodecContext* m_decoder = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    SJpegTables m_tables; // defined by the packets so far
    std::vector<uint8_t> m_firstSure;
    // Sure packets came since the decoder last decoded one.
    bool m_sureSince = false;
};
