// Loads Reelcore.dll by name at run time, binds the exports by their plain
// names and unloads the library with videos still open: the library closes
// them itself and can be loaded again. A helper program ends its process
// with videos playing: the library must not wait for their dead threads.
#include "TestSupport.h"
#include "dll_export.h"

#include <gtest/gtest.h>

#include <optional>

using namespace clipgen;

namespace {

using OpenFn = int(__stdcall*)(LPCWSTR, HDC, int, int, int, int, int, int, int, int);
using HandleFn = int(__stdcall*)(int);
using CloseFn = void(__stdcall*)(int);

struct CLibrary {
    HMODULE module = LoadLibraryW(L"Reelcore.dll");
    OpenFn open = BindExport<OpenFn>(module, "FFmpegFileOpen");
    HandleFn forward = BindExport<HandleFn>(module, "FFmpegFileForward");
    HandleFn frame = BindExport<HandleFn>(module, "FFmpegFileGetFrame");
    CloseFn close = BindExport<CloseFn>(module, "FFmpegFileClose");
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
        lib.forward(a);
        lib.forward(a);
        EXPECT_EQ(lib.frame(a), 2);
        EXPECT_EQ(FrameIndexOf(canvas.At(5, 5)), 1);
        // a stays open, its thread waiting, when the library goes.
        lib.close(b);
        EXPECT_TRUE(FreeLibrary(lib.module));
        EXPECT_EQ(GetModuleHandleW(L"Reelcore.dll"), nullptr) << "round " << round;
    }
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
