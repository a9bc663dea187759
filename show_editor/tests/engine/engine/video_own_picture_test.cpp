// Two video programs in one 1080p view, A (the 1080p clip whose only key is
// its first picture, 60 frames) and then B (the 640 x 360 clip, 150 frames),
// at rest in the frame engine with the video library as users get it: a
// position in A's part shows A's own picture, the picture A showed before, or
// black (with a sign once its picture takes longer than half a second),
// never B's; a program whose file is gone shows black and says so; the
// view's brightness is applied once to the program's own picture; a step
// back to a picture just shown decodes nothing. The library's delay before
// each packet decoded makes a decode slow beyond doubt; no verdict depends on
// how fast the machine is.
#include "video_clip_fixture.h"

#include "video_program_picture.h"

#include <algorithm>
#include <set>

namespace enginetest {
namespace {

using Clock = std::chrono::steady_clock;

constexpr wchar_t kOwnDecodeDelay[] = L"LEDSUITE_REELCORE_DECODE_DELAY_MS";
constexpr int kFramesA = 60;
constexpr int kFramesB = 150;
// A's picture far from its key, and B's position (B's picture 80).
constexpr int kInA = 50;
constexpr int kInB = kFramesA + 80;

class VideoOwnPictureTest : public VideoClipFixture {
protected:
    // A's clip at `pathA` (another name for a file that is gone), B's at its
    // own path; the view's brightness.
    void Build(const std::wstring& pathA, int brightness = 100)
    {
        m_width = 1920;
        m_height = 1080;
        ASSERT_TRUE(clipgen::WriteFileBytes(m_path, clipgen::ResourceBytes(L"ENGINE_FAR_KEYS_MKV")));
        ASSERT_TRUE(clipgen::WriteFileBytes(m_pathB, clipgen::ResourceBytes(L"ENGINE_KEYS_25_APART_MKV")));
        m_expected = Middles(L"ENGINE_FAR_KEYS_TXT");
        m_expectedB = Middles(L"ENGINE_KEYS_25_APART_TXT");
        ASSERT_EQ(static_cast<int>(m_expected.size()), kFramesA);
        ASSERT_EQ(static_cast<int>(m_expectedB.size()), kFramesB);
        m_doc.m_settings.m_width = m_width;
        m_doc.m_settings.m_height = m_height;
        ProgramView* view = AddView(m_doc.AddSegment(kFramesA + kFramesB), CRect(0, 0, m_width, m_height),
            { MediaProgram(MEDIA_VIDEO, pathA.c_str(), kFramesA),
                MediaProgram(MEDIA_VIDEO, m_pathB.c_str(), kFramesB) });
        view->m_brightness = brightness;
        m_doc.CountFrames();
        m_canvas.m_watched = CPoint(m_width / 2, m_height / 2);
        CreateEngine();
        m_engine->SetDecoders(nullptr);
    }

    static std::vector<clipgen::Rgb> Middles(const wchar_t* resource)
    {
        const std::vector<uint8_t> text = clipgen::ResourceBytes(resource);
        std::istringstream lines(std::string(text.begin(), text.end()));
        std::vector<clipgen::Rgb> middles;
        int r = 0;
        int g = 0;
        int b = 0;
        char comma = 0;
        while (lines >> r >> comma >> g >> comma >> b)
            middles.push_back({ r, g, b });
        return middles;
    }

    static bool Near(DWORD pixel, const clipgen::Rgb& want)
    {
        return std::abs(static_cast<int>((pixel >> 16) & 0xFF) - want.r) <= kNear
            && std::abs(static_cast<int>((pixel >> 8) & 0xFF) - want.g) <= kNear
            && std::abs(static_cast<int>(pixel & 0xFF) - want.b) <= kNear;
    }

    // The sign's box at the view's top left corner.
    COLORREF SignCorner() const
    {
        const DWORD pixel = OutputPixel(1, 1);
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }

    // Shows B's picture at rest.
    void RestInB()
    {
        m_engine->SeekToFrame(kInB);
        ASSERT_TRUE(fwtest::PumpUntil(
            [&] { return Near(OutputPixel(m_width / 2, m_height / 2), m_expectedB[kInB - kFramesA]); },
            kPictureComesMs));
        TakeHanded();
    }

