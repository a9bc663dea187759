// CFramePlayer: opening and closing a video, the caller-side operations
// (forward, seek) and the getters. Decoding is in FramePlayerDecode.cpp,
// drawing in FramePlayerDraw.cpp.
#include "FramePlayer.h"
#include "ClipCache.h"
#include "MmxState.h"
#include "PathText.h"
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
#include <cwchar>

std::atomic<bool> CFramePlayer::s_loaderLockHeld { false };

namespace {

// How long callers wait for a decoded picture: right after an open 6 x 1 ms,
// in Forward and SeekTo 12 x 1 ms. A step whose picture has not come by
// then counts all the same and shows the newest picture decoded before its
// own (a late one, or the one drawn before): a clip that decodes slower than
// it plays skips pictures instead of holding up the caller.
constexpr int kOpenWaitMs = 6;
constexpr int kPictureWaitMs = 12;
// The longest wait a caller of ForwardWaiting may ask for.
constexpr int kMaxCallerWaitMs = 60000;
// A new decoding thread reaches its entry within a few milliseconds; only a
// caller that holds the loader lock itself (an open from a library's entry
// point) keeps it out for longer.
constexpr int kThreadStartWaitMs = 5000;
// How long a close waits for the decoding thread to stop. It looks at its
// stop mark at each packet and each turn of a scan, so it stops within
// milliseconds unless a single read or decode hangs; the close then leaves
// the thread to end and free the player on its own.
constexpr auto kStopWait = std::chrono::milliseconds(250);
// A thread that has let go of the player has only its exit left.
constexpr DWORD kExitWaitMs = 2000;
// How long the callers' calls wait for a lock of the player, which the
// decoding thread holds only for short checks and hand-overs: a wait this
// long means something is stuck, and the call answers as for a closed video.
constexpr auto kCallerLockWait = std::chrono::milliseconds(1000);
// Packets of the video stream an open reads for the clip's first picture (a
// turn of the clip's scan more, see ClipScan.cpp): a clip whose first
// thousands of packets give none is refused.
constexpr int64_t kMaxPacketsBeforePicture = 4096;

// Whether a video stream known so far claims a picture too large. A file
// may claim any size in a few bytes of header, and the stream probe would
// decode pictures of that size before a single frame could be shown.
bool ClaimsTooLargePicture(const AVFormatContext* format)
{
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* p = format->streams[i]->codecpar;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && !CFramePlayer::PictureFits(p->width, p->height))
            return true;
    }
    return false;
}

double RateOf(const AVStream* stream)
{
    if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0)
        return av_q2d(stream->avg_frame_rate);
    // Some containers give no average rate; the base rate is the next best.
    if (stream->r_frame_rate.num > 0 && stream->r_frame_rate.den > 0)
        return av_q2d(stream->r_frame_rate);
    return 0;
}

} // namespace

bool CFramePlayer::PictureFits(int width, int height)
{
    return PictureWithinLimits(width, height);
}

std::shared_ptr<CFramePlayer> CFramePlayer::Create()
{
    auto player = std::make_shared<CFramePlayer>();
    player->m_self = player;
    return player;
}

CFramePlayer::CFramePlayer()
    : m_state(std::make_unique<SPlayerState>())
    , m_stoppedEvent(CreateEventW(nullptr, TRUE, TRUE, nullptr))
{
    m_state->outputPixelFormat = AV_PIX_FMT_BGRA;
    // The library speaks through its return values; FFmpeg's own log would
    // go to the host program's standard error.
    av_log_set_level(AV_LOG_QUIET);
}

CFramePlayer::~CFramePlayer()
{
    Close();
    {
        std::lock_guard<std::mutex> lock(m_playerLock);
        ReleaseDrawing();
    }
    if (m_stoppedEvent != nullptr)
        CloseHandle(m_stoppedEvent);
}

