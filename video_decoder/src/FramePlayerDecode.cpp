// CFramePlayer's decoding thread: woken by the auto-reset event, it decodes
// and converts one picture per wake-up while fewer than two that a step may
// still show wait in the queue (after an open, one until the caller first
// steps, seeks or shows a frame), and carries out seek requests.
//
// Picture k of a clip is the k-th picture the decoder gives when the clip is
// decoded from its start (see ClipIndex.h): stepping numbers the pictures as
// they come out of the decoder. A seek decodes from the last key whose own
// picture is at or before its target, dropping what comes before that
// picture, and numbers on from it; where decoding on from the pictures
// already decoded reaches the target sooner, it does that instead. Each
// packet is stamped with its number in the run, which the decoder hands on
// to the picture decoded from it: that is how the key's own picture is told.
//
// While the thread runs it alone uses the FFmpeg contexts (Close stops it
// before freeing them), so it holds the state lock only for the short checks
// of the seek request and for queueing; decoding itself does not block the
// caller's Forward and counting.
#include "DecoderFeed.h"
#include "FramePlayer.h"
#include "MmxState.h"
#include "PictureBuffers.h"
#include "PlayerTestSettings.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <process.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <utility>

namespace {
constexpr auto kThreadLockWait = std::chrono::milliseconds(50);
// A run's key whose own picture has not come after this many other
// pictures gave none (a damaged packet): the run goes back a key.
constexpr int kMaxBeforeKey = 32;
// Runs that go back a key at most, before decoding from the clip's start.
constexpr int kMaxFallBacks = 8;
// Turns in a row in which the decoder neither gives a picture nor takes a
// packet: a decoder that is stuck, whose input ends there.
constexpr int kMaxStalls = 64;
// A seek's scan of the clip that takes longer than this no longer holds up
// the caller: its picture comes when the scan and the decode are done.
constexpr auto kLongScan = std::chrono::milliseconds(1000);
// Pictures a second, for how far behind a decoder may fall before it skips
// ahead to a key: the stream's rate, unless it says none or no sound one.
constexpr double kMostPicturesASecond = 1000;
constexpr int64_t kPicturesASecondUnknown = 25;

bool HasPicture(const AVFrame* frame)
{
    return frame->data[0] != nullptr;
}
} // namespace

unsigned __stdcall CFramePlayer::ThreadEntry(void* argument)
{
    std::unique_ptr<SThreadStart> start(static_cast<SThreadStart*>(argument));
    std::shared_ptr<CFramePlayer> player = std::move(start->player);
    const HANDLE stopped = start->stopped;
    start.reset();
    int starting = kStarting;
    const HMODULE kept
        = player->m_threadStart.compare_exchange_strong(starting, kStarted) ? nullptr : player->m_threadLibrary;
    player->m_threadStarted.Notify();
    // Nothing may leave the thread (it would end the host program): a
    // decode that fails this way (memory the pictures of a huge clip cannot
    // get) ends the pictures of this player only.
    try {
        player->ThreadMain();
    } catch (...) {
        player->MarkStopped(false);
    }
    const HMODULE handed
        = player->m_threadEnd.exchange(kThreadEnded) == kHandedOver ? player->m_handedLibrary : nullptr;
    // A close that gave up waiting has left the player to this reference:
    // it is freed here then, the library still held.
    player.reset();
    if (const int delay = EndDelayMs(); delay > 0)
        Sleep(DWORD(delay));
    if (const HMODULE library = handed != nullptr ? handed : kept) {
        // Holding the library: the stop is handed over, and the thread
        // leaves through the system's code, which lets the library go.
        SetEvent(stopped);
        CloseHandle(stopped);
        if (kept != nullptr && handed != nullptr)
            FreeLibrary(kept); // the other reference keeps the library
        FreeLibraryAndExitThread(library, 0);
    }
    // Without a reference of its own, the library may go as soon as the
    // stop is handed over (the library's end waits for nothing more): the
    // hand-over is the system's call that also parks the thread in the
    // system's wait, for good, so that no code of the library runs after
    // it. Whoever took the stop ends the thread from there (see
    // EndParkedThread).
    SignalObjectAndWait(stopped, GetCurrentThread(), INFINITE, TRUE);
    // Only a wait that could not be made comes back here, into code that an
    // unload may have taken away meanwhile. The tests' build stops on it at
    // once, on any close, rather than on the odd unload that is quicker
    // than the thread.
#ifdef LEDSUITE_TEST_SETTINGS
    __builtin_trap();
#endif
    ExitThread(0);
}

