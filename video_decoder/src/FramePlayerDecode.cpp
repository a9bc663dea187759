// CFramePlayer's decoding thread: woken by the auto-reset event, it queues
// one picture per wake-up while fewer than two wait in the queue, and carries
// out seek requests. A picture whose place waits for the next picture (see
// StepPlacer.h) is queued with that one, and the picture before a seek's
// target with the first picture after it, so a wake-up may queue two or
// three.
//
// While the thread runs it alone uses the FFmpeg contexts (Close stops it
// before freeing them), so it holds the state lock only for the short checks
// of the seek request and for queueing; decoding itself does not block the
// caller's Forward and counting.
#include "FramePlayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
#include <libswscale/swscale.h>
}

#include <process.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

namespace {
constexpr auto kThreadLockWait = std::chrono::milliseconds(50);
// A packet the decoder refuses is skipped, so that one damaged packet does
// not end a long video (its step shows the picture before it again); this
// many refusals in a row without a picture end the file, so that a file of
// nothing but damage ends too.
constexpr int kMaxFailuresInARow = 16;
// Seeks further back for the picture before a lost target: each goes back
// one key frame; a run of damage longer than the one above ends the file
// when stepping, so the picture before is never further back than that.
constexpr int kMaxSeeksBack = kMaxFailuresInARow;
// Steps of stamps are bounded by this (and by the clip's total), far past
// any real clip, so that sums of steps stay in range.
constexpr int64_t kMaxStampStep = int64_t { 1 } << 40;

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
    m_held = av_frame_alloc();
    m_before = av_frame_alloc();
    m_opening = av_frame_alloc();
    while (
        decoded != nullptr && packet != nullptr && m_held != nullptr && m_before != nullptr && m_opening != nullptr) {
        m_wakeEvent.Wait();
        if (!m_running || m_stopped)
            break;
        const size_t queued = CountQueue();

        bool seeked = false;
        bool findingOffset = false;
        {
            std::unique_lock<std::timed_mutex> lock(s.stateLock, kThreadLockWait);
            if (!lock.owns_lock()) {
                // The caller holds the state for long; try again shortly.
                m_wakeEvent.Set();
                continue;
            }
            if (s.formatContext == nullptr)
                break;
            if (s.seekPending && !m_placer.OffsetFound() && !m_endOfFile) {
                // The clip's first pictures say how its stamps run, which a
                // seek needs: the seek waits until they are decoded.
                findingOffset = true;
            } else if (s.seekPending) {
                s.seekPending = false;
                s.frameCounter = s.seekTarget;
                const int target = s.seekTarget;
                ClearQueue();
                seeked = true;
                lock.unlock();
                SeekDecoder(target);
            }
        }
        if (findingOffset) {
            // Nothing is queued meanwhile (a seek is pending).
            DecodeOne(decoded, packet);
            m_wakeEvent.Set();
        } else if (seeked || queued < 2) {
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
    av_frame_free(&m_held);
    av_frame_free(&m_before);
    av_frame_free(&m_opening);
    MarkStopped();
    {
        // Callers waiting for a picture stop waiting.
        std::lock_guard<std::timed_mutex> lock(m_state->queueLock);
    }
    m_state->queueChanged.Notify();
}

void CFramePlayer::SeekDecoder(int frameIndex)
{
    m_seekTarget = frameIndex;
    m_seeksBack = 0;
    SeekInput(frameIndex);
}

void CFramePlayer::SeekInput(int64_t step)
{
    SPlayerState& s = *m_state;
    const AVStream* stream = s.videoStream;
    const double timeBase = av_q2d(stream->time_base);
    const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    const int64_t stampStep = step - m_placer.Offset();
    int64_t target = start;
    if (s.frameRate > 0 && timeBase > 0)
        target = start + std::llround(double(stampStep) / s.frameRate / timeBase);
    // Land on the key frame at or before the target and decode forward from
    // there, keeping pictures before the target aside: seeking straight to a
    // non-key packet would show broken pictures for inter-coded video.
    const bool positioned = av_seek_frame(s.formatContext, s.videoStreamIndex, target, AVSEEK_FLAG_BACKWARD) >= 0
        || av_seek_frame(s.formatContext, s.videoStreamIndex, target, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) >= 0;
    avcodec_flush_buffers(s.codecContext);
    m_endOfFile = false;
    m_draining = false;
    m_failuresInARow = 0;
    m_soughtStep = step;
    m_landingStep = CStepPlacer::kNoStamp;
    m_unqueuedSteps = 0;
    av_frame_unref(m_held);
    av_frame_unref(m_before);
    m_beforeKnown = false;
    m_fromStart = positioned && stampStep <= 0;
    m_firstSinceOpen = false;
    // At the clip's start the pictures come as they came after the open.
    m_placer.Seek(m_seekTarget, m_fromStart);
}

bool CFramePlayer::SeekBack()
{
    const int64_t from = m_landingStep != CStepPlacer::kNoStamp ? std::min(m_landingStep, m_soughtStep) : m_soughtStep;
    if (from <= 0 || m_seeksBack >= kMaxSeeksBack)
        return false;
    ++m_seeksBack;
    SeekInput(from - 1);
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
            // A seek request abandons the picture in progress, once the
            // clip's first pictures have said how its stamps run.
            std::unique_lock<std::timed_mutex> lock(s.stateLock, kThreadLockWait);
            if (!lock.owns_lock() || s.formatContext == nullptr || (s.seekPending && m_placer.OffsetFound()))
                return DecodeResult::Nothing;
        }

        const int received = avcodec_receive_frame(s.codecContext, decoded);
        if (received == 0) {
            const int lost = m_failuresInARow;
            m_failuresInARow = 0;
            const CStepPlacer::SPlaced placed = m_placer.Take(StepOf(decoded->best_effort_timestamp), lost);
            if (m_firstSinceOpen) {
                // The clip's first picture, on step 0: a seek may not find it
                // again (a demuxer skips a first block whose time lies
                // before the clip's start), so it is kept for the clip's
                // first steps.
                m_firstSinceOpen = false;
                if (placed.current.kind == CStepPlacer::Kind::Queue && placed.current.repeatsBefore == 0)
                    av_frame_ref(m_opening, decoded);
            }
            Applied applied = Applied::Nothing;
            if (placed.held.kind != CStepPlacer::Kind::None)
                applied = Apply(m_held, placed.held);
            if (applied != Applied::SoughtBack && Apply(decoded, placed.current) == Applied::Queued)
                applied = Applied::Queued;
            av_frame_unref(decoded);
            if (applied == Applied::Queued)
                return DecodeResult::Picture;
            continue;
        }
        if (received == AVERROR_EOF || (received == AVERROR(EAGAIN) && m_draining)) {
            // The decoder has given every picture it holds.
            m_endOfFile = true;
            if (const auto result = FinishInput())
                return *result;
            continue;
        }
        if (received != AVERROR(EAGAIN)) {
            // A damaged packet: the decoder has dropped it.
            if (!TooManyFailures())
                continue;
            if (const auto result = FinishInput())
                return *result;
            continue;
        }

        // The decoder wants input: feed it.
        if (av_read_frame(s.formatContext, packet) < 0) {
            // End of the input, or a truncated or broken rest: drain the
            // pictures the decoder still holds.
            m_draining = true;
            avcodec_send_packet(s.codecContext, nullptr);
            continue;
        }
        int sent = 0;
        if (packet->stream_index == s.videoStreamIndex) {
            if (m_landingStep == CStepPlacer::kNoStamp) {
                const int64_t stamp = StepOf(packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts);
                if (stamp != CStepPlacer::kNoStamp)
                    m_landingStep = stamp + m_placer.Offset();
            }
            // An empty packet (some containers store empty frames) would
            // read as a refusal; it carries no picture.
            if (packet->size > 0)
                sent = avcodec_send_packet(s.codecContext, packet);
        }
        av_packet_unref(packet);
        // A refused packet is dropped by the decoder: go on with the next.
        if (sent < 0 && sent != AVERROR(EAGAIN) && TooManyFailures()) {
            if (const auto result = FinishInput())
                return *result;
        }
    }
}