int CFramePlayer::Open(
    const wchar_t* path, HDC targetDC, const RECT& targetRect, int cropLeft, int cropTop, int cropRight, int cropBottom)
{
    m_path = WideToUtf8(path);
    if (targetRect.right - targetRect.left <= 0 || targetRect.bottom - targetRect.top <= 0)
        return 0;
    m_targetRect = targetRect;
    m_cropLeft = cropLeft;
    m_cropTop = cropTop;
    m_cropRight = cropRight;
    m_cropBottom = cropBottom;
    Close();
    if (m_state->thread != nullptr)
        return 0; // the thread of the file before has not stopped

    bool opened = false;
    {
        std::lock_guard<CTimedLock> lock(m_state->stateLock);
        opened = OpenFile(path);
    }
    if (!opened)
        return 0;

    m_targetDC = targetDC;
    PrepareDrawing();
    m_callerMoved = false;
    StartThread();
    m_wakeEvent.Set();
    WaitForQueued(kOpenWaitMs);
    return 1;
}

// Runs under the state lock. On failure everything opened so far is released.
// Nothing is read here beyond what FFmpeg's own open reads: the clip's
// pictures are counted and indexed when a seek or the length asks.
bool CFramePlayer::OpenFile(const wchar_t* path)
{
    SPlayerState& s = *m_state;
    if (m_path.empty())
        return false;
    m_pictureTooLarge = false;
    if (avformat_open_input(&s.formatContext, m_path.c_str(), nullptr, nullptr) != 0) {
        s.formatContext = nullptr;
        return false;
    }
    auto fail = [&s] {
        s.scaler.Free();
        avcodec_free_context(&s.codecContext);
        avformat_close_input(&s.formatContext);
        s.videoStreamIndex = -1;
        s.videoStream = nullptr;
        s.streamCodecParameters = nullptr;
        s.decoder = nullptr;
        s.clip.reset();
        return false;
    };
    // The headers' sizes are checked before the stream probe decodes.
    if (ClaimsTooLargePicture(s.formatContext)) {
        m_pictureTooLarge = true;
        return fail();
    }
    const bool probed = avformat_find_stream_info(s.formatContext, nullptr) >= 0;
    HandBackMmxRegisters(); // the probe decodes pictures
    if (!probed || s.formatContext->nb_streams == 0)
        return fail();
    if (ClaimsTooLargePicture(s.formatContext)) {
        m_pictureTooLarge = true;
        return fail();
    }

    // The last video stream is the one played.
    for (unsigned i = 0; i < s.formatContext->nb_streams; ++i) {
        if (s.formatContext->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            s.videoStreamIndex = static_cast<int>(i);
    }
    if (s.videoStreamIndex < 0)
        return fail();
    s.videoStream = s.formatContext->streams[s.videoStreamIndex];
    s.streamCodecParameters = s.videoStream->codecpar;

    s.decoder = avcodec_find_decoder(s.streamCodecParameters->codec_id);
    if (s.decoder == nullptr)
        return fail();
    s.codecContext = avcodec_alloc_context3(s.decoder);
    if (s.codecContext == nullptr || avcodec_parameters_to_context(s.codecContext, s.streamCodecParameters) < 0)
        return fail();
    s.codecContext->pkt_timebase = s.videoStream->time_base;
    // One decoding thread per player already; FFmpeg's own worker threads
    // could not be joined while the library unloads under the loader lock.
    s.codecContext->thread_count = 1;
    if (avcodec_open2(s.codecContext, s.decoder, nullptr) < 0)
        return fail();
    if (s.codecContext->width <= 0 || s.codecContext->height <= 0)
        return fail();
    if (!PictureFits(s.codecContext->width, s.codecContext->height)) {
        m_pictureTooLarge = true;
        return fail();
    }

    // Made here when the stream's pixel format is known, which spares the
    // first picture the wait; the conversion re-makes it for each
    // picture's own size and format, as a damaged file can change both after
    // the open. An unknown format must not reach the scaler: FFmpeg's scaler
    // ends the whole process on a format it has no description of.
    if (s.codecContext->pix_fmt != AV_PIX_FMT_NONE && sws_isSupportedInput(s.codecContext->pix_fmt) > 0) {
        s.scaler.For(s.codecContext->pix_fmt, s.codecContext->width, s.codecContext->height, s.codecContext->width,
            s.codecContext->height, s.outputPixelFormat);
    }

    s.clip = ClipScanOf(path, m_path, s.videoStreamIndex, s.streamCodecParameters->codec_id);
    // A clip that gives no picture fails the open: it is read as far as its
    // first picture (once per clip in the process), on the caller's thread,
    // so only so far: a file of packets the decoder refuses would otherwise
    // be read whole first (minutes for millions of them).
    const CClipScan& scan = *s.clip;
    if (!s.clip->Cover(0, [&scan] { return scan.PacketsRead() > kMaxPacketsBeforePicture; })) {
        s.clip->Rest(); // a kept clip holds no file open
        return fail();
    }
    s.open = true;
    s.pictureWidth = s.codecContext->width;
    s.pictureHeight = s.codecContext->height;
    s.frameRate = RateOf(s.videoStream);
    s.frameCounter = 0;
    m_wanted = 0;
    return true;
}

std::shared_ptr<CClipScan> CFramePlayer::Clip()
{
    const std::unique_lock<CTimedLock> lock(m_state->stateLock, kCallerLockWait);
    return lock.owns_lock() && m_state->open && m_state->formatContext ? m_state->clip : nullptr;
}

void CFramePlayer::StartThread()
{
    m_running = true;
    m_stopped = false;
    m_endOfFile = false;
    m_inputDone = false;
    m_draining = false;
    m_readToEnd = false;
    m_stalls = 0;
    m_refused = false;
    m_seeking = false;
    m_holding = false;
    m_runFromKey = false;
    m_runExact = true;
    m_awaitingKey = false;
    m_fallBacks = 0;
    m_fromStartThrough = -1;
    // The input is at the clip's start, as the open left it.
    m_positionWanted = false;
    m_nextStamp = 0;
    m_nextSlot = 0;
    if (m_stoppedEvent == nullptr) {
        MarkStopped(true);
        return;
    }
    ResetEvent(m_stoppedEvent);
    auto start = std::make_unique<SThreadStart>();
    start->player = m_self.lock();
    if (!start->player
        || !DuplicateHandle(GetCurrentProcess(), m_stoppedEvent, GetCurrentProcess(), &start->stopped, 0, FALSE,
            DUPLICATE_SAME_ACCESS)) {
        MarkStopped(true);
        return;
    }
    m_holdReadMs = HoldReadMs();
    // Taken here, never in the library's entry point.
    m_threadLibrary = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
            reinterpret_cast<LPCWSTR>(&CFramePlayer::ThreadEntry), &m_threadLibrary)) {
        CloseHandle(start->stopped);
        MarkStopped(true);
        return;
    }
    m_threadStart = kStarting;
    m_threadEnd = kThreadRunning;
    m_handedLibrary = nullptr;
    unsigned id = 0;
    m_state->thread
        = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &CFramePlayer::ThreadEntry, start.get(), 0, &id));
    if (m_state->thread == nullptr) {
        m_threadStart = kStarted;
        m_threadEnd = kThreadEnded;
        FreeLibrary(m_threadLibrary); // the caller's own reference keeps the library
        m_threadLibrary = nullptr;
        CloseHandle(start->stopped);
        MarkStopped(true);
        return;
    }
    m_threadStopped = start->stopped;
    start.release(); // the thread's own now
    m_threadId = id;
    AwaitThreadStart();
}

