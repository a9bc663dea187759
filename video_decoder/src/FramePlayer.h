// CFramePlayer: one open video. It opens a file with FFmpeg, decodes the
// video stream on a thread of its own and converts each picture to BGRA
// there, into a short queue (two pictures ahead of the caller's step), and
// draws the step's picture into the caller's DC.
#pragma once

#include "KeptScaler.h"
#include "MadeUpPictures.h"
#include "ClipMpeg4Headers.h"
#include "ClipScan.h"
#include "PictureLimits.h"
#include "PlayerSync.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVStream;
struct AVCodecParameters;
struct AVCodecContext;
struct AVCodec;
struct AVFrame;
struct AVPacket;

// One picture of the queue, decoded and converted to 32-bit BGRA (rows
// top-down) by the decoding thread: the caller only stretches it, so that a
// step holds its caller no longer than the wait for the picture and the
// stretch, whatever the picture's size.
struct CFrameRecord {
    std::unique_ptr<uint8_t[]> pixels;
    size_t size = 0;
    int lineSize = 0;
    int height = 0;
    // The picture's number in the clip (from 0). A step shows the newest
    // picture decoded whose number is not past the step's: its own when it
    // has come, else one that came late; a picture ahead of the step (the
    // step's own was lost, a damaged packet) waits for its own step, and
    // the step shows the picture drawn before again.
    int64_t slot = 0;
};

// A picture shown at rest, kept at the target's size so that a step back
// to it draws it again without a decode (from the key, often).
struct SRecentPicture {
    SRecentPicture() = default;
    SRecentPicture(const SRecentPicture&) = delete;
    SRecentPicture& operator=(const SRecentPicture&) = delete;
    SRecentPicture(SRecentPicture&& other) noexcept;
    SRecentPicture& operator=(SRecentPicture&& other) noexcept;
    ~SRecentPicture();
    int64_t frame = 0;
    HBITMAP bitmap = nullptr;
    size_t bytes = 0;
};

// The pictures shown at rest that are kept: a few, and no more memory
// than a few pictures of 1080p take.
constexpr size_t kRecentPictures = 8;
constexpr size_t kRecentBytes = size_t { 48 } << 20;

// BGRA pictures in use while playing on: the one being converted, the
// queued ones and the one drawn last (kept to be shown again). Keeping up
// to this many for reuse spares a large allocation per frame.
constexpr size_t kSpareRecords = 4;

// Decoder state of a player; the state lock guards the FFmpeg contexts, the
// counter and the seek request.
struct SPlayerState {
    AVFormatContext* formatContext = nullptr;
    int videoStreamIndex = -1;
    AVStream* videoStream = nullptr;
    const AVCodecParameters* streamCodecParameters = nullptr;
    AVCodecContext* codecContext = nullptr;
    const AVCodec* decoder = nullptr;
    CKeptScaler scaler; // the decoding thread's (and the open's, before the thread starts)
    bool open = false;
    int pictureWidth = 0; // size of the queued pictures, fixed at open (each decoded picture is scaled to it)
    int pictureHeight = 0;

    std::deque<CFrameRecord> queue; // oldest first
    CTimedLock queueLock;
    // Notified after a picture is queued, the input is done or the thread
    // has stopped (each made under the queue lock).
    CChangeSignal queueChanged;
    std::vector<CFrameRecord> spareRecords; // drawn records kept for reuse (queue lock)

    // Where the clip's pictures are decoded from, and how many there are
    // (shared by the players of the clip; see ClipScan.h).
    std::shared_ptr<CClipScan> clip;
    int64_t frameCounter = 0;
    double frameRate = 0;
    bool seekPending = false;
    int64_t seekTarget = 0; // 0-based frame index
    // Where the caller guesses the seek's picture to be (see GuessSeek).
    std::optional<SPacketMark> seekGuess;
    int outputPixelFormat = 0;
    HANDLE thread = nullptr;
    CTimedLock stateLock;
};

class CFramePlayer {
public:
    // A new player, closed. While its decoding thread runs, the thread holds
    // a reference of its own: a player whose close gave up waiting for it is
    // freed by the thread as it ends.
    static std::shared_ptr<CFramePlayer> Create();
    CFramePlayer();
    ~CFramePlayer();
    CFramePlayer(const CFramePlayer&) = delete;
    CFramePlayer& operator=(const CFramePlayer&) = delete;

