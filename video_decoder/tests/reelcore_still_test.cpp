// A caller that holds still at a frame (a paused or stopped show) with the
// shipped wait for a picture, the clip decoding slowly (the tests' delay
// before each packet decoded): FFmpegFileShowFrame draws the frame's own
// picture once decoded, the picture drawn before until then, and says once
// when it has come; a newer frame replaces one on its way, whose decoding
// stops at once. A seek, too, keeps the picture drawn before until its own
// comes, and a close on another thread ends a waiting forward. A step back
// to a picture just drawn, whichever call drew it, decodes nothing. No check
// expects a picture within a time: a call that does not wait for the slow
// picture is told from one that does by the delay, many times what any
// load makes the rest of the work.
#include "Reelcore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <thread>

using namespace clipgen;

// Named, so that the unity build's other test files' constants are apart.
namespace stilltest {
namespace {

using Clock = std::chrono::steady_clock;

constexpr wchar_t kPictureWait[] = L"LEDSUITE_REELCORE_PICTURE_WAIT_MS";
constexpr wchar_t kDecodeDelay[] = L"LEDSUITE_REELCORE_DECODE_DELAY_MS";
constexpr int kFrames = 60;
constexpr int kNothing = -1;
// The notice a held frame's picture sends.
constexpr UINT kPictureCame = WM_APP + 7;
// How long a test waits for a notice that must come: beyond any delay here.
constexpr auto kNoticeLimit = std::chrono::seconds(120);

class StillFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::wstring path = m_folder.File(L"still.avi");
        ASSERT_TRUE(WriteFileBytes(path, FlatMjpegAvi(64, 48, kFrames, 25)));
        m_handle = FFmpegFileOpen(path.c_str(), m_canvas.DC(), 0, 0, 32, 24, 0, 0, 0, 0);
        ASSERT_GT(m_handle, 0);
        m_window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
    }

    void TearDown() override
    {
        if (m_handle > 0)
            FFmpegFileClose(m_handle);
        if (m_window != nullptr)
            DestroyWindow(m_window);
    }

    int Shown() const { return FrameIndexOf(m_canvas.At(16, 12)); }

    // Holds still at `frame`; what the call answered, and what it drew (the
    // canvas is cleared first).
    int ShowFrame(int frame, int& drawn)
    {
        m_canvas.Fill({ 0, 0, 0 });
        const int result = FFmpegFileShowFrame(m_handle, frame, m_window, kPictureCame);
        drawn = Shown();
        return result;
    }

    // Holds still at each frame until its own picture is drawn, waiting for
    // its notice once, then takes the notices; a fatal failure when one is
    // not drawn.
    void ShowEachUntilDrawn(std::initializer_list<int> frames)
    {
        int drawn = kNothing;
        for (const int frame : frames) {
            if (ShowFrame(frame, drawn) == 0) {
                WaitForNotice();
                ASSERT_EQ(ShowFrame(frame, drawn), 1);
            }
            ASSERT_EQ(drawn, frame - 1);
        }
        TakeNotices();
    }

    // The notices come so far, without waiting.
    int TakeNotices()
    {
        MSG msg;
        while (PeekMessageW(&msg, m_window, kPictureCame, kPictureCame, PM_REMOVE))
            ++m_notices;
        const int notices = m_notices;
        m_notices = 0;
        return notices;
    }

    // Waits for a notice (bounded by kNoticeLimit); how long it took.
    Clock::duration WaitForNotice()
    {
        const auto start = Clock::now();
        MSG msg;
        while (Clock::now() - start < kNoticeLimit) {
            if (PeekMessageW(&msg, m_window, kPictureCame, kPictureCame, PM_REMOVE)) {
                ++m_notices;
                break;
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_POSTMESSAGE);
        }
        return Clock::now() - start;
    }

    CTempFolder m_folder;
    CCanvas m_canvas { 32, 24 };
    int m_handle = 0;
    HWND m_window = nullptr;
    int m_notices = 0;
    // The library's own wait, whatever the test run sets for other tests.
    CScopedSetting m_shippedWait { kPictureWait, nullptr };
};