void CFramePlayer::AwaitThreadStart()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kThreadStartWaitMs);
    for (;;) {
        const uint64_t seen = m_threadStarted.Count();
        if (m_threadStart != kStarting || std::chrono::steady_clock::now() >= deadline)
            break;
        m_threadStarted.WaitPast(seen, deadline);
    }
    int starting = kStarting;
    if (m_threadStart.compare_exchange_strong(starting, kKeepsLibrary))
        return; // the thread gives the reference back as it ends
    FreeLibrary(m_threadLibrary);
    m_threadLibrary = nullptr;
}

bool CFramePlayer::StopThread(std::chrono::steady_clock::time_point deadline)
{
    const HANDLE thread = m_state->thread;
    if (thread == nullptr)
        return true;
    const int end = m_threadEnd;
    if (end == kHandedOver || end == kThreadAbandoned)
        return false;
    if (m_threadId == GetCurrentThreadId()) {
        // Freed by its own thread, which has left its loop for good.
        CloseHandle(thread);
        m_state->thread = nullptr;
        return true;
    }
    // The thread's stopped event is the one hand-over: once it is set the
    // thread touches nothing of the player. A thread ended without setting
    // it (its process is ending) ends the wait too.
    const HANDLE ends[2] = { m_stoppedEvent, thread };
    for (;;) {
        m_running = false;
        m_wakeEvent.Set();
        if (WaitForMultipleObjects(2, ends, FALSE, 1) != WAIT_TIMEOUT)
            break;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
    }
    m_stopped = true;
    EndParkedThread(thread);
    // Only its exit is left. Under the loader lock a thread that has left
    // cannot end (it needs that lock), so it is not waited for. The copy of
    // the stopped event it parked on is closed only once it has ended: the
    // system may set it again while the thread leaves its wait, and a wait
    // on a closed handle would return into the library's code, gone by then
    // at an unload (one handle is left to the process then).
    const bool ended = !s_loaderLockHeld && WaitForSingleObject(thread, kExitWaitMs) == WAIT_OBJECT_0;
    if (ended && m_threadStopped != nullptr)
        CloseHandle(m_threadStopped);
    m_threadStopped = nullptr;
    CloseHandle(thread);
    m_state->thread = nullptr;
    return true;
}

