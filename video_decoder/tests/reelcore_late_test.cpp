// The shipped wait for a step's picture (12 x 1 ms), with a clip that
// decodes slower than it plays (the tests' decoding delay): no Forward or
// seek waits for the slow picture, every step counts, and each step shows
// the newest picture decoded that is not past its own number, so the
// pictures move on, never go back and never black out once one has come.
// Where exactness is checked, the waiting forward of callers that write
// every picture is used: it shows each step's own picture, and the same
// calls show the same pictures however late a seek's picture came. No
// check here expects a picture within a time: only that no call waits for
// a picture far slower than any load makes it.
#include "Reelcore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

constexpr wchar_t kPictureWait[] = L"LEDSUITE_REELCORE_PICTURE_WAIT_MS";
constexpr wchar_t kDecodeDelay[] = L"LEDSUITE_REELCORE_DECODE_DELAY_MS";
// Each picture decoded while the clip is slow: a call that waited for it
// would take this long at least.
constexpr wchar_t kSlow[] = L"6000";
// Half of that: no call that does not wait for the slow picture comes near
// it, however busy the machine.
constexpr auto kPrompt = std::chrono::milliseconds(3000);
// The show's pace (50 steps a second), and a decoder slower than it.
constexpr DWORD kPaceMs = 20;
constexpr wchar_t kSlowerThanThePace[] = L"45";
// How long a play waits for the pictures to move before it fails: far
// beyond what the slow decoder needs on any machine.
constexpr auto kMoveLimit = std::chrono::seconds(60);
constexpr int kNothing = -1;
constexpr int kShippedWait = -1;
// The waiting forward's longest wait: its picture comes in the end.
constexpr int kPatientMs = 60000;

class LatePictureTest : public testing::Test {
protected:
    static constexpr int kFrames = 120;

    void SetUp() override
    {
        const std::wstring path = m_folder.File(L"late.avi");
        ASSERT_TRUE(clipgen::WriteFileBytes(path, clipgen::FlatMjpegAvi(64, 48, kFrames, 25)));
        m_handle = FFmpegFileOpen(path.c_str(), m_canvas.DC(), 0, 0, 32, 24, 0, 0, 0, 0);
        ASSERT_GT(m_handle, 0);
    }

    void TearDown() override
    {
        if (m_handle > 0)
            FFmpegFileClose(m_handle);
    }

    int Shown() const { return clipgen::FrameIndexOf(m_canvas.At(16, 12)); }

    // One step (with a wait for its picture of `waitMs`, or the shipped
    // one): how long it took. What it drew must be the newest picture not
    // past its own number `own`: never one before the picture drawn last,
    // never one after its own, and something once a picture has been drawn.
    std::chrono::steady_clock::duration Forward(int own, int waitMs = kShippedWait)
    {
        m_canvas.Fill({ 1, 2, 3 });
        const auto start = std::chrono::steady_clock::now();
        if (waitMs == kShippedWait)
            FFmpegFileForward(m_handle);
        else
            FFmpegFileForwardWait(m_handle, waitMs);
        const auto took = std::chrono::steady_clock::now() - start;
        const int shown = Shown();
        if (m_lastDrawn != kNothing) {
            EXPECT_NE(shown, kNothing) << "step " << own << " went black";
        }
        if (shown != kNothing) {
            EXPECT_GE(shown, m_lastDrawn) << "step " << own << " went back";
            EXPECT_LE(shown, own) << "step " << own << " showed a later step's picture";
            m_lastDrawn = shown;
        }
        EXPECT_EQ(FFmpegFileGetFrame(m_handle), std::min(own + 1 - m_ahead, kFrames));
        return took;
    }

    void ForwardPromptly(int own) { EXPECT_LT(Forward(own), kPrompt) << "step " << own; }

    // Steps through the waiting forward: each shows its own picture.
    void ForwardExactly(int from, int to)
    {
        for (int own = from; own < to; ++own) {
            Forward(own, kPatientMs);
            EXPECT_EQ(Shown(), own) << "step " << own;
        }
    }

    clipgen::CTempFolder m_folder;
    clipgen::CCanvas m_canvas { 32, 24 };
    int m_handle = 0;
    int m_lastDrawn = kNothing;
    // After a seek that drew its picture, a step's picture is the one after
    // its counter's.
    int m_ahead = 0;
    // The library's own wait, whatever the test run sets for other tests.
    clipgen::CScopedSetting m_shippedWait { kPictureWait, nullptr };
};

