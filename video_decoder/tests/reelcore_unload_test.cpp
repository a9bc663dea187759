// Loads Reelcore.dll by name at run time, binds the exports by their plain
// names and unloads the library with videos still open: the library closes
// them itself and can be loaded again. A helper program ends its process
// with videos playing: the library must not wait for their dead threads.
#include "TestSupport.h"
#include "dll_export.h"
#include "time_factor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

using namespace clipgen;

namespace {

using OpenFn = int(__stdcall*)(LPCWSTR, HDC, int, int, int, int, int, int, int, int);
using HandleFn = int(__stdcall*)(int);
using CloseFn = void(__stdcall*)(int);
using ForwardWaitFn = int(__stdcall*)(int, int);

// The waiting forward's wait: each step's picture comes in the end, however
// busy the machine (the test runs with the shipped wait).
constexpr int kPictureWaitMs = 60000;

struct CLibrary {
    HMODULE module = LoadLibraryW(L"Reelcore.dll");
    OpenFn open = BindExport<OpenFn>(module, "FFmpegFileOpen");
    ForwardWaitFn forward = BindExport<ForwardWaitFn>(module, "FFmpegFileForwardWait");
    HandleFn frame = BindExport<HandleFn>(module, "FFmpegFileGetFrame");
    CloseFn close = BindExport<CloseFn>(module, "FFmpegFileClose");
};

// A clip of ten pictures and a canvas to play it on.
class UnloadClipTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(WriteFileBytes(m_path, FlatRawAvi(32, 32, 10, 25))); }

    CTempFolder m_folder;
    const std::wstring m_path = m_folder.File(L"clip.avi");
    CCanvas m_canvas { 32, 32 };
};

