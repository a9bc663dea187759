// CFramePlayer's decoding thread: woken by the auto-reset event, it queues
// one picture per wake-up while fewer than two wait in the queue, and carries
// out seek requests. The picture before a seek's target is queued with the
// first picture after it, so a wake-up may queue two.
//
// Every decoded picture carries its step (see PictureIndex.h). Stepping and
// seeking place them by the same rule: a picture of a step already shown is
// dropped, one further on repeats the picture before for the steps between.
// A seek decodes from the start packet before its target, keeping the
// pictures before the target aside.
//
// While the thread runs it alone uses the FFmpeg contexts (Close stops it
// before freeing them), so it holds the state lock only for the short checks
// of the seek request and for queueing; decoding itself does not block the
// caller's Forward and counting.
#include "FramePlayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <process.h>

#include <chrono>
#include <optional>

namespace {
constexpr auto kThreadLockWait = std::chrono::milliseconds(50);
// Seeks further back for the picture before a lost target go back one start
// packet each; after this many the run decodes from the clip's start.
constexpr int kMaxSeeksBack = 16;
// Turns in a row in which the decoder neither gives a picture nor takes a
// packet: a decoder that is stuck, whose input ends there.
constexpr int kMaxStalls = 64;

bool HasPicture(const AVFrame* frame)
{
    return frame->data[0] != nullptr;
}
} // namespace

unsigned __stdcall CFramePlayer::ThreadEntry(void* self)
{
    auto* player = static_cast<CFramePlayer*>(self);
    int starting = kStarting;
    const HMODULE kept
        = player->m_threadStart.compare_exchange_strong(starting, kStarted) ? nullptr : player->m_threadLibrary;
    player->m_threadStarted.Notify();
    player->ThreadMain();
    // Nothing of the player may be touched past this point: it may be gone.
    if (kept != nullptr)
        FreeLibraryAndExitThread(kept, 0);
    _endthreadex(0);
    return 0;
}

void CFramePlayer::MarkStopped()
{
    {
        std::lock_guard<std::mutex> lock(m_stoppedLock);
        m_running = false;
        m_stopped = true;
    }
    m_stoppedSignal.notify_all();
}

void CFramePlayer::ThreadMain()
{
    SPlayerState& s = *m_state;
    AVFrame* decoded = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    m_held = av_packet_alloc();
    m_before = av_frame_alloc();
    while (decoded != nullptr && packet != nullptr && m_held != nullptr && m_before != nullptr) {
        m_wakeEvent.Wait();
        if (!m_running || m_stopped)
            break;
        const size_t queued = CountQueue();

        bool seeked = false;
        {
            std::unique_lock<std::timed_mutex> lock(s.stateLock, kThreadLockWait);
            if (!lock.owns_lock()) {
                // The caller holds the state for long; try again shortly.
                m_wakeEvent.Set();
                continue;
            }
            if (s.formatContext == nullptr)
                break;
            if (s.seekPending) {
                s.seekPending = false;
                s.frameCounter = s.seekTarget;
                const int target = s.seekTarget;
                ClearQueue();
                seeked = true;
                lock.unlock();
                SeekDecoder(target);
            }
        }
        if (seeked || queued < 2) {
            // At the end of the input there is nothing to wait for: sleep
            // until a caller wakes the thread again (a seek or a stop).
            if (DecodeOne(decoded, packet) != DecodeResult::EndOfFile)
                m_wakeEvent.Set();
            else
                MarkInputDone();
        }
    }
    av_frame_free(&decoded);
    av_packet_free(&packet);
    av_packet_free(&m_held);
    av_frame_free(&m_before);
    MarkStopped();
    {
        // Callers waiting for a picture stop waiting.
        std::lock_guard<std::timed_mutex> lock(m_state->queueLock);
    }
    m_state->queueChanged.Notify();
}

void CFramePlayer::SeekDecoder(int frameIndex)
{
    m_seeking = true;
    m_seekTarget = frameIndex;
    m_seeksBack = 0;
    StartRun(m_state->index.StartFor(frameIndex));
}

void CFramePlayer::StartRun(int start)
{
    SPlayerState& s = *m_state;
    avcodec_flush_buffers(s.codecContext);
    av_packet_unref(m_held);
    m_heldNumber = -1;
    av_frame_unref(m_before);
    m_runStart = start;
    m_positionWanted = true;
    m_nextPacket = start;
    m_nextSlot = 0;
    m_endOfFile = false;
    m_draining = false;
    m_stalls = 0;
    m_unqueuedSteps = 0;
}