void CFramePlayer::MarkStopped(bool signal)
{
    m_running = false;
    m_stopped = true;
    if (signal && m_stoppedEvent != nullptr)
        SetEvent(m_stoppedEvent);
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
            std::unique_lock<CTimedLock> lock(s.stateLock, kThreadLockWait);
            if (!lock.owns_lock()) {
                // The caller holds the state for long; try again shortly.
                m_wakeEvent.Set();
                continue;
            }
            if (s.formatContext == nullptr)
                break;
            if (s.seekPending) {
                const int64_t target = s.seekTarget;
                const std::optional<SPacketMark> guess = std::exchange(s.seekGuess, std::nullopt);
                // Set before the seek is taken: a caller waiting for its
                // picture goes on scanning meanwhile.
                m_guessing = guess.has_value();
                s.seekPending = false;
                m_seekAsked = false;
                seeked = true;
                if (LeadsWith(target)) {
                    // Its picture came meanwhile (see QueuePicture): the run
                    // goes on from it.
                    m_guessing = false;
                    m_seeking = false;
                    av_frame_unref(m_before);
                } else {
                    ClearQueue();
                    lock.unlock();
                    SeekDecoder(target, guess);
                }
            }
        }
        const size_t ahead = m_callerMoved ? 2 : 1;
        if (seeked || queued < ahead) {
            if (!seeked)
                SkipToKeyIfLate();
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
    s.scaler.Free();
    {
        // Callers waiting for a picture stop waiting: no more will come.
        std::lock_guard<CTimedLock> lock(m_state->queueLock);
        m_inputDone = true;
        NoticeIfReady();
    }
    m_state->queueChanged.Notify();
    MarkStopped(false);
}

bool CFramePlayer::LeadsWith(int64_t target)
{
    std::lock_guard<CTimedLock> lock(m_state->queueLock);
    const std::deque<CFrameRecord>& queue = m_state->queue;
    return !m_awaitingKey && !queue.empty() && queue.front().slot == target && queue.back().slot + 1 == m_nextSlot;
}

void CFramePlayer::SeekDecoder(int64_t target, const std::optional<SPacketMark>& guessAt)
{
    m_seeking = true;
    m_seekTarget = target;
    m_fallBacks = 0;
    m_servedThrough = -1;
    av_frame_unref(m_before);
    // Decoded while the scan goes on (the caller's, waiting), and queued
    // once the scan has made sure of it.
    const std::unique_ptr<AVFrame, void (*)(AVFrame*)> guess(
        guessAt ? av_frame_alloc() : nullptr, [](AVFrame* frame) { av_frame_free(&frame); });
    SPacketMark guessed;
    const bool haveGuess = guess && DecodeGuess(*guessAt, guessed, guess.get());
    m_guessing = false;
    // Indexed as far as the target here, not on the caller's thread. A stop
    // or a newer seek ends the scan; the next wake-up takes the newer seek.
    const std::shared_ptr<CClipScan>& clip = m_state->clip;
    const auto started = std::chrono::steady_clock::now();
    const bool covered = clip->Cover(target, [this, started] {
        if (!m_running || m_seekAsked)
            return true;
        if (!m_longScan && std::chrono::steady_clock::now() - started > kLongScan) {
            // The caller waiting for the seek's picture goes on meanwhile.
            {
                std::lock_guard<CTimedLock> lock(m_state->queueLock);
                m_longScan = true;
            }
            m_state->queueChanged.Notify();
        }
        return false;
    });
    m_longScan = false;
    m_keepBefore = !covered;
    if (haveGuess && covered && !m_seekAsked)
        QueueGuess(target, guessed, guess.get());
    if (!covered) {
        const int64_t total = clip->KnownTotal();
        if (total < 0 || target < total)
            return;
        // Past the end: the last picture, at the seek's own step. Steps
        // the caller counted meanwhile count from the clip's length on.
        const int64_t asked = target;
        target = std::max<int64_t>(total - 1, 0);
        m_seekTarget = target;
        std::lock_guard<CTimedLock> lock(m_state->stateLock);
        SPlayerState& s = *m_state;
        if (!s.seekPending) {
            s.frameCounter = s.frameCounter == asked ? target : std::min(s.frameCounter, total);
            m_wanted = s.frameCounter;
        }
    }
    // Ahead of the run: decoding on, or from a key nearer the target. A run
    // from a key with a recovery point gives nothing before that point: a
    // target before it (the run started for a later one) wants a key of
    // its own.
    const bool runGives = !m_runFromKey || target >= m_runKey.FirstRight();
    if (!m_inputMoved && !m_endOfFile && !m_draining && !m_awaitingKey && m_nextSlot <= target && runGives) {
        RunFromKeyIfAhead(target);
        return;
    }
    SKeyPicture key;
    const bool haveKey = m_state->clip->KeyFor(target, INT64_MAX, key);
    // A seek again to a place the run still on its way to its key serves
    // (a caller seeks again while the picture has not come): it goes on.
    const bool sameRun = !m_inputMoved && m_awaitingKey && !m_endOfFile && !m_draining && haveKey && m_runFromKey
        && key.picture == m_runKey.picture;
    if (sameRun)
        return;
    // A run from that key would meet a picture only the decode from the
    // start gives (see Place) on its way: from the start at once.
    const bool keyServes = haveKey && (key.picture > m_fromStartThrough || target < m_fromStartThrough);
    StartRun(keyServes ? &key : nullptr);
}

