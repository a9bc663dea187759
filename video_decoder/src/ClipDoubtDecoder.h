// CDoubtDecoder: the decoder with which an intra count (ClipIntraCount.h)
// tells the pictures of a packet it leaves a doubt on: made as a player's
// is (the stream's own parameters, one thread), and made again whenever the
// count wants one as fresh as a decode from the clip's start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct AVCodecParameters;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;

class CDoubtDecoder {
public:
    explicit CDoubtDecoder(const AVCodecParameters* parameters);
    ~CDoubtDecoder();
    CDoubtDecoder(const CDoubtDecoder&) = delete;
    CDoubtDecoder& operator=(const CDoubtDecoder&) = delete;

    bool Ready() const { return m_decoder != nullptr; }
    // A fresh decoder; false (and none) when it cannot be made.
    bool Renew();
    // A fresh decoder that has decoded the packet `first`.
    bool RenewAfter(const std::vector<uint8_t>& first);
    // Decodes the packet, marked dropped where `discarded`: the pictures it
    // gives.
    int Decode(const uint8_t* data, size_t size, bool discarded = false);
    // The decoder said it has given its last picture (some end so at a
    // packet that ends before a picture): it gives none again.
    bool Ended() const { return m_ended; }
    // Whether the decoder, as made, gives pictures of a palette (which it
    // keeps from the packets before: FFmpeg's raw pictures of 8 bits).
    bool Paletted() const;

private:
    const AVCodecParameters* m_parameters;
    AVCodecContext* m_decoder = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    bool m_ended = false;
};
