// Playing generated clips through Reelcore.dll's exports: frame order by the
// colour drawn, seeking, counting at the end, crops, argument checks and
// independent handles.
#include "Reelcore.h"
#include "JpegEncoder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace clipgen;

namespace {

// Lets the decoding thread refill its queue, as a frame tick would.
void Tick()
{
    Sleep(3);
}

// Describes one container under test. The name becomes the suffix of the gtest parameter, and file
// is the name written into the temp folder. build has the five-argument shape of FlatMjpegAvi and
// FlatMjpegMkv, so their addresses fit it directly.
struct ClipCase {
    const char* name;
    const wchar_t* file;
    std::vector<uint8_t> (*build)(int width, int height, int frames, int fps, int first);
};

// FlatRawAvi has defaulted trailing parameters (the stress test passes a sixth), and a function
// pointer cannot use defaults. This wrapper gives it the exact five-argument signature that
// ClipCase::build needs.
std::vector<uint8_t> RawAvi(int w, int h, int n, int fps, int first)
{
    return FlatRawAvi(w, h, n, fps, first);
}

// Each entry is one instantiation of ContainerTest, so every TEST_P below runs three times: raw
// AVI, MJPEG in AVI and MJPEG in Matroska.
const ClipCase kClips[] = {
    { "RawAvi", L"raw.avi", &RawAvi },
    { "MjpegAvi", L"mjpeg.avi", &FlatMjpegAvi },
    { "MjpegMkv", L"mjpeg.mkv", &FlatMjpegMkv },
};

class ContainerTest : public testing::TestWithParam<ClipCase> {
protected:
    // The clip is 48x32, but the tests draw it into a 40x30 canvas, so the target rectangle
    // differs in size from the decoded picture.
    static constexpr int kWidth = 48;
    static constexpr int kHeight = 32;
    static constexpr int kFrames = 24;

    // Each test writes a fresh clip into its own temp folder, with the first frame's value 0. An
    // ASSERT failure here stops the test before its body runs.
    void SetUp() override
    {
        m_path = m_folder.File(GetParam().file);
        ASSERT_TRUE(WriteFileBytes(m_path, GetParam().build(kWidth, kHeight, kFrames, 25, 0)));
    }

    int Open(const CCanvas& canvas)
    {
        // The picture is drawn from the canvas origin at the canvas's full size with all four
        // crops zero. A positive result is a handle.
        return FFmpegFileOpen(m_path.c_str(), canvas.DC(), 0, 0, canvas.Width(), canvas.Height(), 0, 0, 0, 0);
    }