// Frames held still at, one after another: each call that finds the frame's
// picture not yet decoded draws the picture before it and answers 0; one
// notice says when it has come, and the call again then draws it.
TEST_F(StillFrameTest, HoldingStillShowsTheFramesPictureOnceDecodedAndThePictureBeforeMeanwhile)
{
    int drawn = kNothing;
    if (ShowFrame(1, drawn) == 0) {
        WaitForNotice();
        ASSERT_EQ(ShowFrame(1, drawn), 1);
    }
    EXPECT_EQ(drawn, 0);
    const CScopedSetting slow(kDecodeDelay, L"300");
    int before = 0;
    for (const int frame : { 31, 32, 33, 10, 45 }) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        TakeNotices();
        if (ShowFrame(frame, drawn) == 0) {
            EXPECT_EQ(drawn, before) << "the picture drawn before stays";
            WaitForNotice();
            EXPECT_EQ(TakeNotices(), 1);
            ASSERT_EQ(ShowFrame(frame, drawn), 1);
        }
        EXPECT_EQ(drawn, frame - 1);
        EXPECT_EQ(FFmpegFileGetFrame(m_handle), frame);
        // Drawn again while the player stands there, without a wait or a
        // notice.
        EXPECT_EQ(ShowFrame(frame, drawn), 1);
        EXPECT_EQ(drawn, frame - 1);
        before = frame - 1;
    }
    // The next forward is the frame after the one held.
    FFmpegFileForwardWait(m_handle, 60000);
    EXPECT_EQ(Shown(), 45);
    EXPECT_EQ(TakeNotices(), 0);
}

// A frame asked for while an earlier one is still being decoded replaces
// it: the earlier one's decoding stops at once, only the newer one's
// picture comes (its notice alone), and it comes as soon as its own decode
// is done, well before the two decodes one after the other would be.
TEST_F(StillFrameTest, ANewerFrameReplacesTheOneOnItsWay)
{
    const CScopedSetting slow(kDecodeDelay, L"4000");
    constexpr auto kDecode = std::chrono::milliseconds(4000);
    int drawn = kNothing;
    EXPECT_EQ(ShowFrame(40, drawn), 0);
    EXPECT_EQ(ShowFrame(20, drawn), 0);
    const Clock::duration took = WaitForNotice();
    EXPECT_LT(took, 2 * kDecode) << "the notice came after "
                                 << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    EXPECT_EQ(ShowFrame(20, drawn), 1);
    EXPECT_EQ(drawn, 19);
    EXPECT_EQ(TakeNotices(), 1);
}

// A seek whose picture is late: the seek with drawing and the forwards
// after it draw the picture from before the seek until the seek's own has
// come, never nothing; then the forwards go on from the seek.
TEST_F(StillFrameTest, ASeekKeepsThePictureBeforeUntilItsOwnComes)
{
    for (int own = 0; own < 5; ++own)
        FFmpegFileForwardWait(m_handle, 60000);
    ASSERT_EQ(Shown(), 4);
    {
        const CScopedSetting slow(kDecodeDelay, L"2000");
        m_canvas.Fill({ 0, 0, 0 });
        FFmpegFileSeekTo(m_handle, 40, TRUE);
        EXPECT_EQ(Shown(), 4) << "the seek";
        for (int step = 0; step < 3; ++step) {
            m_canvas.Fill({ 0, 0, 0 });
            FFmpegFileForward(m_handle);
            EXPECT_EQ(Shown(), 4) << "step " << step;
        }
    }
    // The steps counted meanwhile count on from the seek: the next waiting
    // forward shows the picture of its own step.
    m_canvas.Fill({ 0, 0, 0 });
    FFmpegFileForwardWait(m_handle, 60000);
    EXPECT_EQ(Shown(), 43);
}

// A forward that waits for a slow picture on one thread ends at once when
// another thread closes its handle: it draws nothing.
TEST_F(StillFrameTest, ACloseOnAnotherThreadEndsAWaitingForward)
{
    const CScopedSetting slow(kDecodeDelay, L"60000");
    FFmpegFileSeekTo(m_handle, 30, FALSE);
    m_canvas.Fill({ 0, 0, 0 });
    Clock::duration took {};
    std::thread waiting([&] {
        const auto start = Clock::now();
        FFmpegFileForwardWait(m_handle, 60000);
        took = Clock::now() - start;
    });
    Sleep(200);
    FFmpegFileClose(m_handle);
    waiting.join();
    m_handle = 0;
    EXPECT_LT(took, std::chrono::seconds(30)) << "the wait is for a picture a minute away";
    EXPECT_EQ(Shown(), kNothing);
}

// Frames held still at one after another, each waited for, then steps back
// and forward over them with the decoder held up for a minute per packet:
// each is drawn at once from the pictures kept (answering 1, no notice),
// the counter reads its frame, and a forward then goes on from it.
TEST_F(StillFrameTest, AStepBackToAPictureJustShownDrawsItWithoutADecode)
{
    ShowEachUntilDrawn({ 30, 31, 32, 33 });
    ASSERT_FALSE(HasFatalFailure());
    int drawn = kNothing;
    {
        const CScopedSetting held(kDecodeDelay, L"60000");
        for (const int frame : { 32, 31, 30, 31, 32 }) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            EXPECT_EQ(ShowFrame(frame, drawn), 1);
            EXPECT_EQ(drawn, frame - 1);
            EXPECT_EQ(FFmpegFileGetFrame(m_handle), frame);
        }
    }
    EXPECT_EQ(TakeNotices(), 0);
    // The next forward is the frame after the one shown.
    m_canvas.Fill({ 0, 0, 0 });
    FFmpegFileForwardWait(m_handle, 60000);
    EXPECT_EQ(Shown(), 32);
    EXPECT_EQ(FFmpegFileGetFrame(m_handle), 33);
}