bool CFramePlayer::SeekBack()
{
    if (m_runStart == 0)
        return false;
    ++m_seeksBack;
    StartRun(m_seeksBack > kMaxSeeksBack ? 0 : m_state->index.StartBefore(m_runStart));
    return true;
}

CFramePlayer::DecodeResult CFramePlayer::DecodeOne(AVFrame* decoded, AVPacket* packet)
{
    SPlayerState& s = *m_state;
    for (;;) {
        if (m_endOfFile)
            return DecodeResult::EndOfFile;
        if (!m_running)
            return DecodeResult::Nothing;
        {
            // A seek request abandons the picture in progress.
            std::unique_lock<std::timed_mutex> lock(s.stateLock, kThreadLockWait);
            if (!lock.owns_lock() || s.formatContext == nullptr || s.seekPending)
                return DecodeResult::Nothing;
        }
        if (m_positionWanted) {
            m_positionWanted = false;
            if (!PositionInput(m_runStart)) {
                // Nothing more can be read: what the decoder holds is all.
                m_draining = true;
                avcodec_send_packet(s.codecContext, nullptr);
            }
        }

        const int received = avcodec_receive_frame(s.codecContext, decoded);
        if (received == 0) {
            m_stalls = 0;
            const bool queued = Place(decoded);
            av_frame_unref(decoded);
            if (queued)
                return DecodeResult::Picture;
            continue;
        }
        if (received == AVERROR_EOF || (received == AVERROR(EAGAIN) && m_draining) || ++m_stalls > kMaxStalls) {
            // The decoder has given every picture it holds.
            m_endOfFile = true;
            if (const auto result = FinishInput())
                return *result;
            continue;
        }
        // The decoder wants input (or dropped a damaged packet, whose
        // picture is lost: its step shows the picture before): feed it.
        if (!NextPacket(packet)) {
            // End of the input, or a truncated or broken rest: drain the
            // pictures the decoder still holds.
            m_draining = true;
            avcodec_send_packet(s.codecContext, nullptr);
            continue;
        }
        if (avcodec_send_packet(s.codecContext, packet) != AVERROR(EAGAIN))
            m_stalls = 0;
        av_packet_unref(packet);
    }
}

bool CFramePlayer::Place(AVFrame* picture)
{
    // The step the packet was stamped with; a picture without one (or with
    // one the decoder made up) goes on from the picture before.
    const bool stamped = picture->pts >= 0 && picture->pts < m_state->index.Total();
    const int64_t slot = stamped ? picture->pts : m_nextSlot;
    if (slot < m_nextSlot) {
        // Its step is shown already (the packet was decoded twice, or its
        // picture came after a later one).
        av_frame_unref(picture);
        return false;
    }
    if (m_seeking && slot < m_seekTarget) {
        av_frame_unref(m_before);
        av_frame_move_ref(m_before, picture);
        m_beforeSlot = slot;
        m_nextSlot = slot + 1;
        return false;
    }
    const bool first = m_seeking;
    const int64_t repeatsBefore = slot - (first ? m_seekTarget : m_nextSlot);
    // Steps before the first picture after a seek show the picture before
    // the target, as stepping there shows it.
    const bool wantsBefore = first && repeatsBefore > 0;
    if (wantsBefore && !BeforeKnown() && SeekBack()) {
        av_frame_unref(picture);
        return false;
    }
    m_seeking = false;
    m_nextSlot = slot + 1;
    const bool queued = QueuePicture(picture, repeatsBefore, wantsBefore && HasPicture(m_before) ? m_before : nullptr);
    av_frame_unref(picture);
    av_frame_unref(m_before);
    return queued;
}

std::optional<CFramePlayer::DecodeResult> CFramePlayer::FinishInput()
{
    if (!m_seeking)
        return DecodeResult::EndOfFile;
    // Nothing at or after a seek's target: the target shows the picture
    // before it, as stepping there shows the last picture of the input.
    if (!BeforeKnown() && SeekBack())
        return std::nullopt;
    m_seeking = false;
    bool queued = false;
    if (HasPicture(m_before)) {
        queued = QueuePicture(m_before, 0, nullptr);
        av_frame_unref(m_before);
    }
    return queued ? DecodeResult::Picture : DecodeResult::EndOfFile;
}