    // Opens path (UTF-16) for drawing into targetRect of targetDC. Returns 1 or 0.
    int Open(const wchar_t* path, HDC targetDC, const RECT& targetRect, int cropLeft, int cropTop, int cropRight,
        int cropBottom);
    // Draws the next step's picture and counts the step; a picture that has
    // not come within 12 ms is late: the step counts and shows the newest
    // picture decoded before it.
    void Forward();
    // The same, waiting for the step's own picture up to `milliseconds`
    // (at most a minute): for callers that write every picture (an export)
    // rather than keep time.
    void ForwardWaiting(int milliseconds);
    void SeekTo(int frame, bool draw);
    // Shows `frame` for a caller that holds still there (see
    // FFmpegFileShowFrame): its own picture when it has come (1), else the
    // picture drawn last while the player goes there (0), and `notify` is
    // sent `message` once it has come.
    int ShowFrame(int frame, HWND notify, UINT message);
    // Draws the step's picture (`count`: a step that counts, else a seek's);
    // `ownOnly`: past the end, no late picture (a caller that waits for each
    // step's own).
    void DrawNext(bool count, bool ownOnly = false);
    // Stops the decoding thread and frees the file and the decoder. A thread
    // that does not stop within a short while (a read or decode that hangs)
    // is left to end on its own: the close returns, and the thread frees the
    // player's state as it ends, holding the library loaded until then.
    void Close();
    // Close at the library's end, under the loader lock: waits for the thread
    // until the deadline, and ends a thread still running then (the
    // library's code is about to go), leaving its state unfreed.
    void CloseAtLibraryEnd(std::chrono::steady_clock::time_point deadline);

    int GetWidth();
    int GetHeight();
    // The clip's length, scanned to its end if need be; 0 when not open or
    // when the handle was closed meanwhile (see Abandon).
    int64_t GetTotalFrames();
    // Its handle is closed: a call still running on another thread (the
    // length's scan of a long clip, a wait for a picture) ends at its next
    // turn.
    void Abandon();
    // How far the length's scan has got (see CClipScan::CountedSoFar); false
    // when not open.
    bool GetCountProgress(int64_t& pictures, int& thousandths);
    int64_t GetFrameCounter();
    // The last Open failed because the file's pictures are larger than the
    // library scales (found from the headers, before decoding).
    bool PictureTooLarge() const { return m_pictureTooLarge; }
    static bool PictureFits(int width, int height);

    // Set while the library is being unloaded: the loader lock is held then,
    // so a finished decoding thread cannot be waited for (it needs that lock
    // to exit).
    static std::atomic<bool> s_loaderLockHeld;

private:
    enum class DecodeResult { Picture, Nothing, EndOfFile };
    // What a new decoding thread is given: its reference to the player and
    // a handle of its own to the stopped event.
    struct SThreadStart {
        std::shared_ptr<CFramePlayer> player;
        HANDLE stopped = nullptr;
    };

    // Forward with a wait of `waitMs` for the step's picture; a seek's
    // long scan ends the wait unless `throughLongScan`.
    void Step(int waitMs, bool throughLongScan);