void CFramePlayer::SkipToKeyIfLate()
{
    if (m_seeking || m_awaitingKey || m_endOfFile || m_draining || m_positionWanted)
        return;
    const int64_t wanted = m_wanted;
    if (wanted <= m_nextSlot)
        return;
    // Further behind than a second, the clip is scanned for its keys as far
    // as a second past the caller's step, so that the next key is known when
    // the caller passes it (a newer seek or a stop ends the scan); nearer,
    // the keys found so far serve.
    const std::shared_ptr<CClipScan>& clip = m_state->clip;
    const double rate = m_state->frameRate;
    const int64_t second = rate >= 1 && rate <= kMostPicturesASecond ? std::llround(rate) : kPicturesASecondUnknown;
    if (wanted - m_nextSlot > second)
        clip->Cover(wanted + second, [this] { return !m_running || m_seekAsked; });
    RunFromKeyIfAhead(wanted);
}

void CFramePlayer::RunFromKeyIfAhead(int64_t picture)
{
    // Decoding on from the run's next picture reaches it as soon, unless the
    // key lies ahead of that. A key with a recovery point counts from its
    // own picture: the run decodes the pictures up to that point too.
    SKeyPicture key;
    if (m_state->clip->KeyFor(picture, INT64_MAX, key) && key.picture > m_nextSlot && key.picture > m_fromStartThrough)
        StartRun(&key);
}

void CFramePlayer::RenewDecoder(bool fromKey)
{
    SPlayerState& s = *m_state;
    AVCodecContext* fresh = avcodec_alloc_context3(s.decoder);
    if (fresh == nullptr || avcodec_parameters_to_context(fresh, s.streamCodecParameters) < 0) {
        avcodec_free_context(&fresh);
        avcodec_flush_buffers(s.codecContext);
        return;
    }
    fresh->pkt_timebase = s.videoStream->time_base;
    fresh->thread_count = 1;
    // From a key every picture after the key's own is one the decode from
    // the start shows; an H.264 decoder started at a key that is no IDR
    // frame would keep some back as not yet sound (the last picture of a
    // short last group, when the input ends).
    if (fromKey)
        fresh->flags2 |= AV_CODEC_FLAG2_SHOW_ALL;
    if (avcodec_open2(fresh, s.decoder, nullptr) < 0) {
        avcodec_free_context(&fresh);
        avcodec_flush_buffers(s.codecContext);
        return;
    }
    AVCodecContext* old = nullptr;
    {
        // Callers read the picture's size from it under the state lock.
        std::lock_guard<CTimedLock> lock(s.stateLock);
        old = s.codecContext;
        s.codecContext = fresh;
    }
    avcodec_free_context(&old);
}

