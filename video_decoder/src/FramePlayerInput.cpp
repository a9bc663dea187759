// CFramePlayer's input: the list of the clip's packets made at the open, and
// reading the packets of a run from a listed start packet on. The demuxer is
// put before the start packet by its own seek and read on to it; where it
// cannot get there (it lands past it, or finds no listed packet) the input
// goes back to the clip's start, opened again if need be.
#include "FramePlayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <string>

namespace {

// What identifies a packet read again after a seek: its place in the file,
// its size and its first and last bytes.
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

// The earliest of a listed packet's stamps, to seek before it.
int64_t EarliestStamp(const SPacketMark& mark)
{
    if (mark.pts == SPacketMark::kNoStamp)
        return mark.dts;
    if (mark.dts == SPacketMark::kNoStamp)
        return mark.pts;
    return std::min(mark.pts, mark.dts);
}

// The file opened again, from its start; null when it no longer opens with
// the played stream as the open found it.
AVFormatContext* OpenAgain(const std::string& path, int streamIndex, AVCodecID codec)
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

} // namespace

// Runs under the state lock, before the decoding thread starts. The packets
// are read through a second opening of the file: the player's own input stays
// at the clip's start for the first pictures.
bool CFramePlayer::ListPictures()
{
    SPlayerState& s = *m_state;
    s.index.Clear();
    AVFormatContext* scan = OpenAgain(m_path, s.videoStreamIndex, s.streamCodecParameters->codec_id);
    if (scan == nullptr)
        return false;
    AVPacket* packet = av_packet_alloc();
    if (packet == nullptr) {
        avformat_close_input(&scan);
        return false;
    }
    bool stampsDiffer = false;
    while (av_read_frame(scan, packet) >= 0) {
        bool full = false;
        if (packet->stream_index == s.videoStreamIndex) {
            const SPacketMark mark = MarkOf(packet);
            if (mark.pts != SPacketMark::kNoStamp && mark.dts != SPacketMark::kNoStamp && mark.pts != mark.dts)
                stampsDiffer = true;
            full = !s.index.Add(mark);
        }
        av_packet_unref(packet);
        if (full)
            break;
    }
    av_packet_free(&packet);
    avformat_close_input(&scan);

    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(s.streamCodecParameters->codec_id);
    const bool mayReorder = descriptor != nullptr && (descriptor->props & AV_CODEC_PROP_REORDER) != 0;
    const bool reorders = mayReorder && (stampsDiffer || s.streamCodecParameters->video_delay > 0);
    const double timeBase = av_q2d(s.videoStream->time_base);
    const double stepsPerTick = s.frameRate > 0 && timeBase > 0 ? timeBase * s.frameRate : 0;
    const int64_t start = s.videoStream->start_time != AV_NOPTS_VALUE ? s.videoStream->start_time : 0;
    s.index.Build(stepsPerTick, start, reorders, s.totalFrames);
    s.totalFrames = s.index.Total();
    return s.totalFrames > 0;
}

bool CFramePlayer::Reopen()
{
    SPlayerState& s = *m_state;
    AVFormatContext* fresh = OpenAgain(m_path, s.videoStreamIndex, s.streamCodecParameters->codec_id);
    if (fresh == nullptr)
        return false;
    AVFormatContext* old = nullptr;
    {
        // Callers look at the contexts under the state lock.
        std::lock_guard<std::timed_mutex> lock(s.stateLock);
        old = s.formatContext;
        s.formatContext = fresh;
        s.videoStream = fresh->streams[s.videoStreamIndex];
        s.streamCodecParameters = s.videoStream->codecpar;
    }
    avformat_close_input(&old);
    return true;
}

bool CFramePlayer::PositionInput(int start)
{
    SPlayerState& s = *m_state;
    av_packet_unref(m_held);
    m_heldNumber = -1;
    // By the demuxer's seek to before listed packet `packet`, reading on.
    auto fromBefore = [this, &s, start](int packet) {
        const int64_t stamp = EarliestStamp(s.index.Mark(packet));
        return stamp != SPacketMark::kNoStamp
            && av_seek_frame(s.formatContext, s.videoStreamIndex, stamp, AVSEEK_FLAG_BACKWARD) >= 0 && ReadUpTo(start);
    };
    if (start > 0 && fromBefore(start))
        return true;
    // Back to the clip's start: by the demuxer's seek, else opened again.
    return fromBefore(0) || (Reopen() && ReadUpTo(start));
}

bool CFramePlayer::ReadUpTo(int start)
{
    SPlayerState& s = *m_state;
    int hint = 0;
    while (av_read_frame(s.formatContext, m_held) >= 0) {
        if (m_held->stream_index != s.videoStreamIndex) {
            av_packet_unref(m_held);
            continue;
        }
        const int number = s.index.Find(MarkOf(m_held), hint);
        if (number < 0 || number < start) {
            // Not listed (a piece the demuxer put together where it landed),
            // or before the start.
            hint = number < 0 ? hint : number + 1;
            av_packet_unref(m_held);
            continue;
        }
        if (number > start)
            break;
        m_heldNumber = number;
        return true;
    }
    av_packet_unref(m_held);
    return false;
}

bool CFramePlayer::NextPacket(AVPacket* packet)
{
    SPlayerState& s = *m_state;
    for (;;) {
        int number = -1;
        if (m_heldNumber >= 0) {
            av_packet_move_ref(packet, m_held);
            number = m_heldNumber;
            m_heldNumber = -1;
        } else {
            if (av_read_frame(s.formatContext, packet) < 0)
                return false;
            if (packet->stream_index == s.videoStreamIndex)
                number = s.index.Find(MarkOf(packet), m_nextPacket);
        }
        // Packets of other streams, ones not listed and ones that are no
        // picture of their own (stored twice, or empty) are passed over.
        if (number < 0 || s.index.Skipped(number)) {
            av_packet_unref(packet);
            continue;
        }
        m_nextPacket = number + 1;
        packet->pts = s.index.SlotOf(number);
        packet->dts = AV_NOPTS_VALUE;
        return true;
    }
}