    // Stops the decoding thread, waiting for it until the deadline; true when
    // it has ended (or there is none), false when it still runs.
    bool StopThread(std::chrono::steady_clock::time_point deadline);
    // Ends a thread that has signalled its stop and waits, parked, to be
    // ended (see ThreadEntry); its copy of the stopped event is closed once
    // it has ended (see StopThread).
    void EndParkedThread(HANDLE thread);
    // Hands the rest of the close to a thread that did not stop in time,
    // with a reference to the library; false when it ended meanwhile.
    bool LeaveToThread();
    // Frees the file, the decoder and the queue (the thread has ended).
    void FreeState();
    bool OpenFile(const wchar_t* path);
    // The clip's scan, null when closed (state lock).
    std::shared_ptr<CClipScan> Clip();
    // Opens the file again from its start (the demuxer cannot go back to
    // it); false when it no longer opens as it did.
    bool Reopen();
    void PrepareDrawing();
    void ReleaseDrawing();
    void ClearQueue();
    // The queue leads with picture `target` and ends with the last picture
    // the run decoded (decoding thread): a seek to it is served.
    bool LeadsWith(int64_t target);
    // Keeps a record's pixels for reuse, if room is left (queue lock held).
    void KeepSpare(CFrameRecord& record);
    // The queued pictures a later step may still show (the others are
    // dropped).
    size_t CountQueue();
    bool WaitForQueued(int milliseconds);
    // Waits until a picture is queued or the thread has none to give (end of
    // the input, or stopped), at most `milliseconds`.
    bool WaitForPicture(int milliseconds, bool throughLongScan);
    // The caller's wait for the picture of a seek to `slot`.
    void WaitForSought(int64_t slot);
    // Waits until ready() holds, looked at under the queue lock, at most
    // `milliseconds`; its last answer.
    template <class Ready> bool WaitOnQueue(int milliseconds, Ready ready);
    // The next step will not wait: its picture (or a later one) is queued, or
    // none will come (queue lock held).
    bool NextStepReady() const;
    // Puts the next step at picture `target` (state lock held): where that
    // picture is queued already it is kept with those after it and the
    // decoder goes on; else the decoding thread is asked to seek there.
    // `guess`, where not null, is where the caller guesses the target's
    // picture to be (see GuessSeek).
    void RequestPosition(int64_t target, const SPacketMark* guess = nullptr);
    // Sends the caller of ShowFrame its notice once the picture it waits for
    // is there (queue lock held).
    void NoticeIfReady();
    // Draws again the picture the last drawing put on the target (a kept
    // one, or the one drawn last from the queue), counting nothing.
    void ShowLastDrawn();
    // The same, the player lock held.
    void ShowOnTargetAgain();
    // The decoding thread found the end of the input (or gave up on it).
    void MarkInputDone();
    void StartThread();
    // Waits (bounded) until the thread started has reached its entry, and
    // settles who gives back its reference to the library.
    void AwaitThreadStart();
    static unsigned __stdcall ThreadEntry(void* self);
    void ThreadMain();
    DecodeResult DecodeOne(AVFrame* decoded, AVPacket* packet);
    // The tests' delay before each packet is decoded (none when shipped); a
    // stop, a seek or the setting cleared ends it.
    void DelayForTests();
    // Numbers a decoded picture and does with it what its number says:
    // queued, kept as the picture before a seek's target, or dropped (a
    // picture before a run's key); taken (left empty) either way. True when
    // queued.
    bool Place(AVFrame* picture);
    // At the end of the input: after a seek past the last picture, the last
    // picture; nothing when the run goes back to an earlier key.
    std::optional<DecodeResult> FinishInput();
    // Converts the picture and queues it as picture `slot`; false when it
    // cannot be converted (its step shows the picture before again).
    bool QueuePicture(const AVFrame* decoded, int64_t slot);
    // Drops the queued pictures no step will show: each one that a newer
    // picture not past the next step's number follows (queue lock held);
    // whether any was.
    bool DropPassed();
    // The queue holds a picture of the next step or a later one (queue lock
    // held).
    bool HoldsPictureFromNextStep() const;
    // The picture in BGRA at the queue's size, in a spare record's pixels if
    // one is left.
    bool ScaleInto(const AVFrame* decoded, CFrameRecord& record);
    // Stretches a picture onto the target (player lock held).
    void Show(const CFrameRecord& record);
    void StretchOnto(HDC dc, const RECT& rect, const CFrameRecord& record);
    // Keeps the picture of `frame` at the target's size among the recent
    // ones, the newest (player lock held).
    void KeepRecent(int64_t frame, const CFrameRecord& record);
    // Keeps the picture drawn last among the recent ones, under its own
    // frame (player lock not held).
    void KeepLastDrawn();
    // Draws the kept picture of `frame` onto the target; false when none is
    // kept. With `lockHeld` the player lock is held.
    bool ShowRecent(int64_t frame, bool lockHeld = false);
    void DropRecent();
    // Forgets the picture drawn last (the file is closed).
    void DropLastDrawn();
    static bool PictureIsScalable(const AVFrame* decoded);
    // `guessAt`: where the caller guessed the target's picture (DecodeGuess).
    void SeekDecoder(int64_t target, const std::optional<SPacketMark>& guessAt);
    // Where a seek to picture `target` of a clip whose pictures each stand
    // on their own (MJPEG), not scanned as far yet, would find its picture
    // if every packet before holds one (CClipScan::GuessPacket): false
    // where no guess is made. The caller's, before it asks for the seek:
    // the decoding thread, which takes the seek at once, would wait for
    // the caller's scan.
    bool GuessSeek(int64_t target, SPacketMark& at);
    // Decodes into `picture`, by itself, the packet at `at` (a guess);
    // `mark` is the mark of the packet read. False where it gave no
    // picture. Sets m_inputMoved: it reads with the run's input and
    // decodes with its decoder.
    bool DecodeGuess(const SPacketMark& at, SPacketMark& mark, AVFrame* picture);
    // Queues the guessed picture as picture `target` where the scan, now as
    // far as the target, has it in the packet `mark`: the run then drops
    // its own decode of that picture. Whether it was queued.
    bool QueueGuess(int64_t target, const SPacketMark& mark, AVFrame* picture);
    // The caller's steps have passed the decoder: the run goes on from the
    // last key at or before the caller's step (its recovery point, if any,
    // not past the step), when that is ahead of the decoder (the pictures
    // between would all come late). Players drop pictures so; a clip slower
    // than the show then stays within a key's distance of it (or a second's,
    // where the keys lie closer).
    void SkipToKeyIfLate();
    // Between decoding on (the run is before `picture`, and reaches it) and
    // a run from the key before `picture`, takes the one that decodes fewer
    // pictures.
    void RunFromKeyIfAhead(int64_t picture);
    // A new decoder in place of the one in use (emptied, if none can be
    // made), for a run from a key or from the clip's start.
    void RenewDecoder(bool fromKey);
    // Decodes from `key` on, or from the clip's start without one: the
    // decoder is emptied and the input put there before the next packet is
    // read.
    void StartRun(const SKeyPicture* key);
    // Puts the input at the run's key, read and held as the next packet, or
    // at the clip's start; false when the file cannot be read there.
    bool PositionInput();
    // The stream's next packet, stamped with its number in the run.
    bool NextPacket(AVPacket* packet);
    // The run's key gave no picture of its own: decodes from the key
    // before it, or from the start. False when the run is from the start.
    bool FallBack();
    // Marks the thread stopped; with `signal` also the stopped event (a
    // thread that could not be started).
    void MarkStopped(bool signal);