    static constexpr int kNear = 6;
    const std::wstring m_pathB = m_folder.File(L"other clip.mkv");
    std::vector<clipgen::Rgb> m_expectedB;
};

// From B's part into A's, A's picture slow to decode: until it comes the
// preview shows black or the picture A showed before, never B's picture; after half a second (not before)
// a sign says A's picture is coming, and it goes when the picture comes.
TEST_F(VideoOwnPictureTest, MovingIntoAnotherProgramsPartShowsItsOwnPictureOrBlackWithASignWhileSlow)
{
    if (!kLibraryReadsTestSettings)
        GTEST_SKIP() << "the release library has no decode delay";
    Build(m_path);
    // A shows a picture of its own first, which it may show again.
    constexpr int kShownBefore = kInA - 10;
    RestAt(kShownBefore);
    RestInB();
    ASSERT_NE(PictureShown(), kInA) << "B's picture looks like A's";
    ASSERT_NE(PictureShown(), kShownBefore) << "B's picture looks like A's";
    const clipgen::CScopedSetting slow(kOwnDecodeDelay, L"150");
    const auto start = Clock::now();
    m_engine->SeekToFrame(kInA);
    std::vector<int> seen;
    bool signEarly = false;
    bool signSeen = false;
    const bool shown = fwtest::PumpUntil(
        [&] {
            const bool sign = SignCorner() == kComingSignColour;
            const int picture = PictureShown();
            seen.push_back(picture);
            signEarly = signEarly || (sign && Clock::now() - start < std::chrono::milliseconds(kComingSignMs));
            signSeen = signSeen || sign;
            return picture == kInA;
        },
        kPictureComesMs);
    EXPECT_TRUE(shown) << "shows " << PictureShown();
    std::vector<int> handed = TakeHanded();
    handed.insert(handed.end(), seen.begin(), seen.end());
    for (const int picture : handed)
        EXPECT_TRUE(picture == kBlack || picture == kShownBefore || picture == kInA) << "shown:" << Listed(handed);
    EXPECT_TRUE(signSeen) << "no sign while A's picture was coming";
    EXPECT_FALSE(signEarly) << "the sign came before half a second";
    EXPECT_NE(SignCorner(), kComingSignColour) << "the sign stays after the picture came";
}

// A's file was renamed after the project was made: its part shows black
// with a sign naming the file, never B's picture, for as long as it is
// shown.
TEST_F(VideoOwnPictureTest, AProgramWhoseFileIsGoneShowsBlackAndSaysSo)
{
    Build(m_folder.File(L"renamed away.mkv"));
    RestInB();
    m_engine->SeekToFrame(kInA);
    EXPECT_EQ(PictureShown(), kBlack);
    EXPECT_EQ(SignCorner(), kMissingSignColour);
    const auto until = Clock::now() + std::chrono::milliseconds(1500);
    while (Clock::now() < until) {
        fwtest::PumpPending();
        ::Sleep(20);
    }
    m_engine->SeekToFrame(kInA + 1);
    const std::vector<int> handed = TakeHanded();
    for (const int picture : handed)
        EXPECT_EQ(picture, kBlack) << "shown:" << Listed(handed);
    EXPECT_EQ(SignCorner(), kMissingSignColour);
}

// A view at half brightness: each draw of the position scales the program's
// own picture once, also the draws while a fresh decoder (after a stop)
// brings the picture again slowly and the sign's redraw.
TEST_F(VideoOwnPictureTest, TheViewsBrightnessIsAppliedOnceToTheProgramsOwnPicture)
{
    if (!kLibraryReadsTestSettings)
        GTEST_SKIP() << "the release library has no decode delay";
    Build(m_path, 50);
    const clipgen::Rgb own = m_expected[kInA];
    const clipgen::Rgb once { own.r * 50 / 100, own.g * 50 / 100, own.b * 50 / 100 };
    m_engine->SeekToFrame(kInA);
    ASSERT_TRUE(fwtest::PumpUntil([&] { return Near(OutputPixel(m_width / 2, m_height / 2), once); }, kPictureComesMs));
    m_engine->StopPlay();
    TakeHanded();
    const clipgen::CScopedSetting slow(kOwnDecodeDelay, L"150");
    m_doc.m_playState = 2;
    m_engine->SeekToFrame(kInA);
    // Past the sign's redraw, with A's picture still on its way.
    const auto until = Clock::now() + std::chrono::milliseconds(3 * kComingSignMs);
    while (Clock::now() < until) {
        fwtest::PumpPending();
        ::Sleep(20);
    }
    const std::vector<DWORD> frames = m_canvas.m_frames;
    ASSERT_FALSE(frames.empty());
    for (const DWORD pixel : frames) {
        EXPECT_TRUE(Near(pixel, once) || (pixel & 0xFFFFFF) == 0)
            << std::hex << pixel << " for " << once.r << ',' << once.g << ',' << once.b;
    }
}

// Steps forward at rest, each waited for, then back and forward again over
// them with the decoder held up for a minute per packet: each step back
// shows its picture at once, which only a picture kept can give.
TEST_F(VideoOwnPictureTest, AStepBackToPicturesJustShownDecodesNothing)
{
    if (!kLibraryReadsTestSettings)
        GTEST_SKIP() << "the release library has no decode delay";
    Build(m_path);
    for (const int frame : { 34, 35, 36, 37 })
        RestAt(frame);
    const clipgen::CScopedSetting held(kOwnDecodeDelay, L"60000");
    for (const int frame : { 36, 35, 34, 35, 36 }) {
        m_engine->SeekToFrame(frame);
        EXPECT_EQ(PictureShown(), frame) << "step to " << frame;
    }
}

} // namespace
} // namespace enginetest
