// CFramePlayer's input: reading the packets of a run, from the clip's start
// or from a key. The demuxer is put before the key by its own seek and read
// on to it; where it cannot get there (it lands past it, or the key is not
// found again) the input goes back to the clip's start, opened again, and is
// read on to the key. A run from an MPEG-4 part 2 key leaves out the lone
// B pictures right after it (see IsLoneMpeg4BPicture). An image pipe is
// never sought: see SeeksTrue.
#include "FramePlayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Whether the demuxer's seek puts it where its packets are those a read from
// the start gives. An image pipe has no index of its own: its seek goes back
// to a place read before, and what its parser joins after that place can
// differ from what it joined the first time (past a picture whose end is
// damaged, all the pictures to the end came as one packet).
bool SeeksTrue(const AVFormatContext* format)
{
    const char* name = format->iformat != nullptr ? format->iformat->name : nullptr;
    const size_t length = name != nullptr ? std::strlen(name) : 0;
    return length < 5 || std::strcmp(name + length - 5, "_pipe") != 0;
}

} // namespace

bool CFramePlayer::Reopen()
{
    SPlayerState& s = *m_state;
    AVFormatContext* fresh = OpenClipFile(m_path, s.videoStreamIndex, s.streamCodecParameters->codec_id);
    if (fresh == nullptr)
        return false;
    AVFormatContext* old = nullptr;
    {
        // Callers look at the contexts under the state lock.
        std::lock_guard<CTimedLock> lock(s.stateLock);
        old = s.formatContext;
        s.formatContext = fresh;
        s.videoStream = fresh->streams[s.videoStreamIndex];
        s.streamCodecParameters = s.videoStream->codecpar;
    }
    avformat_close_input(&old);
    return true;
}

bool CFramePlayer::PositionInput()
{
    SPlayerState& s = *m_state;
    av_packet_unref(m_held);
    m_holding = false;
    // From the start the packets must be those a fresh open reads (some
    // demuxers give others after a seek): the file is opened again.
    if (!m_runFromKey)
        return Reopen();
    m_holding = (SeeksTrue(s.formatContext) && SeekToPacket(s.formatContext, s.videoStreamIndex, m_runKey.mark, m_held))
        || (Reopen() && ReadToPacket(s.formatContext, s.videoStreamIndex, m_runKey.mark, m_held));
    return m_holding;
}

bool CFramePlayer::NextPacket(AVPacket* packet)
{
    SPlayerState& s = *m_state;
    if (m_holding) {
        av_packet_move_ref(packet, m_held);
        m_holding = false;
    } else {
        if (m_holdReadMs > 0) {
            // A read that does not answer for a while (tests only).
            Sleep(static_cast<DWORD>(m_holdReadMs));
            m_holdReadMs = 0;
        }
        for (;;) {
            if (av_read_frame(s.formatContext, packet) < 0)
                return false;
            if (packet->stream_index == s.videoStreamIndex
                && !m_leading.Withholds(packet->data, size_t(std::max(packet->size, 0))))
                break;
            av_packet_unref(packet);
        }
    }
    // Stamped with its number in the run: the picture decoded from it
    // carries it (the key's own picture is number 0).
    packet->pts = m_nextStamp++;
    packet->dts = AV_NOPTS_VALUE;
    return true;
}
