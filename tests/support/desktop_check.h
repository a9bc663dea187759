// The check of a Wine desktop before any program is started on it, shared
// by the test sessions' keeper (desktop_keeper.cpp) and the run command's
// (run_keeper.cpp): the desktop's process is started and waited for by the
// caller itself, and the desktop is judged by what Wine made.
//
// Wine's own start of a desktop's process (explorer) in the first
// GetDesktopWindow() of a desktop waits a fixed 10 s; when a loaded machine
// makes the process later than that, Wine makes a desktop that no process
// serves, on which no window can ever be made. So the caller starts the
// process itself and waits for it (StartDesktopProcess) before its first
// GetDesktopWindow(), then checks the desktop (CheckDesktop): the desktop
// window belongs to a running desktop process (explorer.exe), carries the
// display driver's mark (the property that the desktop process sets once its
// display driver is loaded), and a top-level window can be made on it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

namespace desktop_check {

// A handle closed with its holder (the keepers' processes, threads, files).
struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// The steps that can fail, each with an exit status of its own.
enum Status : int {
    kReady = 0,
    kUsage = 1,
    kNoDesktopProcess = 2,
    kDesktopNotServed = 3,
    kNoDisplayDriver = 4,
    kNoWindow = 5,
};

struct Outcome {
    Status status = kReady;
    // Every check that failed: "<what>[; <step>: <what>...]".
    std::wstring what;
};

// Starts the desktop process ("explorer.exe /desktop") on the named desktop
// (nullptr: the caller's own) as Wine's first GetDesktopWindow() would, and
// waits at most `seconds` until it waits for messages. A process that ends
// at once is a failure unless `mayEnd` (a desktop that already has its
// process makes a second one end; the check then judges the desktop).
Outcome StartDesktopProcess(const wchar_t* desktop, DWORD seconds, bool mayEnd);

// The checks above, on the calling thread's desktop.
Outcome CheckDesktop();

// "desktop process", "display driver", "window creation".
const wchar_t* StepName(Status status);

// "<step>: <what>", as the reports and messages name a failure.
std::wstring Describe(const Outcome& outcome);

// The text in UTF-8, as the scripts read it.
std::string Utf8(const std::wstring& text);

} // namespace desktop_check
