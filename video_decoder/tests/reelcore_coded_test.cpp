// Inter-coded clips, whose pictures are decoded forward from an earlier key
// frame (H.264, MPEG-2 and MPEG-4 part 2 with B-frames, a key frame every 12
// pictures), clean and each with one damaged packet: a seek to any picture
// shows what stepping shows there, and so do the two steps after it; the
// length the library reports is the number of pictures stepping plays; clean
// clips step through every picture in order. The clips are made by
// clips/make-clips.py and built into this program (reelcore_coded_test.rc).
#include "Reelcore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using namespace clipgen;

namespace {

constexpr int kPictures = 36; // of every clip as encoded
constexpr int kWidth = 64;
constexpr int kHeight = 48;
// Steps taken past the reported length, to see whether pictures still come.
constexpr int kStepsPast = 4;
// Never drawn by a clip: the canvas is filled with it before each step.
constexpr Rgb kBlank { 255, 0, 255 };
constexpr int kNothingDrawn = -2;

struct SCodedClip {
    const char* name;
    const wchar_t* resource;
    const wchar_t* file;
    bool clean;
};

const SCodedClip kClips[] = {
    { "h264_bframes_mp4", L"H264_BFRAMES_MP4", L"clip.mp4", true },
    { "h264_bframes_mkv", L"H264_BFRAMES_MKV", L"clip.mkv", true },
    { "h264_bframes_ts", L"H264_BFRAMES_TS", L"clip.ts", true },
    { "mpeg2_bframes_ts", L"MPEG2_BFRAMES_TS", L"clip.ts", true },
    { "mpeg2_mpg", L"MPEG2_MPG", L"clip.mpg", true },
    { "mpeg4_avi", L"MPEG4_AVI", L"clip.avi", true },
    // Block 14 (in the file's order) stored twice, same bytes and time code.
    { "h264_block_twice_mkv", L"H264_BLOCK_TWICE_MKV", L"clip.mkv", false },
    // Packet 13 (a P-frame) shown two pictures later than encoded.
    { "h264_retimed_mkv", L"H264_RETIMED_MKV", L"clip.mkv", false },
    { "h264_retimed_mp4", L"H264_RETIMED_MP4", L"clip.mp4", false },
    // Packet 15 missing; the packets after it keep their times.
    { "h264_dropped_mp4", L"H264_DROPPED_MP4", L"clip.mp4", false },
    // The first 17 packets overwritten with noise.
    { "h264_first_17_damaged_mkv", L"H264_FIRST_17_DAMAGED_MKV", L"clip.mkv", false },
    // The first block 5 s past its cluster's time: past the clip's end.
    { "h264_first_past_end_mkv", L"H264_FIRST_PAST_END_MKV", L"clip.mkv", false },
};

// Names a clip in failure messages.
void PrintTo(const SCodedClip& clip, std::ostream* out)
{
    *out << clip.name;
}

std::vector<uint8_t> ResourceBytes(const wchar_t* name)
{
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(module, name, reinterpret_cast<LPCWSTR>(RT_RCDATA));
    if (found == nullptr)
        return {};
    const HGLOBAL loaded = LoadResource(module, found);
    const auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
    if (bytes == nullptr)
        return {};
    return std::vector<uint8_t>(bytes, bytes + SizeofResource(module, found));
}

class CodedClipTest : public testing::TestWithParam<SCodedClip> {
protected:
    void SetUp() override
    {
        const std::vector<uint8_t> bytes = ResourceBytes(GetParam().resource);
        ASSERT_FALSE(bytes.empty()) << GetParam().name;
        m_path = m_folder.File(GetParam().file);
        ASSERT_TRUE(WriteFileBytes(m_path, bytes));
        m_handle = FFmpegFileOpen(m_path.c_str(), m_canvas.DC(), 0, 0, kWidth, kHeight, 0, 0, 0, 0);
        ASSERT_GT(m_handle, 0) << GetParam().name;
    }

