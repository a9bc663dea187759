// CClipScan: see ClipScan.h.
#include "ClipScan.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>

namespace {
// The pixels a scan decodes before it only counts packets: a short clip or
// one of small pictures is decoded whole (about 16 pictures of 1080p, or
// 20 minutes of 32 x 32 at 25 a second). Counted in pixels, not time, so
// that a clip is indexed alike on every machine.
constexpr int64_t kDecodeBudget = int64_t { 1 } << 25;
// Keys sent whose pictures have not come after this many packets more are
// forgotten (the decoder dropped them).
constexpr int64_t kKeyWait = 64;
} // namespace

SPacketMark MarkOf(const AVPacket* packet)
{
    SPacketMark mark;
    mark.pos = packet->pos;
    mark.pts = packet->pts;
    mark.dts = packet->dts;
    mark.size = packet->size > 0 ? static_cast<uint32_t>(packet->size) : 0;
    mark.key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
    uint32_t hash = 2166136261u;
    auto add = [&hash](const uint8_t* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i)
            hash = (hash ^ bytes[i]) * 16777619u;
    };
    if (packet->data != nullptr && mark.size > 0) {
        constexpr size_t kEnds = 32;
        const size_t head = std::min<size_t>(mark.size, kEnds);
        add(packet->data, head);
        if (mark.size > head)
            add(packet->data + mark.size - std::min<size_t>(mark.size - head, kEnds),
                std::min<size_t>(mark.size - head, kEnds));
    }
    mark.hash = hash;
    return mark;
}

AVFormatContext* OpenClipFile(const std::string& path, int streamIndex, int codec)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) != 0)
        return nullptr;
    if (avformat_find_stream_info(format, nullptr) >= 0 && unsigned(streamIndex) < format->nb_streams
        && format->streams[streamIndex]->codecpar->codec_id == codec)
        return format;
    avformat_close_input(&format);
    return nullptr;
}

CClipScan::CClipScan(std::string path, int streamIndex, int codec)
    : m_path(std::move(path))
    , m_streamIndex(streamIndex)
    , m_codec(codec)
{
}

CClipScan::~CClipScan()
{
    Release();
}

void CClipScan::Release()
{
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_decoder);
    avformat_close_input(&m_format);
}

bool CClipScan::Start()
{
    m_started = true;
    m_packets = 0;
    m_pictures = 0;
    m_keysSent.clear();
    m_decodedPixels = 0;
    m_counter = CPictureCounter(m_index, 0);
    m_format = OpenClipFile(m_path, m_streamIndex, m_codec);
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    if (m_format == nullptr || m_packet == nullptr || m_frame == nullptr)
        return false;
    // Decoded as the player decodes: the stream's own parameters, one thread.
    const AVStream* stream = m_format->streams[m_streamIndex];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec != nullptr && (m_decoder = avcodec_alloc_context3(codec)) != nullptr) {
        m_decoder->pkt_timebase = stream->time_base;
        m_decoder->thread_count = 1;
        if (avcodec_parameters_to_context(m_decoder, stream->codecpar) < 0
            || avcodec_open2(m_decoder, codec, nullptr) < 0)
            avcodec_free_context(&m_decoder);
    }
    return true;
}

bool CClipScan::Step()
{
    for (;;) {
        if (av_read_frame(m_format, m_packet) < 0)
            return false;
        if (m_packet->stream_index == m_streamIndex)
            break;
        av_packet_unref(m_packet);
    }
    if (m_decoder != nullptr) {
        Decode(m_packet);
        if (m_decodedPixels > kDecodeBudget)
            StopDecoding();
    } else {
        m_counter.Add(MarkOf(m_packet), (m_packet->flags & AV_PKT_FLAG_DISCARD) != 0);
        m_pictures = m_counter.Count();
    }
    av_packet_unref(m_packet);
    m_covered = std::max(m_covered, m_pictures);
    return true;
}

void CClipScan::Decode(AVPacket* packet)
{
    if (packet != nullptr) {
        const SPacketMark mark = MarkOf(packet);
        const int64_t stamp = m_packets++;
        if (mark.key && (packet->flags & AV_PKT_FLAG_DISCARD) == 0)
            m_keysSent.emplace_back(stamp, mark);
        while (!m_keysSent.empty() && m_keysSent.front().first < stamp - kKeyWait)
            m_keysSent.pop_front();
        // Stamped with its number: the picture decoded from it carries it.
        packet->pts = stamp;
        packet->dts = AV_NOPTS_VALUE;
    }
    for (;;) {
        const int sent = avcodec_send_packet(m_decoder, packet);
        TakeDecoded();
        if (sent != AVERROR(EAGAIN))
            return;
    }
}

void CClipScan::TakeDecoded()
{
    while (avcodec_receive_frame(m_decoder, m_frame) == 0) {
        const int64_t stamp = m_frame->pts;
        const auto key = std::find_if(
            m_keysSent.begin(), m_keysSent.end(), [stamp](const auto& sent) { return sent.first == stamp; });
        if (key != m_keysSent.end()) {
            // Only a packet the decoder, too, finds a key or an intra picture
            // in is a place to start from: an AVI without its index calls
            // every packet a key, and a picture decoded from one that is not
            // lacks all that it takes from the pictures before.
            if (m_frame->key_frame || m_frame->pict_type == AV_PICTURE_TYPE_I)
                m_index.AddKey(SKeyPicture { key->second, m_pictures, true });
            m_keysSent.erase(key);
        }
        ++m_pictures;
        m_decodedPixels += int64_t { m_frame->width } * m_frame->height;
        av_frame_unref(m_frame);
    }
}

void CClipScan::StopDecoding()
{
    Decode(nullptr);
    avcodec_free_context(&m_decoder);
    m_keysSent.clear();
    m_counter = CPictureCounter(m_index, m_pictures);
}

void CClipScan::Finish()
{
    if (m_decoder != nullptr) {
        Decode(nullptr);
        m_totalExact = true;
    } else {
        m_counter.Finish();
        m_pictures = m_counter.Count();
    }
    m_covered = std::max(m_covered, m_pictures);
    if (m_total < 0 || (m_totalExact && m_total != m_pictures))
        m_total = m_pictures;
    m_knownTotal = m_total;
    m_done = true;
    Release();
}

void CClipScan::Rest()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_done || !m_started)
        return;
    Release();
    m_started = false;
}

bool CClipScan::Cover(int64_t picture)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_done && m_covered <= picture && !m_started && !Start()) {
        m_done = true;
        m_total = std::max<int64_t>(m_total, 0);
        m_knownTotal = m_total;
        Release();
    }
    while (!m_done && m_covered <= picture) {
        if (!Step())
            Finish();
    }
    return m_covered > picture || (m_totalExact && m_total > picture);
}

int64_t CClipScan::Total()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_totalExact)
            return m_total;
    }
    Cover(INT64_MAX - 1);
    std::lock_guard<std::mutex> lock(m_lock);
    return std::max<int64_t>(m_total, 0);
}

int64_t CClipScan::KnownTotal()
{
    return m_knownTotal;
}

bool CClipScan::KeyFor(int64_t picture, int64_t below, SKeyPicture& key)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_index.KeyFor(picture, below, key);
}

void CClipScan::LearnTotal(int64_t pictures)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_totalExact) {
        m_total = pictures;
        m_knownTotal = pictures;
        m_totalExact = true;
    }
}