void CFramePlayer::EndParkedThread(HANDLE thread)
{
    // A thread that keeps a reference to the library ends on its own, and
    // closes its copy of the stopped event itself.
    if (m_threadStart == kKeepsLibrary) {
        m_threadStopped = nullptr;
        return;
    }
    // Parked in the system's wait (see ThreadEntry): it exits from there,
    // straight into the system's ExitThread, and never returns into the
    // library's code. The cast through a function without parameters is
    // the one GCC takes between function types: ExitThread takes the one
    // argument an APC is given.
    QueueUserAPC(reinterpret_cast<PAPCFUNC>(reinterpret_cast<void (*)()>(&ExitThread)), thread, 0);
}

bool CFramePlayer::LeaveToThread()
{
    // The thread runs the library's code until it has ended: it keeps the
    // library loaded until then, and gives the reference back as it exits.
    HMODULE library = nullptr;
    if (!GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&CFramePlayer::ThreadEntry), &library))
        return false;
    m_handedLibrary = library;
    int running = kThreadRunning;
    if (m_threadEnd.compare_exchange_strong(running, kHandedOver))
        return true;
    // It ended meanwhile: the close goes on as for a thread that stopped.
    m_handedLibrary = nullptr;
    FreeLibrary(library);
    return false;
}

void CFramePlayer::Close()
{
    const auto deadline = std::chrono::steady_clock::now() + kStopWait;
    if (!StopThread(deadline)) {
        // Under the loader lock the library's end closes (see
        // CloseAtLibraryEnd); what is left there is the process's.
        if (s_loaderLockHeld || m_threadEnd == kHandedOver || m_threadEnd == kThreadAbandoned)
            return;
        if (m_threadEnd == kThreadRunning && LeaveToThread())
            return;
        // It ended its loop meanwhile (or no library reference could be
        // had): only its exit is left. A thread still running keeps the
        // state it uses.
        if (!StopThread(deadline + std::chrono::milliseconds(kExitWaitMs)))
            return;
    }
    FreeState();
}