CFramePlayer::Applied CFramePlayer::Apply(AVFrame* picture, const CStepPlacer::SPlace& place)
{
    switch (place.kind) {
    case CStepPlacer::Kind::Hold:
        if (picture != m_held) {
            av_frame_unref(m_held);
            av_frame_move_ref(m_held, picture);
        }
        return Applied::Nothing;
    case CStepPlacer::Kind::Before:
    case CStepPlacer::Kind::Unplaced:
        if (picture != m_before) {
            av_frame_unref(m_before);
            av_frame_move_ref(m_before, picture);
        }
        m_beforeKnown = place.kind == CStepPlacer::Kind::Before;
        return Applied::Nothing;
    case CStepPlacer::Kind::Queue: {
        // Steps before the first picture after a seek show the picture
        // before the target, as stepping there shows it. One whose place was
        // not found is shown only when seeking further back finds none.
        const bool wantsBefore = place.first && place.repeatsBefore > 0;
        if (wantsBefore && !BeforeKnown() && SeekBack())
            return Applied::SoughtBack;
        const bool queued = QueuePicture(picture, place.repeatsBefore, wantsBefore ? PictureBefore() : nullptr);
        av_frame_unref(picture);
        if (place.first)
            av_frame_unref(m_before);
        return queued ? Applied::Queued : Applied::Nothing;
    }
    case CStepPlacer::Kind::None:
        break;
    }
    av_frame_unref(picture);
    return Applied::Nothing;
}

