// CJpegCount: see ClipJpegCount.h.
#include "ClipJpegCount.h"
#include "MmxState.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstring>

namespace {
// Sends of one packet that the decoder refuses for want of room while it
// gives no picture either: a decoder that is stuck, whose packet is dropped.
constexpr int kMostRefusedSends = 64;
} // namespace

CJpegCount::CJpegCount(const AVCodecParameters* parameters)
    : m_parameters(parameters)
    , m_packet(av_packet_alloc())
    , m_frame(av_frame_alloc())
{
    if (m_packet != nullptr && m_frame != nullptr)
        Renew();
}

CJpegCount::~CJpegCount()
{
    avcodec_free_context(&m_decoder);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
}

bool CJpegCount::Renew()
{
    avcodec_free_context(&m_decoder);
    const AVCodec* codec = avcodec_find_decoder(m_parameters->codec_id);
    if (codec == nullptr || (m_decoder = avcodec_alloc_context3(codec)) == nullptr)
        return false;
    // Decoded as the player decodes: the stream's own parameters, one thread.
    m_decoder->thread_count = 1;
    if (avcodec_parameters_to_context(m_decoder, m_parameters) < 0 || avcodec_open2(m_decoder, codec, nullptr) < 0)
        avcodec_free_context(&m_decoder);
    return m_decoder != nullptr;
}

int CJpegCount::Decode(const uint8_t* data, size_t size)
{
    av_packet_unref(m_packet);
    if (size > size_t(INT32_MAX) || av_new_packet(m_packet, int(size)) < 0)
        return 0;
    if (size > 0)
        std::memcpy(m_packet->data, data, size);
    int pictures = 0;
    for (int refused = 0; refused < kMostRefusedSends; ++refused) {
        const int sent = avcodec_send_packet(m_decoder, m_packet);
        while (avcodec_receive_frame(m_decoder, m_frame) == 0) {
            ++pictures;
            av_frame_unref(m_frame);
        }
        if (sent != AVERROR(EAGAIN))
            break;
    }
    HandBackMmxRegisters();
    av_packet_unref(m_packet);
    return pictures;
}

int CJpegCount::Count(const uint8_t* data, size_t size, bool damaged, bool& key)
{
    const SJpegPicture read = ReadJpegPicture(data, size, m_parameters->width, m_parameters->height, m_tables);
    m_tables.Add(read.defines);
    if (read.sure && !damaged) {
        if (m_firstSure.empty())
            m_firstSure.assign(data, data + size);
        m_sureSince = true;
        key = read.standsAlone;
        return 1;
    }
    key = false;
    if (m_decoder == nullptr)
        return 0;
    if (m_sureSince) {
        if (!Renew())
            return 0;
        // Its picture, the clip's first sure one, was counted already.
        Decode(m_firstSure.data(), m_firstSure.size());
        m_sureSince = false;
    }
    return Decode(data, size);
}