    std::weak_ptr<CFramePlayer> m_self;
    std::unique_ptr<SPlayerState> m_state;
    std::string m_path; // UTF-8, as FFmpeg's file protocol expects on Windows
    // Header of the converted pictures as a top-down 32-bit DIB: they are
    // stretched straight from their records onto the target, which spares a copy
    // of every picture through a memory DC (8 MB per frame at 1080p).
    BITMAPINFO m_pictureInfo {};
    bool m_drawingReady = false;
    RECT m_targetRect {};
    std::mutex m_playerLock;
    HDC m_targetDC = nullptr;
    int m_cropLeft = 0;
    int m_cropTop = 0;
    int m_cropRight = 0;
    int m_cropBottom = 0;
    RECT m_sourceRect {};
    // Kept across seeks: until a seek's first picture comes, the steps show
    // the picture before it rather than nothing.
    CFrameRecord m_lastDrawn; // player lock
    bool m_pictureTooLarge = false;
    std::atomic<bool> m_abandoned { false };
    std::atomic<bool> m_running { false };
    std::atomic<bool> m_stopped { true };
    // Set by the decoding thread, through a handle of its own, once it has
    // let go of the player: whoever waits for it to stop may free the
    // player's state as soon as it is set.
    HANDLE m_stoppedEvent = nullptr;
    // The thread's own copy of it, which a parked thread cannot close.
    HANDLE m_threadStopped = nullptr;
    DWORD m_threadId = 0;
    // Who frees the player's state after the thread: the close, or (a close
    // that gave up waiting handed it over) the thread, which then holds the
    // library reference in m_handedLibrary until it has ended. A thread
    // ended at the library's end leaves it unfreed.
    enum ThreadEnd : int { kThreadRunning, kHandedOver, kThreadEnded, kThreadAbandoned };
    std::atomic<int> m_threadEnd { kThreadEnded };
    HMODULE m_handedLibrary = nullptr;
    // Tests only (the debug build's setting LEDSUITE_REELCORE_HOLD_READ_MS):
    // the thread's first read of a packet sleeps this long, as a read of a
    // file that does not answer would.
    int m_holdReadMs = 0;
    CAutoResetEvent m_wakeEvent;
    // A new decoding thread holds a reference to the library until it has
    // started: a thread that has not passed the loader's start of threads
    // can never start while the library unloads under the loader lock, so
    // the unload could not stop it. StartThread waits for the start and then
    // gives the reference back; a thread that did not start in time keeps it
    // and gives it back as it ends (the library then stays until the player
    // is closed).
    enum ThreadStart : int { kStarting, kStarted, kKeepsLibrary };
    std::atomic<int> m_threadStart { kStarted };
    CChangeSignal m_threadStarted;
    HMODULE m_threadLibrary = nullptr;

