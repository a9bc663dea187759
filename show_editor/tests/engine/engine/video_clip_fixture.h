// A video program of one of the frame engine tests' clips filling a project
// of one segment of the clip's size, through the frame engine and the video
// library as users get them (the library's own short wait for a picture),
// and which of the clip's pictures the preview shows: ffmpeg's decode of
// each is listed beside the clip (its middle pixel, where the pictures
// differ). The middle of every frame the engine hands to the preview is
// kept, so that a frame drawn and replaced between two looks is seen too.
#pragma once

#include "JpegEncoder.h"
#include "TestSupport.h"
#include "frame_engine_fixture.h"
#include "program_video.h"

#include "fw_testing.h"

#include <chrono>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace enginetest {

// What PictureOf answers for a black middle and for one that is none of the
// clip's pictures.
constexpr int kBlack = -1;
constexpr int kNoPicture = -2;
// The longest a test waits for a picture that must come: far beyond what the
// slowest decode of the tests' delays takes on any machine (times the
// sandbox's factor).
constexpr DWORD kPictureComesMs = 60000;
// Whether the video library reads the tests' settings (the decode delay):
// its debug build does, the release build users get reads none.
#ifdef NDEBUG
constexpr bool kLibraryReadsTestSettings = false;
#else
constexpr bool kLibraryReadsTestSettings = true;
#endif

class VideoClipFixture : public EngineFixture {
protected:
    // The clip of the resource `clip` (width x height), ffmpeg's pictures
    // from `pictures`.
    void LoadClip(const wchar_t* clip, const wchar_t* pictures, int width, int height)
    {
        m_width = width;
        m_height = height;
        const std::vector<uint8_t> bytes = clipgen::ResourceBytes(clip);
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(clipgen::WriteFileBytes(m_path, bytes));
        const std::vector<uint8_t> text = clipgen::ResourceBytes(pictures);
        std::istringstream lines(std::string(text.begin(), text.end()));
        int r = 0;
        int g = 0;
        int b = 0;
        char comma = 0;
        while (lines >> r >> comma >> g >> comma >> b)
            m_expected.push_back({ r, g, b });
        ASSERT_FALSE(m_expected.empty());

        ShowClip(m_path, CPoint(width / 2, height / 2));
    }

    // A 1920 x 1080 MJPEG AVI of `count` busy pictures (each costs the
    // decoder what real footage costs) made here: picture i carries
    // FrameColour(i) in its top-left block, where the preview is watched.
    void MakeMjpegClip(int count)
    {
        m_width = 1920;
        m_height = 1080;
        clipgen::CJpegEncoder encoder;
        ASSERT_TRUE(encoder.Ready());
        clipgen::AviStream stream { clipgen::StreamKind::Mjpeg, m_width, m_height, {} };
        for (int i = 0; i < count; ++i) {
            stream.chunks.push_back(encoder.Encode(clipgen::TexturedPicture(m_width, m_height, i)));
            m_expected.push_back(clipgen::FrameColour(i));
        }
        ASSERT_TRUE(clipgen::WriteFileBytes(m_aviPath, clipgen::BuildAvi({ stream }, 25)));
        ShowClip(m_aviPath, CPoint(kCornerBlock, kCornerBlock));
    }

    // One segment of the clip's size, the clip's program filling it.
    void ShowClip(const std::wstring& path, CPoint watched)
    {
        m_doc.m_settings.m_width = m_width;
        m_doc.m_settings.m_height = m_height;
        AddView(m_doc.AddSegment(Pictures()), CRect(0, 0, m_width, m_height),
            { MediaProgram(MEDIA_VIDEO, path.c_str(), Pictures()) });
        m_doc.CountFrames();
        m_canvas.m_watched = watched;
        CreateEngine();
        m_engine->SetDecoders(nullptr); // the video library itself
    }

    int Pictures() const { return static_cast<int>(m_expected.size()); }

    // The clip's picture (from 0) whose middle the pixel (0x00RRGGBB) is.
    int PictureOf(DWORD pixel) const
    {
        const clipgen::Rgb middle { static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
            static_cast<int>(pixel & 0xFF) };
        if (middle.r == 0 && middle.g == 0 && middle.b == 0)
            return kBlack;
        for (size_t i = 0; i < m_expected.size(); ++i) {
            if (std::abs(middle.r - m_expected[i].r) <= kTolerance && std::abs(middle.g - m_expected[i].g) <= kTolerance
                && std::abs(middle.b - m_expected[i].b) <= kTolerance)
                return static_cast<int>(i);
        }
        return kNoPicture;
    }

