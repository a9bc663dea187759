// The seek benchmark's measure, plain FFmpeg's own seek to picture k (by
// time, as an application seeks), lands on the picture the library numbers
// k: the k-th picture FFmpeg's decoder gives from the clip's start. In an
// AVI with B-frames FFmpeg times each picture a picture late (the container
// stamps only decoding times), so counting from the stream's start time
// took the picture before, and the benchmark found the library's right
// picture wrong. Over the coded clips whose containers stamp their pictures,
// against ffmpeg's own decode (clips/expected-pictures.txt).
#include "PlainClip.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct SStampedClip {
    const char* name;
    const wchar_t* resource;
    const wchar_t* file;
    const char* source; // in clips/
};

const SStampedClip kStampedClips[] = {
    { "mpeg4_avi", L"MPEG4_AVI", L"clip.avi", "mpeg4.avi" },
    { "h264_bframes_avi", L"H264_BFRAMES_AVI", L"clip.avi", "h264-bframes.avi" },
    { "msmpeg4_avi", L"MSMPEG4_AVI", L"clip.avi", "msmpeg4.avi" },
    { "h264_bframes_mp4", L"H264_BFRAMES_MP4", L"clip.mp4", "h264-bframes.mp4" },
    { "h264_bframes_mkv", L"H264_BFRAMES_MKV", L"clip.mkv", "h264-bframes.mkv" },
    { "mpeg2_mpg", L"MPEG2_MPG", L"clip.mpg", "mpeg2.mpg" },
    { "vp9_mkv", L"VP9_MKV", L"clip.mkv", "vp9.mkv" },
};

void PrintTo(const SStampedClip& clip, std::ostream* out)
{
    *out << clip.name;
}

class PlainSeekTest : public testing::TestWithParam<SStampedClip> { };

// The last pictures, which the decoder gives only when drained at the
// clip's end: in an AVI or a program stream without a time, so that no seek
// by time reaches them (the benchmark seeks far from the end).
constexpr size_t kUntimedAtEnd = 2;

// Each picture k sought afresh from the clip's first picture's time: its
// middle pixel is ffmpeg's picture k's.
TEST_P(PlainSeekTest, FfmpegsSeekToPictureKShowsItsPictureK)
{
    std::vector<clipgen::Rgb> expected = clipgen::ExpectedPictures(GetParam().source);
    ASSERT_GT(expected.size(), kUntimedAtEnd);
    expected.resize(expected.size() - kUntimedAtEnd);
    const clipgen::CTempFolder folder;
    const std::wstring path = folder.File(GetParam().file);
    ASSERT_TRUE(clipgen::WriteFileBytes(path, clipgen::ResourceBytes(GetParam().resource)));
    std::string differences;
    for (size_t k = 0; k < expected.size(); ++k) {
        plainclip::CPlainClip plain(plainclip::Utf8(path));
        ASSERT_TRUE(plain.Open());
        ASSERT_TRUE(plain.FindFirstPicture());
        std::vector<uint8_t> bgra;
        const int64_t picture = int64_t(k);
        if (!plain.SeekTo(picture, picture, bgra)) {
            differences += "\n  picture ";
            differences += std::to_string(k);
            differences += ": not reached";
            continue;
        }
        const int width = 64;
        const int height = 48;
        ASSERT_EQ(bgra.size(), size_t(width) * size_t(height) * 4);
        const uint8_t* middle = &bgra[(size_t(height / 2) * size_t(width) + size_t(width / 2)) * 4];
        const clipgen::Rgb shown { middle[2], middle[1], middle[0] };
        if (!clipgen::Near(shown, expected[k])) {
            // Appended piece by piece: GCC 12 warns falsely of an overlap in
            // a literal + string in the release build.
            const int index = clipgen::FrameIndexOf(shown);
            differences += "\n  picture ";
            differences += std::to_string(k);
            differences += ": shows ";
            differences += index >= 0 ? std::to_string(index) : std::string("another picture");
        }
    }
    EXPECT_TRUE(differences.empty()) << "FFmpeg's seeks that land elsewhere:" << differences;
}

INSTANTIATE_TEST_SUITE_P(Clips, PlainSeekTest, testing::ValuesIn(kStampedClips),
    [](const testing::TestParamInfo<SStampedClip>& info) { return std::string(info.param.name); });

} // namespace
