// Helper program of test_reelcore_unload: loads Reelcore.dll by name, opens
// videos and frees the library at once, before a single step, round after
// round (the decoding threads may not have started yet). Ends with 0 when
// every round unloaded the library, with 10 + the round when one left it
// loaded; a free that hangs shows as a process that does not end, which the
// test waits for with a bound.
#include "dll_export.h"

#include <windows.h>

#include <cwchar>

namespace {

using OpenFn = int(__stdcall*)(LPCWSTR, HDC, int, int, int, int, int, int, int, int);
constexpr int kVideosPerRound = 3;

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
    const int rounds = _wtoi(argv[2]);
    HDC dc = CreateCompatibleDC(nullptr);
    for (int round = 0; round < rounds; ++round) {
        HMODULE library = LoadLibraryW(L"Reelcore.dll");
        const auto open = BindExport<OpenFn>(library, "FFmpegFileOpen");
        if (open == nullptr)
            return 3;
        for (int video = 0; video < kVideosPerRound; ++video) {
            if (open(argv[1], dc, 0, 0, 32, 32, 0, 0, 0, 0) <= 0)
                return 4;
        }
        FreeLibrary(library);
        if (GetModuleHandleW(L"Reelcore.dll") != nullptr)
            return 10 + round;
    }
    DeleteDC(dc);
    return 0;
}