void CFramePlayer::CloseAtLibraryEnd(std::chrono::steady_clock::time_point deadline)
{
    if (!StopThread(deadline)) {
        int running = kThreadRunning;
        if (m_threadEnd.compare_exchange_strong(running, kThreadAbandoned)) {
            // The library's code goes with the unload: a thread still inside
            // it then would run code that is no longer there. Ended here,
            // it leaves the player's state to the process's end (it may have
            // been ended inside FFmpeg).
            TerminateThread(m_state->thread, 0);
        }
        return;
    }
    FreeState();
}

void CFramePlayer::FreeState()
{
    if (const std::shared_ptr<CClipScan> clip = Clip())
        clip->Rest();
    DropLastDrawn();
    DropRecent();
    std::lock_guard<CTimedLock> lock(m_state->stateLock);
    SPlayerState& s = *m_state;
    s.scaler.Free();
    ClearQueue();
    {
        // For the next player's pictures (this one's, when it opens again).
        std::lock_guard<CTimedLock> queueLock(s.queueLock);
        for (CFrameRecord& record : s.spareRecords)
            KeepPictureBuffer(std::move(record.pixels), record.size);
        s.spareRecords.clear();
    }
    avformat_close_input(&s.formatContext);
    avcodec_free_context(&s.codecContext);
    s.videoStreamIndex = -1;
    s.videoStream = nullptr;
    s.streamCodecParameters = nullptr;
    s.decoder = nullptr;
    s.open = false;
    s.seekPending = false;
    s.frameCounter = 0;
    m_wanted = 0;
    m_shownStill = 0;
    m_recentAt = 0;
    s.frameRate = 0;
    s.clip.reset();
}

void CFramePlayer::Forward()
{
    Step(PictureWaitMs(kPictureWaitMs), false);
}

void CFramePlayer::ForwardWaiting(int milliseconds)
{
    Step(std::clamp(milliseconds, 0, kMaxCallerWaitMs), true);
}

void CFramePlayer::Abandon()
{
    {
        // Set under the queue lock, where the waits look at it: a wait that
        // has just looked still sees the notice.
        std::lock_guard<CTimedLock> lock(m_state->queueLock);
        m_abandoned = true;
        // Nothing is posted once the close has returned: the notice is only
        // ever sent under this lock.
        m_noticeWindow = nullptr;
    }
    m_state->queueChanged.Notify();
}

void CFramePlayer::Step(int waitMs, bool throughLongScan)
{
    m_callerMoved = true;
    bool more = false;
    {
        std::lock_guard<CTimedLock> lock(m_state->stateLock);
        if (!m_state->open)
            return;
        m_shownStill = 0;
        // A kept picture shown at rest: the steps go on from its frame.
        if (m_recentAt != 0) {
            RequestPosition(m_recentAt);
            m_recentAt = 0;
        }
        // Until the clip's length is known, a picture may come.
        const int64_t total = m_state->clip->KnownTotal();
        more = total < 0 || m_state->frameCounter < total;
        if (more)
            m_wakeEvent.Set();
    }
    {
        // The caller has moved on from the frame it held still at.
        std::lock_guard<CTimedLock> lock(m_state->queueLock);
        m_noticeWindow = nullptr;
    }
    // Past the counted frames no picture is asked for: draw one only when
    // it is already there.
    if (more)
        WaitForPicture(waitMs, throughLongScan);
    else
        WaitForQueued(kPictureWaitMs);
    // Closed on another thread meanwhile: its caller has let go of the DC.
    if (m_abandoned)
        return;
    DrawNext(true, throughLongScan);
}