bool CFramePlayer::BeforeKnown() const
{
    return HasPicture(m_before) && (m_runStart == 0 || m_beforeSlot >= m_state->index.SlotOf(m_runStart));
}

bool CFramePlayer::PictureIsScalable(const AVFrame* decoded)
{
    // Every picture is checked on its own: its size and format may differ
    // from the stream's and from the picture before.
    const auto format = static_cast<AVPixelFormat>(decoded->format);
    return decoded->width > 0 && decoded->height > 0 && PictureFits(decoded->width, decoded->height)
        && decoded->data[0] != nullptr && format != AV_PIX_FMT_NONE && sws_isSupportedInput(format) > 0;
}

bool CFramePlayer::ScaleInto(const AVFrame* decoded, CFrameRecord& record)
{
    SPlayerState& s = *m_state;
    const int width = s.pictureWidth;
    const int height = s.pictureHeight;
    if (!PictureIsScalable(decoded))
        return false;
    // Re-made whenever the size or format of the pictures changes.
    SwsContext* scaler
        = s.scaler.For(decoded->format, decoded->width, decoded->height, width, height, s.outputPixelFormat);
    if (scaler == nullptr)
        return false;

    const int lineSize = width * 4;
    const size_t size = size_t(lineSize) * size_t(height);
    if (record.size != size) {
        CFrameRecord spare;
        {
            std::lock_guard<std::timed_mutex> lock(s.queueLock);
            if (!s.spareRecords.empty()) {
                spare = std::move(s.spareRecords.back());
                s.spareRecords.pop_back();
            }
        }
        if (spare.size == size)
            record.pixels = std::move(spare.pixels);
        else
            record.pixels.reset(new (std::nothrow) uint8_t[size + kScaledPictureSlack]);
        if (!record.pixels) {
            record.size = 0;
            return false;
        }
        record.size = size;
    }
    record.lineSize = lineSize;
    record.height = height;
    uint8_t* planes[4] = { record.pixels.get(), nullptr, nullptr, nullptr };
    int strides[4] = { lineSize, 0, 0, 0 };
    return sws_scale(scaler, decoded->data, decoded->linesize, 0, decoded->height, planes, strides) > 0;
}

void CFrameFree::operator()(AVFrame* frame) const
{
    av_frame_free(&frame);
}

bool CFramePlayer::KeepForConverting(const AVFrame* decoded, CFrameRecord& record)
{
    if (!PictureIsScalable(decoded))
        return false;
    record.decoded.reset(av_frame_alloc());
    if (record.decoded && av_frame_ref(record.decoded.get(), decoded) == 0)
        return true;
    record.decoded.reset();
    return false;
}

bool CFramePlayer::Convert(CFrameRecord& record)
{
    const std::unique_ptr<AVFrame, CFrameFree> decoded = std::move(record.decoded);
    return decoded && ScaleInto(decoded.get(), record);
}

bool CFramePlayer::QueuePicture(const AVFrame* decoded, int64_t repeatsBefore, const AVFrame* standIn)
{
    SPlayerState& s = *m_state;
    CFrameRecord record;
    if (!KeepForConverting(decoded, record)) {
        // Its step and those before it show the picture before again.
        m_unqueuedSteps += repeatsBefore + 1;
        return false;
    }
    record.repeatsBefore = repeatsBefore + m_unqueuedSteps;
    CFrameRecord before;
    if (standIn != nullptr && KeepForConverting(standIn, before))
        before.standsIn = true;
    else
        before = CFrameRecord();

    {
        // Queued under the state lock: a seek request made meanwhile has
        // emptied the queue, and this picture belongs to the old position.
        // The stand-in and its picture are queued together, so that a caller
        // never finds the stand-in alone.
        std::unique_lock<std::timed_mutex> stateLock(s.stateLock);
        if (s.seekPending)
            return false;
        m_unqueuedSteps = 0;
        std::lock_guard<std::timed_mutex> lock(s.queueLock);
        if (before.standsIn)
            s.queue.push_back(std::move(before));
        s.queue.push_back(std::move(record));
    }
    s.queueChanged.Notify();
    return true;
}
