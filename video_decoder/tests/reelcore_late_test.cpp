// The shipped wait for a step's picture (12 x 1 ms): a clip that decodes
// slower than it plays (the tests' decoding delay) holds up no Forward or
// seek, every step counts, a late step shows the picture drawn before, and
// once the pictures come in time again each step shows its own: a picture
// that came late is never drawn for a later step. The waiting forward of
// callers that write every picture waits for it as long as they say.
#include "Reelcore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

constexpr wchar_t kPictureWait[] = L"LEDSUITE_REELCORE_PICTURE_WAIT_MS";
constexpr wchar_t kDecodeDelay[] = L"LEDSUITE_REELCORE_DECODE_DELAY_MS";
// Each picture decoded while the clip is slow: far beyond a step's wait,
// and beyond the bound a Forward or seek is allowed here.
constexpr wchar_t kSlow[] = L"1500";
constexpr auto kPrompt = std::chrono::milliseconds(1000);
// Long enough for the thread to end a slow picture and catch up.
constexpr DWORD kCatchUpMs = 3000;
constexpr int kNothing = -1;
constexpr int kShippedWait = -1;
constexpr int kPatientMs = 5000;

class LatePictureTest : public testing::Test {
protected:
    static constexpr int kFrames = 40;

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
    // one): how long it took; what it drew is checked against its own
    // picture (`own`) and the one drawn before.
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
        EXPECT_TRUE(shown == own || shown == m_lastDrawn) << "step " << own << " shows " << shown;
        if (shown != kNothing)
            m_lastDrawn = shown;
        EXPECT_EQ(FFmpegFileGetFrame(m_handle), own + 1);
        return took;
    }

    void ForwardPromptly(int own) { EXPECT_LT(Forward(own), kPrompt) << "step " << own; }

    // Steps that must each show their own picture: two already queued, or
    // any number with the waiting forward.
    void ForwardExactly(int from, int to, int waitMs = kShippedWait)
    {
        for (int own = from; own < to; ++own) {
            Forward(own, waitMs);
            EXPECT_EQ(Shown(), own) << "step " << own;
        }
    }

    void ForwardPatiently(int from, int to) { ForwardExactly(from, to, kPatientMs); }

    clipgen::CTempFolder m_folder;
    clipgen::CCanvas m_canvas { 32, 24 };
    int m_handle = 0;
    int m_lastDrawn = kNothing;
    // The library's own wait, whatever the test run sets for other tests.
    clipgen::CScopedSetting m_shippedWait { kPictureWait, nullptr };
};

TEST_F(LatePictureTest, SlowPicturesHoldUpNoStepAndLaterStepsShowTheirOwn)
{
    for (int own = 0; own < 5; ++own) {
        Sleep(20);
        ForwardPromptly(own);
    }
    {
        const clipgen::CScopedSetting slow(kDecodeDelay, kSlow);
        for (int own = 5; own < 11; ++own) {
            ForwardPromptly(own);
            // A late step shows the picture drawn before.
            EXPECT_NE(Shown(), kNothing) << "step " << own;
        }
    }
    // In time again: the pictures queued are those of the next steps.
    Sleep(kCatchUpMs);
    ForwardExactly(11, 13);
    ForwardPatiently(13, kFrames);
    FFmpegFileForward(m_handle);
    EXPECT_EQ(FFmpegFileGetFrame(m_handle), kFrames);
}

TEST_F(LatePictureTest, ASlowSeeksPictureIsDrawnLaterOnlyForItsOwnStep)
{
    {
        const clipgen::CScopedSetting slow(kDecodeDelay, kSlow);
        // Not drawn in time, then wanted still: the next step draws it.
        const auto start = std::chrono::steady_clock::now();
        m_canvas.Fill({ 1, 2, 3 });
        FFmpegFileSeekTo(m_handle, 20, TRUE);
        EXPECT_LT(std::chrono::steady_clock::now() - start, kPrompt);
        EXPECT_EQ(Shown(), kNothing);
        EXPECT_EQ(FFmpegFileGetFrame(m_handle), 19);
    }
    Sleep(kCatchUpMs);
    ForwardExactly(19, 21);

    {
        const clipgen::CScopedSetting slow(kDecodeDelay, kSlow);
        // Steps counted without it: it is not drawn for a later step.
        const auto start = std::chrono::steady_clock::now();
        FFmpegFileSeekTo(m_handle, 30, FALSE);
        EXPECT_LT(std::chrono::steady_clock::now() - start, kPrompt);
        EXPECT_EQ(FFmpegFileGetFrame(m_handle), 29);
        m_lastDrawn = kNothing; // a seek forgets the picture drawn before
        ForwardPromptly(29);
        ForwardPromptly(30);
        EXPECT_EQ(Shown(), kNothing);
    }
    Sleep(kCatchUpMs);
    ForwardExactly(31, 33);
    ForwardPatiently(33, 36);
}

// A caller that writes every picture waits for each step's own, from a
// decoder slower than the shipped wait; its own time-out ends the wait, and
// the step then counts as a late one.
TEST_F(LatePictureTest, AWaitingStepShowsItsOwnPictureWithinTheCallersTimeOut)
{
    {
        const clipgen::CScopedSetting slow(kDecodeDelay, L"100");
        ForwardPatiently(0, 6);
    }
    {
        const clipgen::CScopedSetting slow(kDecodeDelay, kSlow);
        EXPECT_LT(Forward(6, 50), kPrompt);
    }
    Sleep(kCatchUpMs);
    ForwardPatiently(7, 12);
}

} // namespace