void CFramePlayer::SeekTo(int frame, bool draw)
{
    const std::shared_ptr<CClipScan> clip = Clip();
    if (!clip)
        return;
    int64_t target = frame < 1 ? 1 : frame;
    // The clip is indexed as far as the target by the decoding thread, which
    // also puts a target past the end on the last picture: a far seek of a
    // long clip never holds up the caller longer than the picture wait.
    const int64_t total = clip->KnownTotal();
    if (total >= 0 && target > total)
        target = total;
    SPacketMark guess;
    const bool guessed = target >= 1 && GuessSeek(target - 1, guess);
    {
        std::lock_guard<CTimedLock> lock(m_state->stateLock);
        SPlayerState& s = *m_state;
        if (!s.open)
            return;
        if (target < 1) {
            // A clip without pictures: nothing to show.
            s.frameCounter = 0;
            m_wanted = 0;
            return;
        }
        m_shownStill = 0;
        m_recentAt = 0;
        RequestPosition(target - 1, guessed ? &guess : nullptr);
    }
    m_callerMoved = true;
    {
        std::lock_guard<CTimedLock> lock(m_state->queueLock);
        m_noticeWindow = nullptr;
    }
    m_wakeEvent.Set();
    // A picture of the target decoded later is drawn by the next Forward
    // when no newer one has come by then; until then the picture drawn
    // before the seek stays.
    WaitForSought(target - 1);
    if (draw && !m_abandoned)
        DrawNext(false);
}

void CFramePlayer::RequestPosition(int64_t target, const SPacketMark* guess)
{
    SPlayerState& s = *m_state;
    bool queued = false;
    {
        // Where the target's picture is queued, the run that decoded it goes
        // on: a caller that seeks again to the place whose picture came just
        // after its wait (as the show editor does until a picture is drawn)
        // would else have it decoded from the key again. While a seek waits
        // for the thread, only that seek's own picture is let in (see
        // QueuePicture), and the thread goes on from it (see LeadsWith).
        // Any other queue is emptied under the state lock: the decoding
        // thread queues only while it holds it, so nothing from before the
        // seek slips in.
        std::lock_guard<CTimedLock> lock(s.queueLock);
        const auto at = std::find_if(
            s.queue.begin(), s.queue.end(), [target](const CFrameRecord& record) { return record.slot == target; });
        queued = at != s.queue.end();
        const auto kept = queued ? at : s.queue.end();
        for (auto record = s.queue.begin(); record != kept; ++record)
            KeepSpare(*record);
        s.queue.erase(s.queue.begin(), kept);
    }
    if (!queued) {
        s.seekPending = true;
        m_seekAsked = true;
        // Until the thread finds that this seek's scan, too, runs long.
        m_longScan = false;
        s.seekTarget = target;
        s.seekGuess = guess != nullptr ? std::optional(*guess) : std::nullopt;
        m_inputDone = false;
    }
    // Counted here, not when the thread takes the seek: the steps the
    // caller counts meanwhile count on from the target.
    s.frameCounter = target;
    m_wanted = target;
}