    // Decoder-thread only: end of input reached, the run being decoded (from
    // a key, or from the clip's start), the number of the next picture, the
    // seek's target and the picture kept before it.
    bool m_endOfFile = false;
    bool m_draining = false;
    // The run read its input to the end, rather than giving up on it (a
    // stuck decoder, a key it could not be put at): only then is the
    // number of its pictures the clip's length.
    bool m_readToEnd = false;
    int m_stalls = 0; // turns without a picture or a packet taken
    // The decoder refused the last packet: no picture is taken from it until
    // it takes one (DecoderFeed.h).
    bool m_refused = false;
    bool m_runFromKey = false;
    SKeyPicture m_runKey;
    // The run's pictures are numbered as decoded from the start (from the
    // start, or from a key found by decoding).
    bool m_runExact = true;
    // Pictures before the run key's own are dropped (an open group's
    // leading pictures, which need the group before).
    bool m_awaitingKey = false;
    int m_droppedBeforeKey = 0;
    CMadeUpPictures m_madeUp;
    // A run from an MPEG-4 part 2 key leaves out the lone B pictures after
    // it that a fresh decoder drops (see IsLoneMpeg4BPicture).
    CMpeg4Leading m_leading;
    int m_fallBacks = 0;
    // An MPEG-4 part 2 picture through which only the decode from the start
    // gives FFmpeg's pictures (a run from a key before it met it concealed;
    // -1 for none): catching up never starts from a key before it.
    int64_t m_fromStartThrough = -1;
    bool m_positionWanted = false;
    int64_t m_nextStamp = 0; // the run's next packet's number
    AVPacket* m_held = nullptr; // read ahead while positioning the input
    bool m_holding = false;
    int64_t m_nextSlot = 0;
    bool m_seeking = false;
    int64_t m_seekTarget = 0;
    AVFrame* m_before = nullptr;
    // The seek's target may lie past the clip's end (not scanned as far):
    // the picture before it is kept.
    bool m_keepBefore = true;
    // The number of the picture the next step shows: the frame counter, or
    // one more after a seek asked to draw its picture (drawn or not, so that
    // the steps after it show the same pictures however fast the picture
    // came). Changed with the counter (state lock).
    std::atomic<int64_t> m_wanted { 0 };
    // Cleared by an open, set by the caller's first step, seek or frame:
    // until then the thread decodes the clip's first picture only. A caller
    // that opens a clip to show a place in it (a program at rest in the
    // middle) would else find the thread busy with a picture it never
    // shows.
    std::atomic<bool> m_callerMoved { false };
    // Set by the decoding thread when no further picture will come without a
    // seek; cleared by a seek request. Read by callers waiting for a picture.
    std::atomic<bool> m_inputDone { false };
    // Set with the state's seek request, cleared by the thread as it takes
    // it: read without a lock by a scan that a newer seek makes useless.
    std::atomic<bool> m_seekAsked { false };
    // Set as the thread takes a seek whose picture it guesses (see
    // DecodeGuess), cleared once the guess is decoded: until then a caller
    // waiting for the picture scans the clip toward it.
    std::atomic<bool> m_guessing { false };
    // The run's pictures up to this one were queued from a guess, or by a
    // run from a key before the decode went again from the start (decoder
    // thread; -1 for none): a decode of them is dropped.
    int64_t m_servedThrough = -1;
    // A guess read the run's input and used its decoder: the run starts
    // again from a key before it decodes on (decoder thread).
    bool m_inputMoved = false;
    // Set (under the queue lock, with a notice) while a seek's scan of the
    // clip runs long: callers then wait for a picture only as long as for
    // one that is late.
    std::atomic<bool> m_longScan { false };
    // The caller of ShowFrame waiting for its picture, told once with
    // PostMessage (queue lock); null when none waits.
    HWND m_noticeWindow = nullptr;
    UINT m_noticeMessage = 0;
    // The frame whose own picture ShowFrame drew last, while the player
    // still stands there (state lock); 0 for none.
    int64_t m_shownStill = 0;
    // Pictures drawn while the caller held still, or before it did, newest
    // last (player lock).
    std::deque<SRecentPicture> m_recent;
    // The kept picture the last drawing put on the target, while it was one
    // (player lock): a wait for another picture draws it again, not the
    // one drawn last from the queue, which may be of another frame (a
    // step back served from the kept pictures). Never let go of to make
    // room for another.
    int64_t m_onTargetRecent = 0;
    // The frame ShowFrame drew last from m_recent, the decoder being left
    // where it was (state lock); 0 for none. The counter reads as this
    // frame, and a step or play goes on from it.
    int64_t m_recentAt = 0;
};
