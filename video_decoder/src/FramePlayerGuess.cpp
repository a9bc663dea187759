// CFramePlayer's guess at a far seek's picture. The first far seek of an
// MJPEG, PNG, BMP or raw clip in an AVI waits for the scan of the chunks up to its
// target (ClipAviChunks.h) as much as for the decode of the target: as each
// of its pictures stands on its own, the decoding thread
// decodes the chunk where the target lies if every chunk before holds one
// picture, while the caller, waiting anyway, scans. The picture is queued
// only where the scan then finds the target's picture in that very chunk;
// any other answer (a damaged chunk before it that gives no picture, or
// two) drops it. Either way the seek then starts its run afresh from the
// target's key, as without a guess.
#include "DecoderFeed.h"
#include "FramePlayer.h"
#include "MmxState.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {
// A chunk larger than this is not guessed at (read whole, it would cost
// more than the scan it spares).
constexpr uint32_t kMostGuessBytes = uint32_t { 32 } << 20;
} // namespace

bool CFramePlayer::GuessSeek(int64_t target, SPacketMark& at)
{
    const std::shared_ptr<CClipScan> clip = Clip();
    return clip && clip->GuessPacket(target, at) && at.pos >= 0 && at.size > 0 && at.size <= kMostGuessBytes;
}

bool CFramePlayer::DecodeGuess(const SPacketMark& at, SPacketMark& mark, AVFrame* picture)
{
    SPlayerState& s = *m_state;
    if (s.formatContext->pb == nullptr)
        return false;
    // Read with the run's input and decoded with its decoder, which the
    // seek puts at a key of its own afterwards whatever the guess.
    m_inputMoved = true;
    const std::unique_ptr<AVPacket, void (*)(AVPacket*)> packet(
        av_packet_alloc(), [](AVPacket* freed) { av_packet_free(&freed); });
    AVIOContext* input = s.formatContext->pb;
    if (!packet || av_new_packet(packet.get(), int(at.size)) < 0 || avio_seek(input, at.pos, SEEK_SET) != at.pos
        || avio_read(input, packet->data, int(at.size)) != int(at.size))
        return false;
    packet->pos = at.pos;
    packet->pts = at.pts;
    packet->dts = at.dts;
    packet->flags = at.key ? AV_PKT_FLAG_KEY : 0;
    packet->stream_index = s.videoStreamIndex;
    mark = MarkOf(packet.get());
    // A fresh decoder, as the run from the target's key would have: a
    // picture without tables of its own takes the decoder's first ones.
    RenewDecoder(true);
    const int sent = SendToDecoder(s.codecContext, packet.get());
    bool decoded = sent >= 0 && avcodec_receive_frame(s.codecContext, picture) == 0;
    if (sent >= 0 && !decoded) {
        // A decoder that holds the picture back gives it at the input's end.
        avcodec_send_packet(s.codecContext, nullptr);
        decoded = avcodec_receive_frame(s.codecContext, picture) == 0;
    }
    HandBackMmxRegisters();
    return decoded;
}

bool CFramePlayer::QueueGuess(int64_t target, const SPacketMark& mark, AVFrame* picture)
{
    SKeyPicture key;
    if (!m_state->clip->KeyFor(target, INT64_MAX, key) || key.picture != target || key.FirstRight() != target
        || !SamePacket(key.mark, mark))
        return false;
    if (!QueuePicture(picture, target))
        return false;
    m_seeking = false;
    m_servedThrough = target;
    return true;
}