int CFramePlayer::ShowFrame(int frame, HWND notify, UINT message)
{
    const std::shared_ptr<CClipScan> clip = Clip();
    if (!clip || m_abandoned)
        return 0;
    int64_t target = frame < 1 ? 1 : frame;
    const int64_t total = clip->KnownTotal();
    if (total >= 0 && target > total)
        target = total;
    // The picture on the target, whichever call drew it (a far seek, a
    // step, the play paused), is kept before the player moves on from it.
    KeepLastDrawn();
    if (target >= 1 && ShowRecent(target)) {
        // Shown again from the pictures kept: no decode. The decoder stays
        // where it is until a step or another frame asks for it.
        {
            std::lock_guard<CTimedLock> lock(m_state->stateLock);
            if (!m_state->open)
                return 0;
            const bool there = m_state->frameCounter == target && m_wanted == target;
            m_recentAt = there ? 0 : target;
        }
        std::lock_guard<CTimedLock> lock(m_state->queueLock);
        m_noticeWindow = nullptr;
        return m_abandoned ? 0 : 1;
    }
    SPacketMark guess;
    const bool guessed = target >= 1 && GuessSeek(target - 1, guess);
    bool shown = false;
    {
        std::lock_guard<CTimedLock> lock(m_state->stateLock);
        SPlayerState& s = *m_state;
        if (!s.open || target < 1)
            return 0;
        m_recentAt = 0;
        // Drawn already, and the player still stands there: drawn again.
        shown = m_shownStill == target && s.frameCounter == target;
        // The next step is the frame's: nothing to seek (a step forward
        // costs at most the one picture, often decoded already).
        const bool next = s.frameCounter == target - 1 && m_wanted == target - 1;
        if (!shown && !next) {
            m_shownStill = 0;
            RequestPosition(target - 1, guessed ? &guess : nullptr);
        }
    }
    if (shown) {
        ShowLastDrawn();
        return 1;
    }
    m_callerMoved = true;
    m_wakeEvent.Set();
    WaitForSought(target - 1);
    bool ready = false;
    {
        std::lock_guard<CTimedLock> lock(m_state->queueLock);
        if (DropPassed())
            m_wakeEvent.Set();
        ready = NextStepReady() && !m_abandoned;
        // Told once the picture is there; a call meanwhile replaces the wait.
        // A closed handle posts nothing.
        m_noticeWindow = ready || m_abandoned ? nullptr : notify;
        m_noticeMessage = message;
    }
    if (m_abandoned)
        return 0;
    if (!ready) {
        // Until it comes, the picture on the caller's target stays.
        ShowLastDrawn();
        return 0;
    }
    DrawNext(true);
    KeepLastDrawn();
    std::lock_guard<CTimedLock> lock(m_state->stateLock);
    if (m_state->open && m_state->frameCounter == target)
        m_shownStill = target;
    return 1;
}

bool CFramePlayer::NextStepReady() const
{
    return HoldsPictureFromNextStep() || m_inputDone || m_stopped;
}

void CFramePlayer::NoticeIfReady()
{
    if (m_noticeWindow == nullptr || m_abandoned || !NextStepReady())
        return;
    PostMessageW(m_noticeWindow, m_noticeMessage, 0, 0);
    m_noticeWindow = nullptr;
}

void CFramePlayer::ClearQueue()
{
    std::lock_guard<CTimedLock> lock(m_state->queueLock);
    for (auto& record : m_state->queue)
        KeepSpare(record);
    m_state->queue.clear();
}

void CFramePlayer::KeepSpare(CFrameRecord& record)
{
    if (record.pixels && m_state->spareRecords.size() < kSpareRecords)
        m_state->spareRecords.push_back(std::move(record));
}

size_t CFramePlayer::CountQueue()
{
    std::lock_guard<CTimedLock> lock(m_state->queueLock);
    DropPassed();
    return m_state->queue.size();
}

template <class Ready> bool CFramePlayer::WaitOnQueue(int milliseconds, Ready ready)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        uint64_t seen = 0;
        {
            std::lock_guard<CTimedLock> lock(m_state->queueLock);
            if (ready())
                return true;
            seen = m_state->queueChanged.Count();
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        m_state->queueChanged.WaitPast(seen, deadline);
    }
}

bool CFramePlayer::WaitForQueued(int milliseconds)
{
    return WaitOnQueue(milliseconds, [this] { return !m_state->queue.empty() || m_abandoned; });
}