TEST(ReelcoreUnload, UnloadingWithOpenVideosClosesThemAndTheLibraryLoadsAgain)
{
    CTempFolder folder;
    const std::wstring path = folder.File(L"clip.avi");
    ASSERT_TRUE(WriteFileBytes(path, FlatRawAvi(32, 32, 10, 25)));
    CCanvas canvas(32, 32);

    for (int round = 0; round < 3; ++round) {
        CLibrary lib;
        ASSERT_NE(lib.module, nullptr);
        ASSERT_NE(lib.open, nullptr);
        ASSERT_NE(lib.forward, nullptr);
        ASSERT_NE(lib.frame, nullptr);
        ASSERT_NE(lib.close, nullptr);
        const int a = lib.open(path.c_str(), canvas.DC(), 0, 0, 32, 32, 0, 0, 0, 0);
        const int b = lib.open(path.c_str(), canvas.DC(), 0, 0, 32, 32, 0, 0, 0, 0);
        ASSERT_GT(a, 0);
        ASSERT_GT(b, 0);
        lib.forward(a, kPictureWaitMs);
        lib.forward(a, kPictureWaitMs);
        EXPECT_EQ(lib.frame(a), 2);
        EXPECT_EQ(FrameIndexOf(canvas.At(5, 5)), 1);
        // a stays open, its thread waiting, when the library goes.
        lib.close(b);
        EXPECT_TRUE(FreeLibrary(lib.module));
        EXPECT_EQ(GetModuleHandleW(L"Reelcore.dll"), nullptr) << "round " << round;
    }
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Every decoding thread's last step in the library's code (after it has let
// go of its player, before it hands its stop over) held by the debug
// library's end delay: an unload with videos open returns only once every
// thread has run it. A thread still in the library's code when the library
// is gone would end the process; and the unload, which begins each thread's
// end, cannot return sooner than the delay.
TEST(ReelcoreUnload, TheUnloadWaitsUntilNoThreadRunsTheLibrarysCode)
{
    CTempFolder folder;
    const std::wstring path = folder.File(L"clip.avi");
    ASSERT_TRUE(WriteFileBytes(path, FlatRawAvi(32, 32, 10, 25)));
    CCanvas canvas(32, 32);
    constexpr double kEndDelaySeconds = 1.5;
    const CScopedSetting held(L"LEDSUITE_REELCORE_END_DELAY_MS", L"1500");
    for (int round = 0; round < 2; ++round) {
        CLibrary lib;
        ASSERT_NE(lib.open, nullptr);
        for (int video = 0; video < 3; ++video) {
            const int handle = lib.open(path.c_str(), canvas.DC(), 0, 0, 32, 32, 0, 0, 0, 0);
            ASSERT_GT(handle, 0);
            lib.forward(handle, kPictureWaitMs);
        }
        const auto unloading = std::chrono::steady_clock::now();
        EXPECT_TRUE(FreeLibrary(lib.module));
        EXPECT_GE(SecondsSince(unloading), kEndDelaySeconds) << "round " << round;
        EXPECT_EQ(GetModuleHandleW(L"Reelcore.dll"), nullptr) << "round " << round;
    }
}

// A decoding thread that has handed its stop over ends where it waits for
// that, in the system's code: one whose wait came back into the library's
// code would, after an unload, run code that is gone (the debug library
// stops the process on any that comes back, also on a plain close). Videos
// closed one after another and the library unloaded with videos open,
// round after round: every thread is ended so, and the process goes on.
TEST_F(UnloadClipTest, EveryDecodingThreadEndsWhereItHandedItsStopOver)
{
    constexpr int kRounds = 8;
    constexpr int kVideos = 4;
    for (int round = 0; round < kRounds; ++round) {
        CLibrary lib;
        ASSERT_NE(lib.open, nullptr);
        int handles[kVideos] = {};
        for (int& handle : handles) {
            handle = lib.open(m_path.c_str(), m_canvas.DC(), 0, 0, 32, 32, 0, 0, 0, 0);
            ASSERT_GT(handle, 0);
            lib.forward(handle, kPictureWaitMs);
        }
        // Half are closed, the rest go with the library.
        for (int video = 0; video < kVideos / 2; ++video)
            lib.close(handles[video]);
        EXPECT_TRUE(FreeLibrary(lib.module));
        EXPECT_EQ(GetModuleHandleW(L"Reelcore.dll"), nullptr) << "round " << round;
    }
}

// The debug library's setting that holds a decoding thread's first read of
// a packet for so many milliseconds, as a file that does not answer would.
class CHeldRead {
public:
    explicit CHeldRead(const wchar_t* milliseconds) { SetEnvironmentVariableW(kName, milliseconds); }
    ~CHeldRead() { SetEnvironmentVariableW(kName, nullptr); }
    CHeldRead(const CHeldRead&) = delete;
    CHeldRead& operator=(const CHeldRead&) = delete;

private:
    static constexpr const wchar_t* kName = L"LEDSUITE_REELCORE_HOLD_READ_MS";
};

// Opens the clip with its decoding thread held in its first read, and gives
// the thread time to get there.
int OpenHeld(const CLibrary& lib, const std::wstring& path, HDC dc, const wchar_t* milliseconds)
{
    int handle = 0;
    {
        const CHeldRead held(milliseconds);
        handle = lib.open(path.c_str(), dc, 0, 0, 32, 32, 0, 0, 0, 0);
    }
    Sleep(500);
    return handle;
}

// Waits (bounded) until the library has gone from the process.
bool Unloaded(double seconds)
{
    const auto start = std::chrono::steady_clock::now();
    while (GetModuleHandleW(L"Reelcore.dll") != nullptr) {
        if (SecondsSince(start) > seconds)
            return false;
        Sleep(50);
    }
    return true;
}

// A video of the clip opens, and steps to its second picture.
void ExpectPlays(const CLibrary& lib, const std::wstring& path, const CCanvas& canvas)
{
    const int handle = lib.open(path.c_str(), canvas.DC(), 0, 0, 32, 32, 0, 0, 0, 0);
    ASSERT_GT(handle, 0);
    lib.forward(handle, kPictureWaitMs);
    lib.forward(handle, kPictureWaitMs);
    EXPECT_EQ(lib.frame(handle), 2);
    EXPECT_EQ(FrameIndexOf(canvas.At(5, 5)), 1);
    lib.close(handle);
}

// The clip, for the tests whose decoding thread hangs in a read.
class HeldReadTest : public UnloadClipTest { };

// A close waits its 250 ms for the decoding thread and then leaves a thread
// that hangs in a read to end on its own: it takes that wait, and returns
// within its bound (the wait and its own work, times the time factor) while
// the read still hangs; the clip opens and plays again meanwhile, and the
// thread, once its read returns, frees its player (no handle of it stays
// open) and keeps the library loaded until then.
TEST_F(HeldReadTest, AVideoWhoseReadHangsClosesAtOnceAndItsThreadFreesItLater)
{
    const double factor = LedSuiteTimeFactor();
    constexpr double kCloseWait = 0.25;
    constexpr double kCloseBound = 2.0;
    // Held five times as long as the close's bound, so that a close within
    // it did not wait for the read.
    const double hold = 10.0 * factor;
    {
        CLibrary lib;
        ASSERT_NE(lib.open, nullptr);
        // What the first open of the clip keeps (its scan) is kept before
        // the handles are counted.
        lib.close(lib.open(m_path.c_str(), m_canvas.DC(), 0, 0, 32, 32, 0, 0, 0, 0));
        const uintptr_t slot = NextHandleSlot();

        const auto opened = std::chrono::steady_clock::now();
        const int held = OpenHeld(lib, m_path, m_canvas.DC(), std::to_wstring(static_cast<int>(hold * 1000)).c_str());
        ASSERT_GT(held, 0);
        const auto closing = std::chrono::steady_clock::now();
        lib.close(held);
        const double closed = SecondsSince(closing);
        EXPECT_GE(closed, kCloseWait) << "the close did not wait its 250 ms for the decoding thread";
        EXPECT_LT(closed, kCloseBound * factor) << "the close waited for the held read";
        ExpectPlays(lib, m_path, m_canvas);

        // Once the read returns, the thread frees the player.
        while (NextHandleSlot() != slot && SecondsSince(opened) < hold + 120.0 * factor)
            Sleep(100);
        EXPECT_EQ(NextHandleSlot(), slot) << "a handle of the held player was left open";

        lib.close(OpenHeld(lib, m_path, m_canvas.DC(), L"15000"));
        EXPECT_TRUE(FreeLibrary(lib.module));
        // The held thread still runs the library's code.
        EXPECT_NE(GetModuleHandleW(L"Reelcore.dll"), nullptr);
    }
    EXPECT_TRUE(Unloaded(60 * factor)) << "the held thread did not end and let the library go";
}

// Unloaded with a video whose read hangs: the library's end waits its 5 s
// for the thread, ends it, and returns within its bound (the wait and its
// own work, times the time factor); the library unloads and loads again.
TEST_F(HeldReadTest, UnloadingWhileAReadHangsReturnsAfterABoundedWait)
{
    const double factor = LedSuiteTimeFactor();
    constexpr double kEndWait = 5.0;
    constexpr double kEndBound = 10.0;
    {
        CLibrary lib;
        ASSERT_NE(lib.open, nullptr);
        ASSERT_GT(OpenHeld(lib, m_path, m_canvas.DC(), L"600000"), 0);
        const auto unloading = std::chrono::steady_clock::now();
        EXPECT_TRUE(FreeLibrary(lib.module));
        const double unloaded = SecondsSince(unloading);
        EXPECT_GE(unloaded, kEndWait) << "the unload did not wait its 5 s for the decoding thread";
        EXPECT_LT(unloaded, kEndBound * factor) << "the unload waited for the held read";
        EXPECT_EQ(GetModuleHandleW(L"Reelcore.dll"), nullptr);
    }
    CLibrary lib;
    ASSERT_NE(lib.open, nullptr);
    ExpectPlays(lib, m_path, m_canvas);
    EXPECT_TRUE(FreeLibrary(lib.module));
}

std::wstring BesideThisProgram(const wchar_t* name)
{
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    folder.resize(folder.find_last_of(L'\\') + 1);
    return folder + name;
}

// Runs a probe program beside this one with the arguments and waits for it
// at most `waitMs` (a probe that does not end is ended); its exit code, or
// nothing when it did not end.
std::optional<DWORD> RunProbe(const wchar_t* name, const std::wstring& arguments, DWORD waitMs)
{
    const std::wstring probe = BesideThisProgram(name);
    std::wstring commandLine = L"\"" + probe + L"\" " + arguments;
    STARTUPINFOW startup {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process {};
    if (!CreateProcessW(
            probe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        ADD_FAILURE() << "cannot start the probe";
        return std::nullopt;
    }
    const DWORD waited = WaitForSingleObject(process.hProcess, waitMs);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (waited != WAIT_OBJECT_0)
        return std::nullopt;
    return exitCode;
}

TEST(ReelcoreUnload, ProcessEndingWithVideosPlayingEndsPromptlyWithItsExitCode)
{
    CTempFolder folder;
    const std::wstring clip = folder.File(L"clip.avi");
    ASSERT_TRUE(WriteFileBytes(clip, FlatRawAvi(32, 32, 40, 25)));

    for (int round = 0; round < 3; ++round) {
        const std::optional<DWORD> exitCode = RunProbe(L"reelcore_exit_probe.exe", L"\"" + clip + L"\"", 30000);
        ASSERT_TRUE(exitCode.has_value()) << "the process did not end, round " << round;
        EXPECT_EQ(*exitCode, 7u) << "round " << round;
    }
}

// Freed right after the opens, before a decoding thread may have started:
// a thread that has not started cannot start while the library unloads, so
// the unload must not wait for it.
TEST(ReelcoreUnload, FreeingTheLibraryRightAfterAnOpenReturnsAndUnloadsIt)
{
    CTempFolder folder;
    const std::wstring clip = folder.File(L"clip.avi");
    ASSERT_TRUE(WriteFileBytes(clip, FlatRawAvi(32, 32, 10, 25)));
    const std::optional<DWORD> exitCode = RunProbe(L"reelcore_unload_probe.exe", L"\"" + clip + L"\" 5", 120000);
    ASSERT_TRUE(exitCode.has_value()) << "the free hung";
    EXPECT_EQ(*exitCode, 0u) << "0: every round unloaded; 10 + n: round n left the library loaded";
}

} // namespace
