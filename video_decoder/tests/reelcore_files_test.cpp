// Files the library must refuse or survive: missing and broken files, a file
// cut short, a path outside the ANSI code page, a PNG pipe with a damaged
// picture; and that failures and open/close cycles leak no handles or GDI
// objects.
#include "Reelcore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace clipgen;

namespace {

DWORD HandleCount()
{
    DWORD count = 0;
    GetProcessHandleCount(GetCurrentProcess(), &count);
    return count;
}

DWORD GdiObjectCount()
{
    return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
}

class FilesTest : public testing::Test {
protected:
    std::wstring WriteClip(const std::wstring& name, const std::vector<uint8_t>& bytes)
    {
        const std::wstring path = m_folder.File(name);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }

    int Open(const std::wstring& path) { return FFmpegFileOpen(path.c_str(), m_canvas.DC(), 0, 0, 20, 20, 0, 0, 0, 0); }

    CTempFolder m_folder;
    CCanvas m_canvas { 20, 20 };
};

TEST_F(FilesTest, MissingAndBrokenFilesFailWithMinusOne)
{
    const std::vector<uint8_t> good = FlatRawAvi(16, 16, 5, 25);
    AviStream audio { StreamKind::Pcm, 0, 0, { std::vector<uint8_t>(1600, 0), std::vector<uint8_t>(1600, 0) } };
    std::vector<uint8_t> noise(4096);
    uint32_t seed = 12345;
    for (auto& b : noise) {
        seed = seed * 1103515245u + 12345u;
        b = uint8_t(seed >> 24);
    }
    std::vector<uint8_t> headOnly(good.begin(), good.begin() + 100);
    std::vector<uint8_t> text = { 'n', 'o', 't', ' ', 'a', ' ', 'v', 'i', 'd', 'e', 'o' };

    const std::vector<std::wstring> paths = {
        m_folder.File(L"missing.avi"),
        m_folder.File(L"no-folder\\missing.avi"),
        WriteClip(L"empty.avi", {}),
        WriteClip(L"noise.avi", noise),
        WriteClip(L"text.mkv", text),
        WriteClip(L"head-only.avi", headOnly),
        WriteClip(L"audio-only.avi", BuildAvi({ audio }, 25)),
        m_folder.Path(), // a folder
        L"",
    };
    for (const auto& path : paths)
        EXPECT_EQ(Open(path), -1) << std::string(path.begin(), path.end());
    EXPECT_EQ(FFmpegFileOpen(nullptr, m_canvas.DC(), 0, 0, 20, 20, 0, 0, 0, 0), -1);
}

TEST_F(FilesTest, FailuresAndOpenCloseCyclesLeakNothing)
{
    const std::wstring good = WriteClip(L"good.avi", FlatRawAvi(16, 16, 5, 25));
    const std::wstring broken = WriteClip(L"broken.avi", std::vector<uint8_t>(2000, 0x41));
    const std::wstring missing = m_folder.File(L"missing.avi");
    auto cycle = [&] {
        EXPECT_EQ(Open(missing), -1);
        EXPECT_EQ(Open(broken), -1);
        const int handle = Open(good);
        EXPECT_GT(handle, 0);
        FFmpegFileForward(handle);
        FFmpegFileSeekTo(handle, 3, TRUE);
        FFmpegFileClose(handle);
    };
    cycle(); // first use settles one-time allocations
    const DWORD handles = HandleCount();
    const uintptr_t slot = NextHandleSlot();
    const DWORD gdi = GdiObjectCount();
    // 30 cycles that each leaked a player or a frame would add megabytes.
    // Wine's heap also grows once by a region of about 2 MB, at a moment set
    // by the allocations made before (one cycle or many after the first), and
    // keeps it: a leak grows in each of two windows of 30 cycles, that growth
    // in one of them.
    int64_t grown[2] {};
    for (int64_t& window : grown) {
        PROCESS_MEMORY_COUNTERS before {};
        GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof(before));
        for (int i = 0; i < 30; ++i)
            cycle();
        PROCESS_MEMORY_COUNTERS after {};
        GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof(after));
        ASSERT_GT(after.PagefileUsage, 0u);
        window = int64_t(after.PagefileUsage) - int64_t(before.PagefileUsage);
    }
    EXPECT_EQ(HandleCount(), handles);
    EXPECT_EQ(NextHandleSlot(), slot);
    EXPECT_EQ(GdiObjectCount(), gdi);
    EXPECT_LT(std::min(grown[0], grown[1]), 2 * 1024 * 1024) << grown[0] << " and " << grown[1] << " bytes";
}

TEST_F(FilesTest, ATruncatedFileDecodesWhatItHasAndEndsCleanly)
{
    const int frames = 20;
    std::vector<uint8_t> whole = FlatRawAvi(16, 16, frames, 25, 0, false);
    whole.resize(whole.size() * 6 / 10);
    const std::wstring path = WriteClip(L"cut.avi", whole);
    const int handle = Open(path);
    ASSERT_GT(handle, 0);
    // The pictures the file holds, not the count its header says: the
    // length is what plays.
    const int total = FFmpegFileGetFrames(handle);
    EXPECT_GE(total, frames / 2);
    EXPECT_LT(total, frames);

    int drawn = 0;
    for (int i = 0; i < frames + 5; ++i) {
        Sleep(3);
        FFmpegFileForward(handle);
        const int shown = FrameIndexOf(m_canvas.At(10, 10));
        if (shown == i)
            drawn = i + 1;
        else
            EXPECT_EQ(shown, drawn - 1) << "forward " << i + 1 << " after the end of the data";
        EXPECT_EQ(FFmpegFileGetFrame(handle), std::min(i + 1, total));
    }
    // The last packet may be cut short: its step shows the picture before.
    EXPECT_GE(drawn, total - 1);
    EXPECT_LE(drawn, total);
    // Seeking back into the data that is there still works.
    FFmpegFileSeekTo(handle, 2, TRUE);
    EXPECT_EQ(FrameIndexOf(m_canvas.At(10, 10)), 1);
    FFmpegFileClose(handle);
}