bool CFramePlayer::WaitForPicture(int milliseconds, bool throughLongScan)
{
    // While a seek's scan runs long, no picture comes soon: no wait, unless
    // the caller wants the picture itself. A picture whose step has passed
    // is shown when the step's own does not come in time, but not waited
    // for.
    return WaitOnQueue(milliseconds, [this, throughLongScan] {
        if (DropPassed())
            m_wakeEvent.Set();
        return NextStepReady() || m_abandoned || (m_longScan && !throughLongScan);
    });
}

void CFramePlayer::WaitForSought(int64_t slot)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(PictureWaitMs(kPictureWaitMs));
    // No picture of the target comes before the clip is scanned as far,
    // which the decoding thread starts on only once the picture it is
    // decoding (or guessing, see DecodeGuess) is done: where the scan's
    // turns are short, the waiting caller scans meanwhile, never past its
    // wait, and hands the rest to the thread once it has taken the seek and
    // any guess is decoded (turns taken in alternation would cost a thread
    // woken at each).
    const std::shared_ptr<CClipScan> clip = Clip();
    const auto threadBusy = [this] { return m_seekAsked || m_guessing; };
    if (threadBusy() && clip && clip->CountedSoFar() <= slot && clip->TurnsAreShort())
        clip->Cover(slot, [this, deadline, threadBusy] {
            return m_abandoned || !threadBusy() || std::chrono::steady_clock::now() >= deadline;
        });
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    WaitForPicture(static_cast<int>(std::max<int64_t>(left.count(), 0)), false);
}

bool CFramePlayer::HoldsPictureFromNextStep() const
{
    return !m_state->queue.empty() && m_state->queue.back().slot >= m_wanted;
}

bool CFramePlayer::DropPassed()
{
    SPlayerState& s = *m_state;
    const int64_t wanted = m_wanted;
    bool dropped = false;
    while (s.queue.size() > 1 && s.queue[1].slot <= wanted) {
        KeepSpare(s.queue.front());
        s.queue.pop_front();
        dropped = true;
    }
    return dropped;
}

void CFramePlayer::MarkInputDone()
{
    {
        // A seek asked for meanwhile has cleared the mark, and its pictures
        // are still to come.
        std::lock_guard<CTimedLock> stateLock(m_state->stateLock);
        if (m_state->seekPending)
            return;
        std::lock_guard<CTimedLock> lock(m_state->queueLock);
        m_inputDone = true;
        NoticeIfReady();
    }
    m_state->queueChanged.Notify();
}

int CFramePlayer::GetWidth()
{
    const std::unique_lock<CTimedLock> lock(m_state->stateLock, kCallerLockWait);
    return lock.owns_lock() && m_state->open && m_state->formatContext ? m_state->codecContext->width : 0;
}

int CFramePlayer::GetHeight()
{
    const std::unique_lock<CTimedLock> lock(m_state->stateLock, kCallerLockWait);
    return lock.owns_lock() && m_state->open && m_state->formatContext ? m_state->codecContext->height : 0;
}

int64_t CFramePlayer::GetTotalFrames()
{
    // Counted outside the state lock: the first count of a long clip takes
    // a while, and the decoding thread goes on meanwhile. A close of the
    // handle from another thread ends the count.
    const std::shared_ptr<CClipScan> clip = Clip();
    const int64_t total = clip ? clip->Total([this] { return m_abandoned.load(); }) : 0;
    return total > 0 ? total : 0;
}

bool CFramePlayer::GetCountProgress(int64_t& pictures, int& thousandths)
{
    const std::shared_ptr<CClipScan> clip = Clip();
    if (!clip)
        return false;
    pictures = clip->CountedSoFar();
    thousandths = clip->ReadThousandths();
    return true;
}

int64_t CFramePlayer::GetFrameCounter()
{
    const std::unique_lock<CTimedLock> lock(m_state->stateLock, kCallerLockWait);
    if (!lock.owns_lock() || !m_state->open || !m_state->formatContext)
        return 0;
    return m_recentAt != 0 ? m_recentAt : m_state->frameCounter;
}