// A step back at rest drawn from the pictures kept, then a call whose
// picture is still being decoded (the decoder held up for a minute per
// packet): a frame held still at, a seek that draws, a forward; twice. Each
// draws again the picture the step back drew, or its position's own
// picture (an MJPEG seek may guess it at once), never the newer one decoded
// last (of the frame the steps came back from).
TEST_F(StillFrameTest, ACallWaitingAfterAStepBackFromTheKeptPicturesDrawsThePictureThatStepDrew)
{
    const struct {
        const char* call;
        void (*make)(int handle);
        int own[2]; // the picture of the position each call puts the player at
    } waits[] = {
        { "a frame held still at", [](int handle) { FFmpegFileShowFrame(handle, 50, nullptr, 0); }, { 49, 49 } },
        { "a seek that draws", [](int handle) { FFmpegFileSeekTo(handle, 50, TRUE); }, { 49, 49 } },
        { "a forward", [](int handle) { FFmpegFileForward(handle); }, { 31, 32 } },
    };
    for (const auto& wait : waits) {
        SCOPED_TRACE(wait.call);
        ShowEachUntilDrawn({ 30, 31, 32, 33 });
        ASSERT_FALSE(HasFatalFailure());
        int drawn = kNothing;
        const CScopedSetting held(kDecodeDelay, L"60000");
        for (const int back : { 32, 31 }) {
            ASSERT_EQ(ShowFrame(back, drawn), 1);
            ASSERT_EQ(drawn, back - 1);
        }
        for (const int own : wait.own) {
            m_canvas.Fill({ 0, 0, 0 });
            wait.make(m_handle);
            const int shown = Shown();
            EXPECT_TRUE(shown == 30 || shown == own) << "drew picture " << shown;
        }
        // Back where the test began, for the next row.
        FFmpegFileSeekTo(m_handle, 1, FALSE);
    }
}

// A picture drawn by a far seek or by a forward, then a step on at rest and
// a step back to it with the decoder held up for a minute per packet: the
// picture is drawn again at once from the pictures kept (answering 1, no
// notice), whichever call drew it first.
TEST_F(StillFrameTest, AStepBackToAPictureASeekOrAForwardDrewDrawsItWithoutADecode)
{
    const struct {
        const char* drawnBy;
        int frame;
        bool seek; // else a seek without drawing, then a waiting forward
    } cases[] = { { "a far seek", 50, true }, { "a forward", 20, false } };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.drawnBy);
        const int frame = test.frame;
        if (test.seek) {
            // Sought again until its picture has come, as the show editor
            // and the benchmark do.
            const auto start = Clock::now();
            do {
                m_canvas.Fill({ 0, 0, 0 });
                FFmpegFileSeekTo(m_handle, frame, TRUE);
            } while (Shown() != frame - 1 && Clock::now() - start < kNoticeLimit);
        } else {
            FFmpegFileSeekTo(m_handle, frame, FALSE);
            m_canvas.Fill({ 0, 0, 0 });
            FFmpegFileForwardWait(m_handle, 60000);
        }
        ASSERT_EQ(Shown(), frame - 1);
        int drawn = kNothing;
        if (ShowFrame(frame + 1, drawn) == 0) {
            WaitForNotice();
            ASSERT_EQ(ShowFrame(frame + 1, drawn), 1);
        }
        ASSERT_EQ(drawn, frame);
        TakeNotices();
        const CScopedSetting held(kDecodeDelay, L"60000");
        EXPECT_EQ(ShowFrame(frame, drawn), 1);
        EXPECT_EQ(drawn, frame - 1);
        EXPECT_EQ(FFmpegFileGetFrame(m_handle), frame);
        EXPECT_EQ(ShowFrame(frame + 1, drawn), 1);
        EXPECT_EQ(drawn, frame);
        EXPECT_EQ(TakeNotices(), 0);
    }
}

// A close while a held frame's picture is on its way: nothing is posted for
// the handle, neither while the close runs nor after it (the queue of the
// window is looked at once the decode's delay is long past).
TEST_F(StillFrameTest, ACloseWhileAPictureIsOnItsWayPostsNothing)
{
    int drawn = kNothing;
    {
        const CScopedSetting slow(kDecodeDelay, L"1000");
        ASSERT_EQ(ShowFrame(45, drawn), 0);
        FFmpegFileClose(m_handle);
        m_handle = 0;
    }
    const auto until = Clock::now() + std::chrono::milliseconds(3000);
    while (Clock::now() < until)
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_POSTMESSAGE);
    EXPECT_EQ(TakeNotices(), 0);
}

} // namespace
} // namespace stilltest