    CTempFolder m_folder;
    std::wstring m_path;
};

TEST_P(ContainerTest, PlaysEveryFrameInOrderAndCountsOnToTheTotalAtTheEnd)
{
    CCanvas canvas(40, 30);
    const int handle = Open(canvas);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(FFmpegFileGetFrames(handle), kFrames);
    EXPECT_EQ(FFmpegFileGetFrame(handle), 0);
    EXPECT_EQ(FFmpegFileGetWidth(handle), kWidth);
    EXPECT_EQ(FFmpegFileGetHeight(handle), kHeight);

    // The counter counts pictures shown, not the index of the one on screen. After forward i + 1,
    // GetFrame reads i + 1 while the canvas holds index i; for example, the first forward draws
    // index 0 and the counter becomes 1.
    for (int i = 0; i < kFrames; ++i) {
        Tick();
        EXPECT_EQ(FFmpegFileForward(handle), 1);
        EXPECT_EQ(FrameIndexOf(canvas.At(20, 15)), i) << "forward " << i + 1;
        EXPECT_EQ(FFmpegFileGetFrame(handle), i + 1);
    }
    // At the end nothing more is drawn and the counter stays at the total.
    for (int i = 0; i < 3; ++i) {
        Tick();
        FFmpegFileForward(handle);
        EXPECT_EQ(FFmpegFileGetFrame(handle), kFrames);
        EXPECT_EQ(FrameIndexOf(canvas.At(20, 15)), kFrames - 1);
    }
    FFmpegFileClose(handle);
}

TEST_P(ContainerTest, SeeksClampToTheFirstAndLastFrame)
{
    CCanvas canvas(40, 30);
    const int handle = Open(canvas);
    ASSERT_GT(handle, 0);

    // The asked values check clamping. For example, 0 and -3 land on frame 1, and kFrames + 50
    // lands on frame 24. A drawing seek also leaves the counter one below the 1-based frame, so
    // seeking to 10 draws index 9 and GetFrame reads 9.
    struct {
        int asked;
        int frame; // 1-based frame that must be drawn
    } const seeks[] = { { 10, 10 }, { 0, 1 }, { -3, 1 }, { kFrames + 50, kFrames }, { 5, 5 }, { kFrames, kFrames } };
    for (const auto& seek : seeks) {
        Tick();
        FFmpegFileSeekTo(handle, seek.asked, TRUE);
        EXPECT_EQ(FrameIndexOf(canvas.At(20, 15)), seek.frame - 1) << "seek to " << seek.asked;
        EXPECT_EQ(FFmpegFileGetFrame(handle), seek.frame - 1) << "seek to " << seek.asked;
    }

    // Without drawing, the next forward draws the frame sought and counts it.
    Tick();
    FFmpegFileSeekTo(handle, 7, FALSE);
    // The canvas still holds index 23 from the seek to kFrames just before, so a seek without
    // drawing paints nothing.
    EXPECT_EQ(FrameIndexOf(canvas.At(20, 15)), kFrames - 1);
    EXPECT_EQ(FFmpegFileGetFrame(handle), 6);
    Tick();
    FFmpegFileForward(handle);
    EXPECT_EQ(FrameIndexOf(canvas.At(20, 15)), 6);
    EXPECT_EQ(FFmpegFileGetFrame(handle), 7);
    Tick();
    FFmpegFileForward(handle);
    // A second forward carries on from the sought frame, drawing index 7.
    EXPECT_EQ(FrameIndexOf(canvas.At(20, 15)), 7);

    // Having drawn frame n, the seek leaves the counter at n - 1; the next
    // forward draws the frame after it and makes the counter n.
    Tick();
    FFmpegFileSeekTo(handle, 3, TRUE);
    EXPECT_EQ(FrameIndexOf(canvas.At(20, 15)), 2);
    Tick();
    FFmpegFileForward(handle);
    EXPECT_EQ(FrameIndexOf(canvas.At(20, 15)), 3);
    EXPECT_EQ(FFmpegFileGetFrame(handle), 3);

    // Playing on after a seek back from the end reaches the end again.
    Tick();
    FFmpegFileSeekTo(handle, kFrames - 2, FALSE);
    // Trace: the seek to 22 without drawing makes the three forwards draw indexes 21, 22 and 23,
    // ending on the last frame again.
    for (int i = kFrames - 2; i <= kFrames; ++i) {
        Tick();
        FFmpegFileForward(handle);
        EXPECT_EQ(FrameIndexOf(canvas.At(20, 15)), i - 1);
    }
    FFmpegFileClose(handle);
}

// The parameter name gives test names such as
// Clips/ContainerTest.SeeksClampToTheFirstAndLastFrame/MjpegAvi.
INSTANTIATE_TEST_SUITE_P(Clips, ContainerTest, testing::ValuesIn(kClips),
    [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

class PlayerTest : public testing::Test {
protected:
    std::wstring WriteClip(const wchar_t* name, const std::vector<uint8_t>& bytes)
    {
        const std::wstring path = m_folder.File(name);
        // A failed write is only reported here. The path is still returned, so the test goes on
        // and meets the failure again at its open.
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }

    CTempFolder m_folder;
};

TEST_F(PlayerTest, CropsCutTheDecodedPictureAndCropsThatLeaveNothingDrawTheWholeFrame)
{
    // Quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
    AviStream stream { StreamKind::RawVideo, 64, 48, { DibRows24(QuadrantPicture(64, 48)) } };
    const std::wstring path = WriteClip(L"quadrants.avi", BuildAvi({ stream }, 25));
    const Rgb red { 255, 0, 0 }, green { 0, 255, 0 }, blue { 0, 0, 255 }, white { 255, 255, 255 };

    struct {
        const char* name;
        int left, top, right, bottom;
        Rgb topLeft, topRight, bottomLeft, bottomRight;
    } const cases[] = {
        { "no crop", 0, 0, 0, 0, red, green, blue, white },
        { "top-left quadrant", 0, 0, 32, 24, red, red, red, red },
        { "right half", 32, 0, 0, 0, green, green, white, white },
        { "bottom half", 0, 24, 0, 0, blue, white, blue, white },
        { "left and right meet", 32, 0, 32, 0, red, green, blue, white },
        { "more than the height", 0, 30, 0, 30, red, green, blue, white },
        { "more than the width", 100, 0, 0, 0, red, green, blue, white },
    };
    for (const auto& c : cases) {
        CCanvas canvas(100, 80);
        const int handle = FFmpegFileOpen(path.c_str(), canvas.DC(), 0, 0, 100, 80, c.left, c.top, c.right, c.bottom);
        ASSERT_GT(handle, 0) << c.name;
        FFmpegFileForward(handle);
        // The probes sit five pixels inside each corner of the 100x80 target, so each one sees
        // whichever part of the cropped picture fills that corner.
        EXPECT_TRUE(Near(canvas.At(5, 5), c.topLeft)) << c.name;
        EXPECT_TRUE(Near(canvas.At(94, 5), c.topRight)) << c.name;
        EXPECT_TRUE(Near(canvas.At(5, 74), c.bottomLeft)) << c.name;
        EXPECT_TRUE(Near(canvas.At(94, 74), c.bottomRight)) << c.name;
        FFmpegFileClose(handle);
    }
}

TEST_F(PlayerTest, DrawsOnlyIntoTheTargetRectangle)
{
    const std::wstring path = WriteClip(L"flat.avi", FlatRawAvi(16, 16, 3, 25));
    CCanvas canvas(80, 80);
    // The canvas is filled with a colour no frame uses, and the checks below use a tolerance of 0,
    // so any pixel painted outside the rectangle would fail them.
    canvas.Fill({ 1, 2, 3 });
    const int handle = FFmpegFileOpen(path.c_str(), canvas.DC(), 10, 20, 30, 40, 0, 0, 0, 0);
    ASSERT_GT(handle, 0);
    FFmpegFileForward(handle);
    // The four ints after the DC are left, top, width and height. The rectangle 10, 20, 30, 40
    // therefore covers x 10..39 and y 20..59, and the checks probe one pixel inside and one
    // outside each edge.
    EXPECT_EQ(FrameIndexOf(canvas.At(10, 20)), 0);
    EXPECT_EQ(FrameIndexOf(canvas.At(39, 59)), 0);
    EXPECT_TRUE(Near(canvas.At(9, 20), { 1, 2, 3 }, 0));
    EXPECT_TRUE(Near(canvas.At(40, 59), { 1, 2, 3 }, 0));
    EXPECT_TRUE(Near(canvas.At(10, 60), { 1, 2, 3 }, 0));
    EXPECT_TRUE(Near(canvas.At(10, 19), { 1, 2, 3 }, 0));
    FFmpegFileClose(handle);
}

TEST_F(PlayerTest, WidthOrHeightOfZeroOrLessFailsTheOpen)
{
    const std::wstring path = WriteClip(L"flat.avi", FlatRawAvi(16, 16, 3, 25));
    CCanvas canvas(10, 10);
    const int sizes[][2] = { { 0, 10 }, { 10, 0 }, { -1, 10 }, { 10, -5 }, { 0, 0 }, { -10, -10 } };
    for (const auto& size : sizes) {
        // Any width or height of zero or below returns -1 rather than a handle.
        EXPECT_EQ(FFmpegFileOpen(path.c_str(), canvas.DC(), 0, 0, size[0], size[1], 0, 0, 0, 0), -1)
            << size[0] << " x " << size[1];
    }
    // And a proper size opens the same file.
    const int handle = FFmpegFileOpen(path.c_str(), canvas.DC(), 0, 0, 1, 1, 0, 0, 0, 0);
    // A 1x1 target opens, so the check rejects only sizes that are not positive.
    EXPECT_GT(handle, 0);
    FFmpegFileClose(handle);
}

TEST_F(PlayerTest, TwoHandlesOfOneFilePlayIndependently)
{
    const std::wstring path = WriteClip(L"flat.avi", FlatRawAvi(16, 16, 10, 25));
    CCanvas first(20, 20);
    CCanvas second(20, 20);
    const int a = FFmpegFileOpen(path.c_str(), first.DC(), 0, 0, 20, 20, 0, 0, 0, 0);
    const int b = FFmpegFileOpen(path.c_str(), second.DC(), 0, 0, 20, 20, 0, 0, 0, 0);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);

    for (int i = 0; i < 4; ++i) {
        Tick();
        FFmpegFileForward(a);
    }
    Tick();
    FFmpegFileForward(b);
    EXPECT_EQ(FFmpegFileGetFrame(a), 4);
    EXPECT_EQ(FFmpegFileGetFrame(b), 1);
    // a has shown four pictures, the last being index 3, while b has shown only index 0.
    EXPECT_EQ(FrameIndexOf(first.At(10, 10)), 3);
    EXPECT_EQ(FrameIndexOf(second.At(10, 10)), 0);

    FFmpegFileSeekTo(b, 9, FALSE);
    Tick();
    // The forward on a after b's seek still draws index 4, so a seek on one handle does not move
    // the other.
    FFmpegFileForward(a);
    EXPECT_EQ(FrameIndexOf(first.At(10, 10)), 4);

    // Closing one leaves the other playing; closing twice is harmless.
    FFmpegFileClose(a);
    FFmpegFileClose(a);
    // Once closed, a handle answers every call with 0, just as a handle that was never opened
    // does.
    EXPECT_EQ(FFmpegFileGetFrame(a), 0);
    EXPECT_EQ(FFmpegFileGetFrames(a), 0);
    EXPECT_EQ(FFmpegFileGetWidth(a), 0);
    EXPECT_EQ(FFmpegFileGetHeight(a), 0);
    EXPECT_EQ(FFmpegFileForward(a), 0);
    EXPECT_EQ(FFmpegFileSeekTo(a, 1, TRUE), 0);
    Tick();
    FFmpegFileForward(b);
    // b's earlier seek to 9 did not draw, so this forward draws index 8 and brings the counter to
    // 9.
    EXPECT_EQ(FrameIndexOf(second.At(10, 10)), 8);
    EXPECT_EQ(FFmpegFileGetFrame(b), 9);

    // A new handle is never one still open, nor one just closed.
    const int c = FFmpegFileOpen(path.c_str(), first.DC(), 0, 0, 20, 20, 0, 0, 0, 0);
    EXPECT_GT(c, 0);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    FFmpegFileClose(b);
    FFmpegFileClose(c);
}

TEST_F(PlayerTest, ThreadsOpeningAndClosingTogetherGetDistinctPositiveHandles)
{
    const std::wstring path = WriteClip(L"flat.avi", FlatRawAvi(16, 16, 6, 25));
    constexpr int kThreads = 4;
    constexpr int kRounds = 8;
    std::vector<std::vector<int>> handles(kThreads);
    std::atomic<int> wrongFrames { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            CCanvas canvas(16, 16);
            for (int round = 0; round < kRounds; ++round) {
                const int handle = FFmpegFileOpen(path.c_str(), canvas.DC(), 0, 0, 16, 16, 0, 0, 0, 0);
                // Each thread appends only to its own inner vector, so the pushes need no lock.
                handles[size_t(t)].push_back(handle);
                for (int i = 0; i < 3; ++i) {
                    Tick();
                    FFmpegFileForward(handle);
                }
                if (FFmpegFileGetFrame(handle) != 3)
                    ++wrongFrames;
                FFmpegFileClose(handle);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    std::set<int> seen;
    for (const auto& list : handles) {
        for (int handle : list) {
            EXPECT_GT(handle, 0);
            seen.insert(handle);
        }
    }
    // 4 threads x 8 rounds makes 32 opens, and all 32 handles must differ. No value is handed out
    // twice within the test, even after a close.
    EXPECT_EQ(seen.size(), size_t(kThreads * kRounds));
    EXPECT_EQ(wrongFrames.load(), 0);
}

TEST_F(PlayerTest, HandlesThatWereNeverOpenAreIgnored)
{
    for (int handle : { -1, 0, 1 << 30, 77777 }) {
        // The close comes first, so the queries after it also show that closing an unknown handle
        // disturbs nothing.
        FFmpegFileClose(handle);
        EXPECT_EQ(FFmpegFileForward(handle), 0);
        EXPECT_EQ(FFmpegFileSeekTo(handle, 3, TRUE), 0);
        EXPECT_EQ(FFmpegFileGetFrame(handle), 0);
        EXPECT_EQ(FFmpegFileGetFrames(handle), 0);
        EXPECT_EQ(FFmpegFileGetWidth(handle), 0);
        EXPECT_EQ(FFmpegFileGetHeight(handle), 0);
    }
}

TEST_F(PlayerTest, AFileWithTwoVideoStreamsPlaysTheSecond)
{
    AviStream one { StreamKind::RawVideo, 48, 32, {} };
    AviStream two { StreamKind::Mjpeg, 32, 24, {} };
    CJpegEncoder encoder;
    for (int i = 0; i < 6; ++i) {
        one.chunks.push_back(DibRows24(FlatPicture(48, 32, FrameColour(i))));
        two.chunks.push_back(encoder.Encode(FlatPicture(32, 24, FrameColour(100 + i))));
    }
    const std::wstring path = WriteClip(L"two.avi", BuildAvi({ one, two }, 25));
    CCanvas canvas(20, 20);
    const int handle = FFmpegFileOpen(path.c_str(), canvas.DC(), 0, 0, 20, 20, 0, 0, 0, 0);
    ASSERT_GT(handle, 0);
    // The first stream is raw 48x32 with values 0..5, and the second is MJPEG 32x24 with values
    // 100..105. The size, count and colours drawn must all come from the second.
    EXPECT_EQ(FFmpegFileGetWidth(handle), 32);
    EXPECT_EQ(FFmpegFileGetHeight(handle), 24);
    EXPECT_EQ(FFmpegFileGetFrames(handle), 6);
    for (int i = 0; i < 6; ++i) {
        Tick();
        FFmpegFileForward(handle);
        EXPECT_EQ(FrameIndexOf(canvas.At(10, 10)), 100 + i);
    }
    FFmpegFileClose(handle);
}

TEST_F(PlayerTest, ExportsExactlyItsElevenFunctionsByPlainName)
{
    // GetModuleHandleW does not load a module, so this expects Reelcore.dll to be in the process
    // already.
    HMODULE module = GetModuleHandleW(L"Reelcore.dll");
    ASSERT_NE(module, nullptr);
    const auto* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    // The code walks the PE headers: e_lfanew leads to the NT headers, whose export data directory
    // gives the table of name RVAs, each relative to the module base.
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const auto& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    std::vector<std::string> found;
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        found.emplace_back(reinterpret_cast<const char*>(base + names[i]));
    const std::vector<std::string> expected = { "FFmpegFileClose", "FFmpegFileForward", "FFmpegFileForwardWait",
        "FFmpegFileGetCountProgress", "FFmpegFileGetFrame", "FFmpegFileGetFrames", "FFmpegFileGetHeight",
        "FFmpegFileGetWidth", "FFmpegFileOpen", "FFmpegFileSeekTo", "FFmpegFileShowFrame" };
    // The comparison is ordered, and the PE export name table is sorted ascending, so the expected
    // list is alphabetical. A decorated name such as one with a leading underscore or an @ suffix
    // would not match.
    EXPECT_EQ(found, expected);
    for (const auto& name : expected)
        EXPECT_NE(GetProcAddress(module, name.c_str()), nullptr) << name;
}

} // namespace