void CFramePlayer::StartRun(const SKeyPicture* key)
{
    // A run from the clip's first picture is the decode from the start. A
    // decoder started there as at a key (showing every picture, given the
    // key's parameter sets first) may give a damaged clip's pictures
    // otherwise than the start does.
    if (key != nullptr && key->picture == 0)
        key = nullptr;
    // A decoder of its own for each run: from the start it decodes as a
    // fresh open does.
    RenewDecoder(key != nullptr);
    // From a key, the parameter sets a decode from the start has read by
    // then.
    if (key != nullptr)
        GiveSets(m_state->codecContext, key->sets);
    av_packet_unref(m_held);
    m_holding = false;
    m_inputMoved = false;
    m_runFromKey = key != nullptr;
    if (key != nullptr)
        m_runKey = *key;
    m_runExact = key == nullptr || key->exact;
    m_awaitingKey = key != nullptr;
    m_droppedBeforeKey = 0;
    m_madeUp.Begin(key != nullptr && m_state->streamCodecParameters->codec_id == AV_CODEC_ID_H264);
    m_leading.Begin(key != nullptr && m_state->streamCodecParameters->codec_id == AV_CODEC_ID_MPEG4);
    m_positionWanted = true;
    m_nextStamp = 0;
    m_nextSlot = 0;
    m_endOfFile = false;
    m_draining = false;
    m_readToEnd = false;
    m_stalls = 0;
    m_refused = false;
}

bool CFramePlayer::FallBack()
{
    if (!m_runFromKey)
        return false;
    SKeyPicture key;
    const bool earlier
        = ++m_fallBacks <= kMaxFallBacks && m_state->clip->KeyFor(m_runKey.picture - 1, m_runKey.picture, key);
    StartRun(earlier ? &key : nullptr);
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
            std::unique_lock<CTimedLock> lock(s.stateLock, kThreadLockWait);
            if (!lock.owns_lock() || s.formatContext == nullptr || s.seekPending)
                return DecodeResult::Nothing;
        }
        if (m_inputMoved) {
            // A seek's guess read elsewhere, and the seek gave way to a
            // newer one before it put the run at its key: the run goes
            // again from its own.
            const SKeyPicture key = m_runKey;
            StartRun(m_runFromKey ? &key : nullptr);
        }
        if (m_positionWanted) {
            m_positionWanted = false;
            if (!PositionInput()) {
                // Nothing more can be read: what the decoder holds is all.
                m_draining = true;
                avcodec_send_packet(s.codecContext, nullptr);
            }
        }

        const int received
            = m_refused && !m_draining ? AVERROR(EAGAIN) : avcodec_receive_frame(s.codecContext, decoded);
        HandBackMmxRegisters();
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
        // The decoder wants input: feed it.
        if (!NextPacket(packet)) {
            // End of the input, or a truncated or broken rest: drain the
            // pictures the decoder still holds.
            m_draining = true;
            m_readToEnd = true;
            avcodec_send_packet(s.codecContext, nullptr);
            continue;
        }
        DelayForTests();
        int sent = 0;
        m_refused = !FeedDecoder(s.codecContext, packet, &sent);
        HandBackMmxRegisters();
        if (sent != AVERROR(EAGAIN))
            m_stalls = 0;
        av_packet_unref(packet);
    }
}

void CFramePlayer::DelayForTests()
{
    const int delay = DecodeDelayMs();
    if (delay <= 0)
        return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
    // A setting cleared meanwhile ends it too.
    while (m_running && !m_seekAsked && std::chrono::steady_clock::now() < until && DecodeDelayMs() > 0)
        Sleep(2);
}

bool CFramePlayer::Place(AVFrame* picture)
{
    if (m_awaitingKey) {
        if (picture->pts != 0) {
            // Shown before the key's own picture: a leading picture of its
            // group, left to the run from the key before.
            av_frame_unref(picture);
            if (++m_droppedBeforeKey > kMaxBeforeKey)
                FallBack();
            return false;
        }
        if (picture->decode_error_flags != 0 && FallBack()) {
            // The decoder concealed damage in the key's own picture: a
            // fresh decoder fills it otherwise than the decode from the
            // start, which had the pictures before it, and so may every
            // picture that refers to it. From the key before.
            av_frame_unref(picture);
            return false;
        }
        m_awaitingKey = false;
        m_nextSlot = m_runKey.picture;
    }
    if (m_madeUp.MadeUp(picture->pts)) {
        av_frame_unref(picture);
        return false;
    }
    if (m_runFromKey && picture->decode_error_flags != 0
        && m_state->streamCodecParameters->codec_id == AV_CODEC_ID_MPEG4) {
        // FFmpeg's MPEG-4 part 2 decoder learns from every picture since the
        // start whether the encoder pads its packets, and past damage that
        // decides what it conceals: a fresh decoder from a key may fill a
        // damaged picture otherwise than the decode from the start. From
        // the start, then; the pictures before this one came right.
        av_frame_unref(picture);
        m_servedThrough = std::max(m_servedThrough, m_nextSlot - 1);
        m_fromStartThrough = std::max(m_fromStartThrough, m_nextSlot);
        StartRun(nullptr);
        return false;
    }
    const int64_t slot = m_nextSlot++;
    if (slot <= m_servedThrough) {
        // Queued already, from the seek's guess or the run before.
        av_frame_unref(picture);
        return false;
    }
    if (m_runFromKey && slot < m_runKey.FirstRight()) {
        // Before the key's recovery point: not yet the picture a decode
        // from the start gives.
        av_frame_unref(picture);
        return false;
    }
    if (m_seeking && slot < m_seekTarget) {
        // Kept where the target may lie past the end, whose picture is then
        // the last one. Else let go at once: a decoder that hands out its
        // picture buffers again gives the next picture in the same one, and
        // a picture its packet fills only in part (a damaged one) shows
        // there what the one before left, as in the decode from the start.
        av_frame_unref(m_before);
        if (m_keepBefore)
            av_frame_move_ref(m_before, picture);
        else
            av_frame_unref(picture);
        return false;
    }
    m_seeking = false;
    av_frame_unref(m_before);
    // Queued also when its step has passed: until a newer one comes, it is
    // the picture the caller's steps show.
    const bool queued = QueuePicture(picture, slot);
    av_frame_unref(picture);
    return queued;
}

