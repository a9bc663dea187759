// A video program of a 1080p clip whose pictures lie far from its key
// picture, through the frame engine and the video library as users get them
// (the library's own short wait for a picture): at rest a seek shows
// ffmpeg's picture of that very frame once it is decoded, without anything
// more done, and play shows moving pictures when the clip decodes slower
// than the show plays.
#include "TestSupport.h"
#include "frame_engine_fixture.h"
#include "program_video.h"

#include "fw_testing.h"

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

namespace enginetest {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// How far a channel of the preview may lie from ffmpeg's (its own scaler's
// rounding); the pictures of the clip differ by about 32 in a channel.
constexpr int kTolerance = 6;

class VideoAtRestTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        const std::vector<uint8_t> clip = clipgen::ResourceBytes(L"ENGINE_FAR_KEYS_MKV");
        ASSERT_FALSE(clip.empty());
        ASSERT_TRUE(clipgen::WriteFileBytes(m_path, clip));
        const std::vector<uint8_t> text = clipgen::ResourceBytes(L"ENGINE_FAR_KEYS_TXT");
        std::istringstream lines(std::string(text.begin(), text.end()));
        int r = 0;
        int g = 0;
        int b = 0;
        char comma = 0;
        while (lines >> r >> comma >> g >> comma >> b)
            m_expected.push_back({ r, g, b });
        ASSERT_FALSE(m_expected.empty());

        m_doc.m_settings.m_width = kWidth;
        m_doc.m_settings.m_height = kHeight;
        const int frames = static_cast<int>(m_expected.size());
        AddView(m_doc.AddSegment(frames), CRect(0, 0, kWidth, kHeight),
            { MediaProgram(MEDIA_VIDEO, m_path.c_str(), frames) });
        m_doc.CountFrames();
        CreateEngine();
        m_engine->SetDecoders(nullptr); // the video library itself
    }

    // The preview's middle pixel, where the clip's pictures differ.
    clipgen::Rgb Middle() const
    {
        const DWORD pixel = OutputPixel(kWidth / 2, kHeight / 2);
        return { static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
            static_cast<int>(pixel & 0xFF) };
    }
    // The clip's picture the preview shows; -1 for black, -2 for none of them.
    int PictureShown() const
    {
        const clipgen::Rgb middle = Middle();
        if (middle.r == 0 && middle.g == 0 && middle.b == 0)
            return -1;
        for (size_t i = 0; i < m_expected.size(); ++i) {
            if (std::abs(middle.r - m_expected[i].r) <= kTolerance && std::abs(middle.g - m_expected[i].g) <= kTolerance
                && std::abs(middle.b - m_expected[i].b) <= kTolerance)
                return static_cast<int>(i);
        }
        return -2;
    }

    clipgen::CTempFolder m_folder { L"engine_at_rest" };
    const std::wstring m_path = m_folder.File(L"far-keys.mkv");
    std::vector<clipgen::Rgb> m_expected;
    // The library's own wait for a picture, as users get it.
    const clipgen::CScopedSetting m_shippedWait { L"LEDSUITE_REELCORE_PICTURE_WAIT_MS", nullptr };
};

// Stopped, then paused: a seek far past the key, one back and one ahead
// again. Each shows ffmpeg's picture of the frame sought once it has been
// decoded, and nothing but black before (never another frame's picture).
TEST_F(VideoAtRestTest, ASeekAtRestShowsThePictureOfThatFrameOnceDecoded)
{
    const struct {
        int playState;
        int frame;
    } seeks[] = { { 2, 55 }, { 2, 20 }, { 1, 41 } };
    for (const auto& seek : seeks) {
        m_doc.m_playState = seek.playState;
        m_engine->SeekToFrame(seek.frame);
        std::set<int> before;
        const bool shown = fwtest::PumpUntil(
            [&] {
                const int picture = PictureShown();
                if (picture != seek.frame)
                    before.insert(picture);
                return picture == seek.frame;
            },
            60000);
        EXPECT_TRUE(shown) << "frame " << seek.frame << " shows picture " << PictureShown();
        before.erase(-1);
        EXPECT_TRUE(before.empty()) << "frame " << seek.frame << " showed picture " << *before.begin();
        EXPECT_EQ(seek.frame, m_engine->GetShownFrame());
    }
}

// Play from a position at rest, with the clip decoding slower than the show
// plays (the library's delay before each packet above the 40 ms between
// frames at 25 a second): the preview moves on through the clip's pictures,
// each at or behind its frame and in order while the show runs on (it starts
// again from its first frame at its end), and a picture shown stays until a
// newer one comes, never black.
TEST_F(VideoAtRestTest, PlayShowsMovingPicturesWhenTheClipDecodesSlowerThanTheShowPlays)
{
    m_engine->SeekToFrame(5);
    ASSERT_TRUE(fwtest::PumpUntil([&] { return PictureShown() == 5; }, 60000)) << PictureShown();
    const clipgen::CScopedSetting slow(L"LEDSUITE_REELCORE_DECODE_DELAY_MS", L"60");
    m_doc.m_playState = 0;
    m_engine->StartPlay();
    std::set<int> moved;
    std::string seen;
    std::string wrong;
    int lastPicture = 5;
    int lastFrame = 5;
    int runPicture = 5; // the newest picture of this run of the show
    int drawn = 5; // the picture the view's buffer holds, kept until a newer comes
    fwtest::PumpUntil(
        [&] {
            const int picture = PictureShown();
            const int frame = m_engine->GetShownFrame();
            if (frame < lastFrame)
                runPicture = -1; // the show starts again
            if (picture != lastPicture) {
                std::ostringstream at;
                at << ' ' << picture << '@' << frame;
                seen += at.str();
                // Past the last frame the output image is cleared for the
                // show's start again.
                const bool showEnd = frame == static_cast<int>(m_expected.size()) - 1;
                const bool blanked = picture < 0 && !showEnd;
                const bool misplaced = picture >= 0 && picture != drawn && (picture > frame || picture < runPicture);
                if (blanked || misplaced)
                    wrong += at.str();
                if (picture >= 0) {
                    runPicture = picture;
                    drawn = picture;
                    if (picture != 5)
                        moved.insert(picture);
                }
            }
            lastPicture = picture;
            lastFrame = frame;
            return moved.size() >= 2;
        },
        60000);
    m_engine->StopPlay();
    EXPECT_GE(moved.size(), 2u) << "pictures shown (picture@frame):" << seen;
    EXPECT_TRUE(wrong.empty()) << "out of place:" << wrong << "; pictures shown (picture@frame):" << seen;
}

} // namespace
} // namespace enginetest