    // The picture the preview's output image shows now.
    int PictureShown() const { return PictureOf(OutputPixel(m_canvas.m_watched.x, m_canvas.m_watched.y)); }

    // The pictures of the frames handed to the preview since the last call.
    std::vector<int> TakeHanded()
    {
        std::vector<int> pictures;
        for (const DWORD pixel : m_canvas.m_frames)
            pictures.push_back(PictureOf(pixel));
        m_canvas.m_frames.clear();
        return pictures;
    }

    // Dispatches messages until the preview shows `picture`; the frames
    // handed meanwhile are added to `handed`, and `took` gets how long it
    // took.
    bool PumpUntilShown(int picture, std::vector<int>& handed, std::chrono::steady_clock::duration* took = nullptr)
    {
        const auto start = std::chrono::steady_clock::now();
        const bool shown = fwtest::PumpUntil([&] { return PictureShown() == picture; }, kPictureComesMs);
        if (took != nullptr)
            *took = std::chrono::steady_clock::now() - start;
        const std::vector<int> more = TakeHanded();
        handed.insert(handed.end(), more.begin(), more.end());
        return shown;
    }

    // The pictures of `handed` that are none of `allowed`.
    static std::vector<int> Outside(const std::vector<int>& handed, const std::set<int>& allowed)
    {
        std::vector<int> outside;
        for (const int picture : handed) {
            if (allowed.count(picture) == 0)
                outside.push_back(picture);
        }
        return outside;
    }

    // Positions given at rest, each stopped (play state 2) or paused (1),
    // with the player's stop (which closes the decoders) before the seek or
    // not: each shows the clip's picture of its frame once it is decoded,
    // and until then the picture shown before (black only before the first
    // picture ever).
    struct SRestSeek {
        int playState;
        int frame;
        bool stop;
    };
    void ExpectEachPositionsOwnPicture(const std::vector<SRestSeek>& seeks)
    {
        int before = kBlack;
        for (const SRestSeek& seek : seeks) {
            SCOPED_TRACE(testing::Message() << "frame " << seek.frame);
            if (seek.stop)
                m_engine->StopPlay();
            m_doc.m_playState = seek.playState;
            m_engine->SeekToFrame(seek.frame);
            std::vector<int> handed;
            EXPECT_TRUE(PumpUntilShown(seek.frame, handed)) << "shows " << PictureShown();
            EXPECT_TRUE(Outside(handed, { before, seek.frame }).empty()) << "shown:" << Listed(handed);
            EXPECT_EQ(seek.frame, m_engine->GetShownFrame());
            before = seek.frame;
        }
    }

    // Shows `frame` at rest and waits until its picture is there (no check).
    void RestAt(int frame)
    {
        m_engine->SeekToFrame(frame);
        std::vector<int> handed;
        ASSERT_TRUE(PumpUntilShown(frame, handed)) << "frame " << frame << " shows " << PictureShown();
    }

    // The pictures in order, each run of one picture once: "5 5 7 7 7 9" is
    // "5 7 9".
    static std::string Listed(const std::vector<int>& pictures)
    {
        std::ostringstream text;
        for (size_t i = 0; i < pictures.size(); ++i) {
            if (i > 0 && pictures[i] == pictures[i - 1])
                continue;
            text << ' ';
            if (pictures[i] == kBlack)
                text << "black";
            else
                text << pictures[i];
        }
        return text.str();
    }

    static long long Ms(std::chrono::steady_clock::duration d)
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    }

    clipgen::CTempFolder m_folder { L"engine_video" };
    const std::wstring m_path = m_folder.File(L"clip.mkv");
    const std::wstring m_aviPath = m_folder.File(L"clip.avi");
    std::vector<clipgen::Rgb> m_expected;
    int m_width = 0;
    int m_height = 0;
    // Inside the top-left block of clipgen::TexturedPicture.
    static constexpr int kCornerBlock = 32;
    // The library's own wait for a picture, as users get it.
    const clipgen::CScopedSetting m_shippedWait { L"LEDSUITE_REELCORE_PICTURE_WAIT_MS", nullptr };
    const clipgen::CScopedSetting m_noDelay { L"LEDSUITE_REELCORE_DECODE_DELAY_MS", nullptr };

private:
    // How far a channel of the preview may lie from ffmpeg's (its own
    // scaler's rounding); the pictures of the clips differ by about 32 in a
    // channel.
    static constexpr int kTolerance = 6;
};

} // namespace enginetest
