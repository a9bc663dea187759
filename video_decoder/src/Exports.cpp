// The exported functions of Reelcore.dll and its entry point. Every export
// catches everything: no C++ exception may leave the library. The library
// loads no resources of its own, so the exports need not switch the
// framework's module state.
#include "ReelcoreApp.h"
#include "FramePlayer.h"

#include "Reelcore.h"

#include <new>
#include <string>

namespace {

// Runs fn and returns its value. Any exception becomes `fallback` instead. The framework's
// CException objects are thrown as pointers, so each one is released with Delete.
template <typename Fn> auto Guarded(int fallback, Fn&& fn) -> int
{
    try {
        return fn();
    } catch (CException* e) {
        e->Delete();
        return fallback;
    } catch (...) {
        return fallback;
    }
}

// Fits a 64-bit count into an int. Negative values become 0, and values above INT32_MAX become
// INT32_MAX; 3000000000, for example, becomes 2147483647.
int Clamp32(int64_t value)
{
    return value > INT32_MAX ? INT32_MAX : value < 0 ? 0 : static_cast<int>(value);
}

} // namespace

extern "C" {

int __stdcall FFmpegFileOpen(
    LPCWSTR path, HDC dc, int x, int y, int width, int height, int cropLeft, int cropTop, int cropRight, int cropBottom)
{
    // Returns the handle AddPlayer assigns on success. Otherwise it returns one of the two error
    // codes, or -1 when an exception escapes.
    return Guarded(-1, [&] {
        auto player = CFramePlayer::Create();
        const RECT target = { x, y, x + width, y + height };
        if (player->Open(path, dc, target, cropLeft, cropTop, cropRight, cropBottom) == 1)
            return TheReelcoreApp().AddPlayer(std::move(player));
        // Read before reset, which may destroy the player.
        const bool tooLarge = player->PictureTooLarge();
        player.reset();
        std::wstring line = L"OpenFailed:";
        line += path != nullptr ? path : L"";
        line += L"\n";
        OutputDebugStringW(line.c_str());
        return tooLarge ? REELCORE_PICTURE_TOO_LARGE : REELCORE_OPEN_FAILED;
    });
}

void __stdcall FFmpegFileClose(int handle)
{
    // The close itself returns nothing, so the 0 is discarded.
    Guarded(0, [&] {
        TheReelcoreApp().RemovePlayer(handle);
        return 0;
    });
}

int __stdcall FFmpegFileForward(int handle)
{
    return Guarded(0, [&] {
        auto player = TheReelcoreApp().FindPlayer(handle);
        // A handle that was never added, or was already removed, gives 0.
        if (!player)
            return 0;
        player->Forward();
        return 1;
    });
}

int __stdcall FFmpegFileForwardWait(int handle, int timeoutMs)
{
    return Guarded(0, [&] {
        auto player = TheReelcoreApp().FindPlayer(handle);
        if (!player)
            return 0;
        // The wait is clamped to 0 through 60000 ms inside ForwardWaiting.
        player->ForwardWaiting(timeoutMs);
        return 1;
    });
}

int __stdcall FFmpegFileSeekTo(int handle, int frame, BOOL draw)
{
    return Guarded(0, [&] {
        auto player = TheReelcoreApp().FindPlayer(handle);
        if (!player)
            return 0;
        // Any nonzero BOOL counts as true.
        player->SeekTo(frame, draw != FALSE);
        return 1;
    });
}

int __stdcall FFmpegFileShowFrame(int handle, int frame, HWND notify, UINT message)
{
    return Guarded(0, [&] {
        auto player = TheReelcoreApp().FindPlayer(handle);
        // A 0 also means the picture is not there yet. In that case `notify` is posted `message`
        // once it comes.
        return player ? player->ShowFrame(frame, notify, message) : 0;
    });
}

int __stdcall FFmpegFileGetWidth(int handle)
{
    return Guarded(0, [&] {
        auto player = TheReelcoreApp().FindPlayer(handle);
        return player ? player->GetWidth() : 0;
    });
}

int __stdcall FFmpegFileGetHeight(int handle)
{
    return Guarded(0, [&] {
        auto player = TheReelcoreApp().FindPlayer(handle);
        return player ? player->GetHeight() : 0;
    });
}

int __stdcall FFmpegFileGetFrames(int handle)
{
    return Guarded(0, [&] {
        auto player = TheReelcoreApp().FindPlayer(handle);
        return player ? Clamp32(player->GetTotalFrames()) : 0;
    });
}

int __stdcall FFmpegFileGetCountProgress(int handle, int* pictures, int* thousandths)
{
    return Guarded(0, [&] {
        auto player = TheReelcoreApp().FindPlayer(handle);
        int64_t counted = 0;
        int read = 0;
        // Either output pointer may be null; each is written only when given.
        if (!player || !player->GetCountProgress(counted, read))
            return 0;
        if (pictures != nullptr)
            *pictures = Clamp32(counted);
        if (thousandths != nullptr)
            *thousandths = read;
        return 1;
    });
}

int __stdcall FFmpegFileGetFrame(int handle)
{
    return Guarded(0, [&] {
        auto player = TheReelcoreApp().FindPlayer(handle);
        return player ? Clamp32(player->GetFrameCounter()) : 0;
    });
}

} // extern "C"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    // The library takes no per-thread attach or detach notifications.
    if (reason == DLL_PROCESS_ATTACH)
        DisableThreadLibraryCalls(instance);
    else if (reason == DLL_PROCESS_DETACH)
        TheReelcoreApp().SetProcessEnding(reserved != nullptr);
    // The framework runs the application's InitInstance at load and its
    // ExitInstance at unload, also when the process is ending.
    return AfxDllMain(instance, reason);
}
