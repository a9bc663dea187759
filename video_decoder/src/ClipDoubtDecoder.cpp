// CDoubtDecoder: see ClipDoubtDecoder.h.
#include "ClipDoubtDecoder.h"
#include "DecoderFeed.h"
#include "MmxState.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/pixdesc.h>
}

#include <cstring>

CDoubtDecoder::CDoubtDecoder(const AVCodecParameters* parameters)
    : m_parameters(parameters)
    , m_packet(av_packet_alloc())
    , m_frame(av_frame_alloc())
{
    // Without both a packet and a frame no decoder is made, so Ready() stays false and Decode
    // gives 0.
    if (m_packet != nullptr && m_frame != nullptr)
        Renew();
}

CDoubtDecoder::~CDoubtDecoder()
{
    avcodec_free_context(&m_decoder);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
}

bool CDoubtDecoder::Renew()
{
    // The old context is freed first, so each Renew starts as fresh as a decode from the clip's
    // start, and its ended state goes with it.
    avcodec_free_context(&m_decoder);
    m_ended = false;
    const AVCodec* codec = avcodec_find_decoder(m_parameters->codec_id);
    if (codec == nullptr || (m_decoder = avcodec_alloc_context3(codec)) == nullptr)
        return false;
    // Decoded as the player decodes: the stream's own parameters, one thread.
    m_decoder->thread_count = 1;
    // If the parameters cannot be copied or the decoder cannot be opened, the context is freed,
    // leaving m_decoder null and the result false.
    if (avcodec_parameters_to_context(m_decoder, m_parameters) < 0 || avcodec_open2(m_decoder, codec, nullptr) < 0)
        avcodec_free_context(&m_decoder);
    return m_decoder != nullptr;
}

bool CDoubtDecoder::RenewAfter(const std::vector<uint8_t>& first)
{
    if (!Renew())
        return false;
    // The pictures `first` gives are not counted; only the state it leaves the decoder in is kept.
    Decode(first.data(), first.size());
    return true;
}

bool CDoubtDecoder::Paletted() const
{
    const AVPixFmtDescriptor* format = m_decoder != nullptr ? av_pix_fmt_desc_get(m_decoder->pix_fmt) : nullptr;
    return format != nullptr && (format->flags & AV_PIX_FMT_FLAG_PAL) != 0;
}

int CDoubtDecoder::Decode(const uint8_t* data, size_t size, bool discarded)
{
    if (m_decoder == nullptr)
        return 0;
    av_packet_unref(m_packet);
    // av_new_packet takes an int size, so a larger packet gives 0 pictures without reaching the
    // decoder.
    if (size > size_t(INT32_MAX) || av_new_packet(m_packet, int(size)) < 0)
        return 0;
    if (size > 0)
        std::memcpy(m_packet->data, data, size);
    if (discarded)
        m_packet->flags |= AV_PKT_FLAG_DISCARD;
    int pictures = 0;
    if (FeedDecoder(m_decoder, m_packet)) {
        int received = 0;
        while ((received = avcodec_receive_frame(m_decoder, m_frame)) == 0) {
            ++pictures;
            av_frame_unref(m_frame);
        }
        // Once the decoder returns AVERROR_EOF, m_ended stays set until Renew.
        m_ended = m_ended || received == AVERROR_EOF;
    }
    HandBackMmxRegisters();
    av_packet_unref(m_packet);
    return pictures;
}