    void TearDown() override
    {
        if (m_handle > 0)
            FFmpegFileClose(m_handle);
    }

    // The picture now in the middle of the canvas: its index, -1 for one
    // drawn that is no picture of the clip, kNothingDrawn.
    int Shown() const
    {
        const Rgb middle = m_canvas.At(kWidth / 2, kHeight / 2);
        if (middle.r == kBlank.r && middle.g == kBlank.g && middle.b == kBlank.b)
            return kNothingDrawn;
        return FrameIndexOf(middle);
    }

    int Forward()
    {
        m_canvas.Fill(kBlank);
        FFmpegFileForward(m_handle);
        return Shown();
    }

    int SeekTo(int picture)
    {
        m_canvas.Fill(kBlank);
        FFmpegFileSeekTo(m_handle, picture, TRUE);
        return Shown();
    }

    // What each of `steps` steps from the start shows.
    std::vector<int> Step(int steps)
    {
        std::vector<int> shown;
        for (int step = 0; step < steps; ++step)
            shown.push_back(Forward());
        return shown;
    }

    static std::string Listed(const std::vector<int>& pictures)
    {
        std::string text;
        for (const int picture : pictures)
            text += (text.empty() ? "" : " ") + std::to_string(picture);
        return text;
    }

    CTempFolder m_folder;
    CCanvas m_canvas { kWidth, kHeight };
    std::wstring m_path;
    int m_handle = 0;
};

TEST_P(CodedClipTest, CleanClipStepsThroughEveryPictureInOrder)
{
    if (!GetParam().clean)
        GTEST_SKIP() << "damaged";
    std::vector<int> inOrder;
    for (int i = 0; i < kPictures; ++i)
        inOrder.push_back(i);
    EXPECT_EQ(Listed(Step(kPictures)), Listed(inOrder));
}

// Stepping on past the reported length: the last step that draws is the
// last step counted.
TEST_P(CodedClipTest, LengthIsThePicturesSteppingPlays)
{
    const int length = FFmpegFileGetFrames(m_handle);
    const std::vector<int> stepped = Step(std::max(length, kPictures) + kStepsPast);
    int played = 0;
    for (size_t step = 0; step < stepped.size(); ++step) {
        if (stepped[step] != kNothingDrawn)
            played = int(step) + 1;
    }
    EXPECT_EQ(length, played) << "stepping shows " << Listed(stepped);
}

// After a seek to picture k (drawn at once, not counted) the canvas shows
// what step k showed, and the two steps after it show steps k + 1 and k + 2.
TEST_P(CodedClipTest, SeekShowsWhatSteppingShowsAndSoDoTheTwoStepsAfterIt)
{
    const int length = FFmpegFileGetFrames(m_handle);
    ASSERT_GT(length, 0);
    const std::vector<int> stepped = Step(length);
    std::vector<std::string> differences;
    for (int to = 1; to <= length; ++to) {
        std::vector<int> shown { SeekTo(to) };
        const int counted = FFmpegFileGetFrame(m_handle);
        std::vector<int> wanted { stepped[size_t(to - 1)] };
        for (int step = to + 1; step <= to + 2 && step <= length; ++step) {
            shown.push_back(Forward());
            wanted.push_back(stepped[size_t(step - 1)]);
        }
        if (shown != wanted || counted != to - 1) {
            differences.push_back("seek to " + std::to_string(to) + " shows " + Listed(shown) + ", stepping "
                + Listed(wanted) + ", counted " + std::to_string(counted));
        }
    }
    std::string report;
    for (size_t i = 0; i < differences.size() && i < 8; ++i)
        report += "\n  " + differences[i];
    EXPECT_TRUE(differences.empty()) << differences.size() << " of " << length << " seeks differ; stepping shows "
                                     << Listed(stepped) << report;
}

std::string ClipName(const testing::TestParamInfo<SCodedClip>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Clips, CodedClipTest, testing::ValuesIn(kClips), ClipName);

} // namespace