std::optional<CFramePlayer::DecodeResult> CFramePlayer::FinishInput()
{
    Applied applied = Applied::Nothing;
    const CStepPlacer::SPlace last = m_placer.Flush();
    if (last.kind != CStepPlacer::Kind::None)
        applied = Apply(m_held, last);
    if (applied == Applied::Nothing && m_placer.Seeking()) {
        // Nothing at or after a seek's target: the target shows the picture
        // before it, as stepping there shows the last picture of the input.
        if (!BeforeKnown() && SeekBack())
            return std::nullopt;
        if (const AVFrame* before = PictureBefore()) {
            applied = QueuePicture(before, 0, nullptr) ? Applied::Queued : Applied::Nothing;
            av_frame_unref(m_before);
        }
    }
    if (applied == Applied::SoughtBack)
        return std::nullopt;
    return applied == Applied::Queued ? DecodeResult::Picture : DecodeResult::EndOfFile;
}

bool CFramePlayer::BeforeKnown() const
{
    return HasPicture(m_before) && m_beforeKnown;
}

const AVFrame* CFramePlayer::PictureBefore() const
{
    if (HasPicture(m_before))
        return m_before;
    return m_fromStart && HasPicture(m_opening) ? m_opening : nullptr;
}

bool CFramePlayer::TooManyFailures()
{
    if (++m_failuresInARow < kMaxFailuresInARow)
        return false;
    m_endOfFile = true;
    return true;
}

bool CFramePlayer::PictureIsScalable(const AVFrame* decoded)
{
    // Every picture is checked on its own: its size and format may differ
    // from the stream's and from the picture before.
    const auto format = static_cast<AVPixelFormat>(decoded->format);
    return decoded->width > 0 && decoded->height > 0 && PictureFits(decoded->width, decoded->height)
        && decoded->data[0] != nullptr && format != AV_PIX_FMT_NONE && sws_isSupportedInput(format) > 0;
}

int64_t CFramePlayer::StepOf(int64_t stamp) const
{
    const SPlayerState& s = *m_state;
    const double timeBase = av_q2d(s.videoStream->time_base);
    if (stamp == AV_NOPTS_VALUE || !(s.frameRate > 0) || !(timeBase > 0))
        return CStepPlacer::kNoStamp;
    const int64_t start = s.videoStream->start_time != AV_NOPTS_VALUE ? s.videoStream->start_time : 0;
    // In floating point: a hostile stamp minus the start may not fit. Stamps
    // before the start keep their order (they may tell an outlier from its
    // neighbours); the bound keeps the placer's sums in range.
    const double step = (double(stamp) - double(start)) * timeBase * s.frameRate;
    if (std::isnan(step))
        return CStepPlacer::kNoStamp;
    const double limit = double(std::min(s.totalFrames, kMaxStampStep));
    return std::llround(std::clamp(step, -limit, limit));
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
            record.pixels.reset(new (std::nothrow) uint8_t[size]);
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