std::optional<CFramePlayer::DecodeResult> CFramePlayer::FinishInput()
{
    // The run's key gave no picture: from the key before.
    if (m_awaitingKey && FallBack())
        return std::nullopt;
    if (m_runExact && !m_awaitingKey && m_readToEnd)
        m_state->clip->LearnTotal(m_nextSlot);
    if (!m_seeking)
        return DecodeResult::EndOfFile;
    // A target past the last picture (the length was counted from the
    // packets): the last picture.
    m_seeking = false;
    bool queued = false;
    if (HasPicture(m_before)) {
        queued = QueuePicture(m_before, m_seekTarget);
        av_frame_unref(m_before);
    }
    return queued ? DecodeResult::Picture : DecodeResult::EndOfFile;
}

bool CFramePlayer::PictureIsScalable(const AVFrame* decoded)
{
    // Every picture is checked on its own: its size and format may differ
    // from the stream's and from the picture before. A picture past the
    // size limit (a damaged header's size) is shown all the same, scaled to
    // the clip's size as FFmpeg's own command shows it: the decoder already
    // holds it, and the queue keeps only the clip's size.
    const auto format = static_cast<AVPixelFormat>(decoded->format);
    return decoded->width > 0 && decoded->height > 0 && decoded->data[0] != nullptr && format != AV_PIX_FMT_NONE
        && sws_isSupportedInput(format) > 0;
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

    const int lineSize = ScaledRowPixels(width) * 4;
    const size_t size = size_t(lineSize) * size_t(height);
    if (record.size != size) {
        CFrameRecord spare;
        {
            std::lock_guard<CTimedLock> lock(s.queueLock);
            if (!s.spareRecords.empty()) {
                spare = std::move(s.spareRecords.back());
                s.spareRecords.pop_back();
            }
        }
        if (spare.size == size)
            record.pixels = std::move(spare.pixels);
        else
            record.pixels = TakePictureBuffer(size);
        if (!record.pixels)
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

bool CFramePlayer::QueuePicture(const AVFrame* decoded, int64_t slot)
{
    SPlayerState& s = *m_state;
    {
        // A seek asked for meanwhile drops the picture (see below): not
        // converted for nothing.
        std::lock_guard<CTimedLock> stateLock(s.stateLock);
        if (s.seekPending && s.seekTarget != slot)
            return false;
    }
    CFrameRecord record;
    // Converted here, outside every lock: the caller's step only stretches.
    if (!ScaleInto(decoded, record))
        return false;
    record.slot = slot;
    {
        // Queued under the state lock: a seek request made meanwhile has
        // emptied the queue, and this picture belongs to the old position,
        // unless it is the very picture the seek asks for (a caller that
        // seeks again to the place the run was on its way to): the seek
        // finds it queued.
        std::unique_lock<CTimedLock> stateLock(s.stateLock);
        if (s.seekPending && s.seekTarget != slot) {
            std::lock_guard<CTimedLock> lock(s.queueLock);
            KeepSpare(record);
            return false;
        }
        std::lock_guard<CTimedLock> lock(s.queueLock);
        s.queue.push_back(std::move(record));
        DropPassed();
        NoticeIfReady();
    }
    s.queueChanged.Notify();
    return true;
}
