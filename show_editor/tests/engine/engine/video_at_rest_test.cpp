// A video program of a 1080p clip whose pictures lie far from its only key
// picture, at rest (stopped or paused) in the frame engine with the video
// library as users get it: a position shows ffmpeg's picture of that very
// frame once it is decoded, and the picture shown before stays until then,
// never black; a step of one frame costs about one picture's decode, not a
// decode from the key; a newer position replaces one still on its way; Pause
// shows the paused frame's own picture. Where a cost is checked, the
// library's delay before each packet decoded makes a decode from the key
// slow beyond doubt, and the cost is weighed against one measured in the
// same run, never against a time of its own.
#include "video_clip_fixture.h"

#include <algorithm>
#include <set>

namespace enginetest {
namespace {

using Clock = std::chrono::steady_clock;

constexpr wchar_t kDecodeDelay[] = L"LEDSUITE_REELCORE_DECODE_DELAY_MS";

class VideoAtRestTest : public VideoClipFixture {
protected:
    void SetUp() override
    {
        VideoClipFixture::SetUp();
        LoadClip(L"ENGINE_FAR_KEYS_MKV", L"ENGINE_FAR_KEYS_TXT", 1920, 1080);
    }
};

// Stopped, then paused: seeks far past the key, back and ahead again, and
// the stop's return to the first frame. Each shows ffmpeg's picture of the
// frame once it has been decoded, and until then the picture shown before
// (black only before the first picture ever).
TEST_F(VideoAtRestTest, APositionShowsItsPictureOnceDecodedAndThePictureBeforeUntilThen)
{
    ExpectEachPositionsOwnPicture(
        { { 2, 55, false }, { 2, 20, false }, { 1, 41, false }, { 2, 0, true }, { 1, 33, false } });
}

class MjpegAtRestTest : public VideoClipFixture {
protected:
    static constexpr int kPictures = 30;
    void SetUp() override
    {
        VideoClipFixture::SetUp();
        MakeMjpegClip(kPictures);
    }
};

// The same in a 1080p MJPEG AVI, whose first far seek decodes the chunk the
// picture would lie in while the chunks before it are scanned: the far seek
// right after the open, back, ahead to the last picture, the stop's return
// to the first frame and another far seek.
TEST_F(MjpegAtRestTest, APositionShowsItsPictureOnceDecodedAndThePictureBeforeUntilThen)
{
    ExpectEachPositionsOwnPicture(
        { { 2, 23, false }, { 2, 6, false }, { 1, kPictures - 1, false }, { 2, 0, true }, { 1, 17, false } });
}

// Steps of one frame at rest, each waited for, far from the key: each shows
// its own picture after only the picture before, and in far less time than
// the decode from the key that the first position took (a step decodes at
// most its own picture, often decoded already). A step back decodes from
// the key again, and shows its picture too.
TEST_F(VideoAtRestTest, OneFrameStepsAtRestEachShowTheirPictureWithoutADecodeFromTheKey)
{
    if (!kLibraryReadsTestSettings)
        GTEST_SKIP() << "the release library has no decode delay";
    const clipgen::CScopedSetting slow(kDecodeDelay, L"150");
    constexpr int kFirst = 34;
    m_engine->SeekToFrame(kFirst);
    std::vector<int> handed;
    Clock::duration fromKey {};
    ASSERT_TRUE(PumpUntilShown(kFirst, handed, &fromKey)) << "shows " << PictureShown();
    std::ostringstream steps;
    Clock::duration longest {};
    for (const int frame : { 35, 36, 37, 38, 39, 40, 39 }) {
        SCOPED_TRACE(testing::Message() << "step to " << frame);
        const int before = m_engine->GetShownFrame();
        handed.clear();
        m_engine->SeekToFrame(frame);
        Clock::duration took {};
        EXPECT_TRUE(PumpUntilShown(frame, handed, &took)) << "shows " << PictureShown();
        EXPECT_TRUE(Outside(handed, { before, frame }).empty()) << "shown:" << Listed(handed);
        steps << ' ' << frame << ": " << Ms(took) << " ms";
        if (frame > before)
            longest = std::max(longest, took);
    }
    EXPECT_LT(longest * 4, fromKey) << "frame " << kFirst << " from the key: " << Ms(fromKey)
                                    << " ms; steps:" << steps.str();
}

// A drag of the slider back across many positions, each given to the engine
// before the one before it has its picture: the last position's picture
// comes about as soon as when that position is sought alone (the decoding
// towards the positions passed stops as each newer one comes), and on the
// way the preview shows only the picture it started from and pictures of
// positions asked for, never black.
TEST_F(VideoAtRestTest, ADragShowsTheLastPositionsPictureWithinOneDecode)
{
    if (!kLibraryReadsTestSettings)
        GTEST_SKIP() << "the release library has no decode delay";
    constexpr int kFrom = 58;
    constexpr int kTo = 12;
    RestAt(kFrom);
    const clipgen::CScopedSetting slow(kDecodeDelay, L"100");
    std::vector<int> handed;
    m_engine->SeekToFrame(kTo);
    Clock::duration alone {};
    ASSERT_TRUE(PumpUntilShown(kTo, handed, &alone)) << "shows " << PictureShown();
    {
        const clipgen::CScopedSetting quick(kDecodeDelay, nullptr);
        RestAt(kFrom);
    }

    handed.clear();
    std::set<int> allowed { kFrom, kTo };
    for (int frame = kFrom - 1; frame > kTo; frame -= 3) {
        allowed.insert(frame);
        m_engine->SeekToFrame(frame);
        // A mouse move or so later: the drag is faster than the decode.
        ::Sleep(15);
        fwtest::PumpPending();
    }
    m_engine->SeekToFrame(kTo);
    Clock::duration dragged {};
    EXPECT_TRUE(PumpUntilShown(kTo, handed, &dragged)) << "shows " << PictureShown();
    EXPECT_TRUE(Outside(handed, allowed).empty()) << "shown:" << Listed(handed);
    EXPECT_LT(dragged, alone * 2) << "after the drag " << Ms(dragged) << " ms, alone " << Ms(alone) << " ms";
}

// Pause while a clip that decodes slower than the show lags behind it: the
// late picture stays until the paused frame's own picture has come, which
// then shows; nothing else and nothing black on the way. Each frame handed
// to the preview takes longer than the show's pace, as on a loaded machine:
// the play timer is due again as each frame is done.
TEST_F(VideoAtRestTest, PauseShowsThePausedFramesOwnPicture)
{
    if (!kLibraryReadsTestSettings)
        GTEST_SKIP() << "the release library has no decode delay";
    RestAt(5);
    const clipgen::CScopedSetting slow(kDecodeDelay, L"120");
    m_doc.m_playState = 0;
    m_canvas.m_holdMs = 60; // a frame is 40 ms at the project's 25 a second
    m_engine->StartPlay();
    // Played until the picture shown has moved and lies behind its frame.
    int late = kBlack;
    ASSERT_TRUE(fwtest::PumpUntil(
        [&] {
            late = PictureShown();
            return late > 6 && late < m_engine->GetShownFrame();
        },
        kPictureComesMs))
        << "shows " << PictureShown() << " at frame " << m_engine->GetShownFrame();
    TakeHanded();
    m_doc.m_playState = 1;
    m_engine->PausePlay();
    const int paused = m_engine->GetShownFrame();
    std::vector<int> handed;
    EXPECT_TRUE(PumpUntilShown(paused, handed)) << "paused at " << paused << ", shows " << PictureShown();
    EXPECT_TRUE(Outside(handed, { late, paused }).empty()) << "late " << late << ", shown:" << Listed(handed);
    EXPECT_EQ(paused, m_engine->GetShownFrame());
}

} // namespace
} // namespace enginetest
