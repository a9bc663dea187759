// A video program played by the frame engine with the video library as users
// get it, the clip decoding slower than the show plays (the library's delay
// before each packet decoded): the preview moves on through the clip's
// pictures, each at or behind its frame, a picture shown stays until a newer
// one comes (also across a seek whose picture is late), and a clip with a key
// every second stays within about a key's distance of the show, down to its
// last part. The 1080p clip with a single key, and a smaller one with a key
// every second (the skips to keys are about keys, not sizes; its pictures
// leave the delay most of a decode's cost under the emulator too). What the
// preview shows is read in every frame the engine hands it; nothing here
// expects a picture within a time.
#include "video_clip_fixture.h"

#include <algorithm>
#include <set>

namespace enginetest {
namespace {

constexpr wchar_t kDecodeDelay[] = L"LEDSUITE_REELCORE_DECODE_DELAY_MS";
// The clip with a key every 25 pictures up to picture 100, and a second's
// frames of the project (25 a second).
constexpr int kKeysApart = 25;
constexpr int kLastKey = 100;
constexpr int kSecond = 25;

class VideoPlayingTest : public VideoClipFixture {
protected:
    // The frame shown and the picture of each frame handed to the preview
    // while the show plays, until done() holds (at most kPictureComesMs).
    struct SShown {
        int frame;
        int picture;
    };
    std::vector<SShown> Play(const std::function<bool(const std::vector<SShown>&)>& done)
    {
        std::vector<SShown> shown;
        m_doc.m_playState = 0;
        m_engine->StartPlay();
        fwtest::PumpUntil(
            [&] {
                for (const int picture : TakeHanded())
                    shown.push_back({ m_engine->GetShownFrame(), picture });
                return done(shown);
            },
            kPictureComesMs);
        return shown;
    }

    static std::string Listed(const std::vector<SShown>& shown)
    {
        std::ostringstream text;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (i == 0 || shown[i].picture != shown[i - 1].picture)
                text << ' ' << shown[i].picture << '@' << shown[i].frame;
        }
        return text.str();
    }
};

// Play from a position at rest, the clip decoding slower than the show
// plays: the pictures move on, each at or behind its frame and never back
// while the show runs (it starts again from its first frame at its end), and
// none is black.
TEST_F(VideoPlayingTest, PlayShowsMovingPicturesWhenTheClipDecodesSlowerThanTheShowPlays)
{
    LoadClip(L"ENGINE_FAR_KEYS_MKV", L"ENGINE_FAR_KEYS_TXT", 1920, 1080);
    RestAt(5);
    const clipgen::CScopedSetting slow(kDecodeDelay, L"60");
    std::set<int> moved;
    const std::vector<SShown> shown = Play([&](const std::vector<SShown>& so) {
        for (const SShown& s : so) {
            if (s.picture > 5)
                moved.insert(s.picture);
        }
        return moved.size() >= 2;
    });
    m_engine->StopPlay();
    EXPECT_GE(moved.size(), 2u) << "shown (picture@frame):" << Listed(shown);
    int runPicture = 5;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (i > 0 && shown[i].frame < shown[i - 1].frame)
            runPicture = 0; // the show starts again
        const SShown& s = shown[i];
        EXPECT_TRUE(s.picture >= runPicture && s.picture <= s.frame)
            << s.picture << '@' << s.frame << "; shown (picture@frame):" << Listed(shown);
        runPicture = std::max(runPicture, s.picture);
    }
}

// A seek while playing whose picture is late (decoded from the key before
// it): until a picture of the new place has come, the preview shows the
// picture from before the seek, not black; then it goes on from the new
// place.
TEST_F(VideoPlayingTest, ALateSeekWhilePlayingKeepsThePictureBeforeUntilTheNewPlacesFirst)
{
    LoadClip(L"ENGINE_KEYS_25_APART_MKV", L"ENGINE_KEYS_25_APART_TXT", 640, 360);
    RestAt(0);
    const clipgen::CScopedSetting slow(kDecodeDelay, L"25");
    std::vector<SShown> shown
        = Play([](const std::vector<SShown>& so) { return !so.empty() && so.back().picture >= 8; });
    ASSERT_FALSE(shown.empty());
    const int before = shown.back().picture;
    ASSERT_GE(before, 8) << "shown:" << Listed(shown);
    constexpr int kSought = 55; // five pictures past the key at 50
    m_engine->SeekToFrame(kSought);
    shown.clear();
    fwtest::PumpUntil(
        [&] {
            for (const int picture : TakeHanded())
                shown.push_back({ m_engine->GetShownFrame(), picture });
            return !shown.empty() && shown.back().picture >= kSought;
        },
        kPictureComesMs);
    m_engine->StopPlay();
    ASSERT_FALSE(shown.empty());
    EXPECT_GE(shown.back().picture, kSought) << "shown (picture@frame):" << Listed(shown);
    for (const SShown& s : shown) {
        EXPECT_TRUE(s.picture == before || (s.picture >= kSought && s.picture <= s.frame))
            << s.picture << '@' << s.frame << ", before the seek " << before << "; shown:" << Listed(shown);
        if (s.picture != before)
            break;
    }
}

// A clip with a key every second up to picture 100 of its 150 that decodes
// several times slower than the show plays, over a pass of its program: the
// picture shown never lies further behind its frame than a key's distance,
// a second, and the longest the preview waited for a new picture in the run
// (the decoder skips ahead to the key before the show's frame as soon as it
// knows it, as players drop pictures, and looks for the keys ahead once it
// is a second behind; meanwhile the picture before stays). The pictures
// shown reach the clip's last two seconds, after its last key. Without the
// skips the distance grows by more than half a second every second, while
// the pictures keep coming a few frames apart.
TEST_F(VideoPlayingTest, ASlowClipStaysWithinAKeysDistanceOfTheShowAndShowsItsLastPart)
{
    LoadClip(L"ENGINE_KEYS_25_APART_MKV", L"ENGINE_KEYS_25_APART_TXT", 640, 360);
    RestAt(0);
    const clipgen::CScopedSetting slow(kDecodeDelay, L"100");
    const int last = Pictures() - 1;
    const std::vector<SShown> shown
        = Play([last](const std::vector<SShown>& so) { return !so.empty() && so.back().frame >= last; });
    m_engine->StopPlay();
    ASSERT_FALSE(shown.empty());
    ASSERT_GE(shown.back().frame, last) << "shown (picture@frame):" << Listed(shown);

    int longestWait = 0;
    for (size_t i = 1, since = 0; i < shown.size(); ++i) {
        if (shown[i].picture != shown[since].picture) {
            longestWait = std::max(longestWait, shown[i].frame - shown[since].frame);
            since = i;
        }
    }
    const int bound = kKeysApart + kSecond + longestWait;
    int furthest = 0;
    for (const SShown& s : shown) {
        EXPECT_TRUE(s.picture >= 0 && s.picture <= s.frame && s.frame - s.picture <= bound)
            << s.picture << '@' << s.frame << ", at most " << bound
            << " behind; shown (picture@frame):" << Listed(shown);
        furthest = std::max(furthest, s.picture);
    }
    EXPECT_GT(furthest, kLastKey) << "shown (picture@frame):" << Listed(shown);
}

} // namespace
} // namespace enginetest