TEST_F(LatePictureTest, SlowPicturesHoldUpNoStepAndLaterStepsShowTheirOwn)
{
    ForwardExactly(0, 5);
    {
        const clipgen::CScopedSetting slow(kDecodeDelay, kSlow);
        for (int own = 5; own < 11; ++own)
            ForwardPromptly(own);
    }
    // The pictures that came late are not those of later steps.
    ForwardExactly(11, 20);
}

// A play at the show's pace of a clip that decodes slower: the steps show
// the pictures as they come (the late ones skipped), each at most its own,
// none going back and none black once the first has come, and they move on
// to the clip's last picture. How many show depends on the machine; that
// they move does not.
TEST_F(LatePictureTest, APlayAtTheShowsPaceWithASlowerDecoderShowsMovingPictures)
{
    // Known, the length stops the counter at the clip's end, while the
    // decoder is still behind.
    ASSERT_EQ(FFmpegFileGetFrames(m_handle), kFrames);
    const clipgen::CScopedSetting slower(kDecodeDelay, kSlowerThanThePace);
    int pictures = 0;
    int own = 0;
    const auto start = std::chrono::steady_clock::now();
    while (m_lastDrawn < kFrames - 1 && std::chrono::steady_clock::now() - start < kMoveLimit) {
        Sleep(kPaceMs);
        const int before = m_lastDrawn;
        Forward(own);
        pictures += m_lastDrawn != before ? 1 : 0;
        // Past the clip's length the steps count no further.
        own = std::min(own + 1, kFrames);
    }
    EXPECT_EQ(m_lastDrawn, kFrames - 1) << "the pictures stopped at " << m_lastDrawn;
    EXPECT_GT(pictures, 2);
}

// After a seek that draws its picture, the steps show the same pictures
// whether that picture came within the wait or long after it.
TEST_F(LatePictureTest, TheStepsAfterASeekShowTheSamePicturesHoweverLateItsPictureCame)
{
    for (const bool slowSeek : { false, true }) {
        SCOPED_TRACE(slowSeek ? "a slow seek" : "a seek in time");
        {
            const clipgen::CScopedSetting slow(kDecodeDelay, slowSeek ? kSlow : L"0");
            const auto start = std::chrono::steady_clock::now();
            FFmpegFileSeekTo(m_handle, 20, TRUE);
            EXPECT_LT(std::chrono::steady_clock::now() - start, kPrompt);
            EXPECT_EQ(FFmpegFileGetFrame(m_handle), 19);
        }
        m_lastDrawn = kNothing; // a seek may go back
        m_ahead = 1;
        ForwardExactly(20, 24);
        // A seek without drawing: the next step shows the target's picture.
        FFmpegFileSeekTo(m_handle, 40, FALSE);
        m_lastDrawn = kNothing;
        m_ahead = 0;
        ForwardExactly(39, 42);
        FFmpegFileSeekTo(m_handle, 1, FALSE);
    }
}

// A seek that draws, to the last frame: the waiting steps past it draw
// nothing, whether the seek's picture came within its wait or after it (not
// that late picture at the step after the end, nor the last again).
TEST_F(LatePictureTest, AWaitingStepPastTheEndDrawsNothingHoweverLateTheSeeksPictureCame)
{
    for (const bool lateSeek : { false, true }) {
        SCOPED_TRACE(lateSeek ? "a seek that does not wait" : "a seek with the shipped wait");
        m_lastDrawn = kNothing; // the seek back to the start
        ForwardExactly(0, 3);
        {
            // No wait at all: the seek's picture comes after the seek has
            // drawn, at the step past the end.
            const clipgen::CScopedSetting noWait(kPictureWait, lateSeek ? L"0" : nullptr);
            FFmpegFileSeekTo(m_handle, kFrames, TRUE);
        }
        for (int past = 1; past <= 2; ++past) {
            m_canvas.Fill({ 1, 2, 3 });
            FFmpegFileForwardWait(m_handle, kPatientMs);
            EXPECT_EQ(Shown(), kNothing) << "step " << past << " past the end";
            EXPECT_EQ(FFmpegFileGetFrame(m_handle), kFrames) << "step " << past << " past the end";
        }
        FFmpegFileSeekTo(m_handle, 1, FALSE);
    }
}

// A caller that writes every picture waits for each step's own, from a
// decoder slower than the shipped wait; its own time-out ends the wait, and
// the step then counts as a late one.
TEST_F(LatePictureTest, AWaitingStepShowsItsOwnPictureWithinTheCallersTimeOut)
{
    {
        const clipgen::CScopedSetting slow(kDecodeDelay, L"100");
        ForwardExactly(0, 6);
    }
    {
        const clipgen::CScopedSetting slow(kDecodeDelay, kSlow);
        EXPECT_LT(Forward(6, 50), kPrompt);
    }
    ForwardExactly(7, 12);
}

} // namespace