TEST_F(FilesTest, APathOutsideTheAnsiCodePageOpens)
{
    CTempFolder folder(L"\x0432\x0438\x0434\x0435\x043E \x89C6\x9891 \x00FC");
    const std::wstring path = folder.File(L"\x30AF\x30EA\x30C3\x30D7.avi");
    ASSERT_TRUE(WriteFileBytes(path, FlatRawAvi(16, 16, 4, 25, 40)));
    const int handle = Open(path);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(FFmpegFileGetFrame(handle), 0);
    EXPECT_EQ(FFmpegFileGetFrames(handle), 4);
    FFmpegFileForward(handle);
    EXPECT_EQ(FrameIndexOf(m_canvas.At(10, 10)), 40);
    FFmpegFileClose(handle);
}

TEST_F(FilesTest, TheFirstForwardAfterAShortWaitDrawsTheFirstFrame)
{
    // As the thumbnail maker uses the library: open 256 x 256, wait 5 ms,
    // one forward, close.
    const std::wstring path = WriteClip(L"mjpeg.avi", FlatMjpegAvi(320, 240, 3, 25, 7));
    CCanvas canvas(256, 256);
    const int handle = FFmpegFileOpen(path.c_str(), canvas.DC(), 0, 0, 256, 256, 0, 0, 0, 0);
    ASSERT_GT(handle, 0);
    Sleep(5);
    FFmpegFileForward(handle);
    EXPECT_EQ(FrameIndexOf(canvas.At(128, 128)), 7);
    FFmpegFileClose(handle);
}

// A clip replaced by another of the same size and the same time of last
// change (a copy that keeps the time) is read anew: here one packet of the
// new file is damaged, which costs it a picture.
TEST_F(FilesTest, AFileReplacedKeepingItsSizeAndTimeIsReadAnew)
{
    constexpr int kClipFrames = 10;
    std::vector<std::vector<uint8_t>> jpegs = FlatJpegs(16, 16, kClipFrames);
    const std::wstring path = WriteClip(L"replaced.mkv", BuildMkvMjpeg(16, 16, 25, jpegs));
    int handle = Open(path);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(FFmpegFileGetFrames(handle), kClipFrames);
    FFmpegFileClose(handle);

    FILETIME changed {};
    const HANDLE old = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(old, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(GetFileTime(old, nullptr, nullptr, &changed));
    CloseHandle(old);
    Scramble(jpegs[4]);
    WriteClip(L"replaced.mkv", BuildMkvMjpeg(16, 16, 25, jpegs));
    const HANDLE fresh = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(fresh, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(fresh, nullptr, nullptr, &changed));
    CloseHandle(fresh);

    handle = Open(path);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(FFmpegFileGetFrames(handle), kClipFrames - 1);
    FFmpegFileSeekTo(handle, 5, TRUE);
    EXPECT_EQ(FrameIndexOf(m_canvas.At(10, 10)), 5);
    FFmpegFileClose(handle);
}

// A PNG pipe (pictures one after another, as ffmpeg's image2pipe writes
// them) with one picture's end chunk damaged: FFmpeg's parser joins it to
// the pictures after it, and its decoder refuses the joined packet. A run
// from a key after a seek back, once a far seek has read past the damage,
// reads the pictures after it as a read from the start does: the steps show
// what steps from the open show (the pipe's seek had joined every picture
// after the damage into one, and those steps drew nothing).
TEST_F(FilesTest, StepsAfterASeekBackInAPngPipeShowWhatStepsFromTheOpenShow)
{
    constexpr int kPictures = 36;
    constexpr int kDamaged = 13;
    constexpr int kWaitMs = 60000;
    std::vector<uint8_t> pipe;
    for (int i = 0; i < kPictures; ++i) {
        std::vector<uint8_t> png = BuildPng(FlatPicture(320, 240, FrameColour(i)));
        if (i == kDamaged)
            png[png.size() - 5] ^= 4; // "IEND" made "IEN@"
        pipe.insert(pipe.end(), png.begin(), png.end());
    }
    const std::wstring path = WriteClip(L"pictures.png", pipe);
    auto stepsFrom = [&](int handle, int steps) {
        std::vector<int> shown;
        for (int i = 0; i < steps; ++i) {
            m_canvas.Fill({ 0, 0, 0 });
            FFmpegFileForwardWait(handle, kWaitMs);
            shown.push_back(FrameIndexOf(m_canvas.At(10, 10)));
        }
        return shown;
    };

    int handle = Open(path);
    ASSERT_GT(handle, 0);
    const int length = FFmpegFileGetFrames(handle);
    const std::vector<int> fromOpen = stepsFrom(handle, length);
    FFmpegFileClose(handle);
    ASSERT_GT(length, kDamaged + 2);
    // The last picture is drawn: the damage costs a few pictures only.
    ASSERT_EQ(fromOpen.back(), kPictures - 1);

    handle = Open(path);
    ASSERT_GT(handle, 0);
    FFmpegFileSeekTo(handle, length - 4, FALSE);
    stepsFrom(handle, 3);
    // Not drawn: the step after it shows step 5's picture.
    FFmpegFileSeekTo(handle, 5, FALSE);
    const std::vector<int> afterSeeks = stepsFrom(handle, length - 4);
    FFmpegFileClose(handle);
    EXPECT_EQ(afterSeeks, std::vector<int>(fromOpen.begin() + 4, fromOpen.end()));
}

} // namespace
