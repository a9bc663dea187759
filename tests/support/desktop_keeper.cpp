// Brings up the desktop of a test session, checks that windows can be made
// on it, and keeps it in use while the tests run: Wine ends a desktop's
// process (explorer) soon after its last program has gone, and the one the
// next program starts inherits that program's output pipe. The sandbox
// (tools/sandbox-run.sh) starts one keeper per session, starts no test before
// the keeper's report says "ready", and ends the keeper with the session.
//
// desktop_keeper.exe <report-file> [seconds]
//   Starts the desktop process itself and waits for it (at most <seconds>,
//   default 600) before the session's first GetDesktopWindow(): Wine's own
//   start of it there waits a fixed 10 s, and when a loaded machine makes the
//   process later than that, Wine makes a desktop that no process serves, on
//   which no window can ever be made. Then checks the desktop (below). On
//   success the report file holds "ready" and the keeper stays; else it holds
//   "failed <step>: <what>[; <step>: <what>...]" (every check that failed)
//   and the keeper ends with the first failed step's status.
// desktop_keeper.exe --check <report-file>
//   Only the checks, on the session's desktop as it is (the session's own
//   check, and what a test of a broken session runs).
//
// The checks are those of desktop_check.h, which the run command's keeper
// (run_keeper.cpp) runs on its desktop too.
#include "desktop_check.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

using desktop_check::Handle;
using desktop_check::Outcome;

// The report is written whole under another name and then renamed, so that
// the sandbox never reads half of it.
bool Report(const wchar_t* path, const Outcome& outcome)
{
    const std::string text = outcome.status == desktop_check::kReady
        ? std::string("ready\n")
        : "failed " + desktop_check::Utf8(desktop_check::Describe(outcome)) + "\n";
    std::wstring partial = std::wstring(path) + L".part";
    {
        Handle file(
            ::CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.get() == INVALID_HANDLE_VALUE) {
            file.release();
            return false;
        }
        DWORD written = 0;
        if (!::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr)
            || written != text.size())
            return false;
    }
    return ::MoveFileExW(partial.c_str(), path, MOVEFILE_REPLACE_EXISTING) != FALSE;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    using namespace desktop_check;
    bool checkOnly = argc == 3 && std::wcscmp(argv[1], L"--check") == 0;
    if (!checkOnly && (argc < 2 || argc > 3)) {
        std::fputs("usage: desktop_keeper.exe <report-file> [seconds] | --check <report-file>\n", stderr);
        return kUsage;
    }
    const wchar_t* report = checkOnly ? argv[2] : argv[1];
    Outcome outcome { kReady, {} };
    if (!checkOnly) {
        DWORD seconds = argc == 3 ? static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)) : 600;
        // (a desktop process of the session's warm-up already serves the
        // desktop when the one started here ends at once; the check judges)
        outcome = StartDesktopProcess(nullptr, seconds == 0 ? 600 : seconds, true);
    }
    if (outcome.status == kReady)
        outcome = CheckDesktop();
    if (!Report(report, outcome) && outcome.status == kReady)
        outcome = { kUsage, L"the report file could not be written" };
    if (outcome.status != kReady) {
        std::fprintf(stderr, "desktop_keeper: failed %ls\n", Describe(outcome).c_str());
        return outcome.status;
    }
    if (checkOnly)
        return kReady;
    for (;;)
        ::Sleep(INFINITE);
}
