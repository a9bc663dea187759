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
// The checks: the desktop window belongs to a running desktop process
// (explorer.exe), carries the display driver's mark (the property that the
// desktop process sets once its display driver is loaded), and a top-level
// window can be made on it.
#include <windows.h>

#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <string>

namespace {

// The exit statuses, one per step that can fail.
enum Status : int {
    kReady = 0,
    kUsage = 1,
    kNoDesktopProcess = 2,
    kDesktopNotServed = 3,
    kNoDisplayDriver = 4,
    kNoWindow = 5,
};

// The property the desktop process puts on the desktop window with its
// display driver; a desktop that Wine made without that process lacks it.
constexpr wchar_t kDisplayDriverProperty[] = L"__wine_display_device_guid";
constexpr wchar_t kDesktopProcess[] = L"explorer.exe";

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

struct Outcome {
    Status status;
    std::wstring what;
};

bool SameName(const wchar_t* a, const wchar_t* b)
{
    for (; *a != L'\0' && *b != L'\0'; ++a, ++b) {
        if (std::towlower(*a) != std::towlower(*b))
            return false;
    }
    return *a == *b;
}

// The file name of a running process, empty when there is no such process.
std::wstring ProcessName(DWORD id)
{
    Handle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot || snapshot.get() == INVALID_HANDLE_VALUE) {
        snapshot.release();
        return {};
    }
    PROCESSENTRY32W entry {};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry)) {
        if (entry.th32ProcessID == id)
            return entry.szExeFile;
    }
    return {};
}

std::wstring Format(const wchar_t* format, DWORD a, DWORD b = 0)
{
    wchar_t text[256];
    std::swprintf(text, sizeof text / sizeof *text, format, a, b);
    return text;
}

// Starts the desktop process as Wine's first GetDesktopWindow() would, and
// waits until it has made the desktop and waits for messages.
Outcome StartDesktopProcess(DWORD seconds)
{
    wchar_t folder[MAX_PATH];
    UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH - 16)
        return { kNoDesktopProcess, L"the system folder is unknown" };
    std::wstring program = std::wstring(folder) + L"\\" + kDesktopProcess;
    std::wstring line = program + L" /desktop";
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started {};
    if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, folder,
            &startup, &started))
        return { kNoDesktopProcess,
            Format(L"explorer.exe /desktop could not be started (error %lu)", ::GetLastError()) };
    Handle process(started.hProcess);
    Handle thread(started.hThread);
    DWORD idle = ::WaitForInputIdle(process.get(), seconds * 1000);
    DWORD code = 0;
    if (::GetExitCodeProcess(process.get(), &code) && code != STILL_ACTIVE)
        return { kNoDesktopProcess,
            Format(L"explorer.exe /desktop ended (status %lu) before its desktop was up", code) };
    if (idle == WAIT_TIMEOUT)
        return { kNoDesktopProcess,
            Format(L"explorer.exe /desktop did not bring its desktop up within %lu s", seconds) };
    return { kReady, {} };
}

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return ::DefWindowProcW(window, message, wparam, lparam);
}

// Whether a top-level window can be made, as every program's first window is.
Outcome MakeWindow()
{
    WNDCLASSW kind {};
    kind.lpfnWndProc = ProbeProc;
    kind.hInstance = ::GetModuleHandleW(nullptr);
    kind.lpszClassName = L"LedSuiteDesktopProbe";
    if (!::RegisterClassW(&kind))
        return { kNoWindow, Format(L"the window class could not be registered (error %lu)", ::GetLastError()) };
    HWND window = ::CreateWindowExW(0, kind.lpszClassName, L"desktop probe", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
        nullptr, nullptr, kind.hInstance, nullptr);
    if (window == nullptr)
        return { kNoWindow, Format(L"a top-level window could not be made (error %lu)", ::GetLastError()) };
    ::DestroyWindow(window);
    return { kReady, {} };
}

const wchar_t* StepName(Status status)
{
    switch (status) {
    case kNoDesktopProcess:
    case kDesktopNotServed:
        return L"desktop process";
    case kNoDisplayDriver:
        return L"display driver";
    case kNoWindow:
        return L"window creation";
    default:
        return L"";
    }
}

// Adds a failed check to the outcome: the status is the first one's, the
// text names every one that failed.
void Add(Outcome& outcome, const Outcome& check)
{
    if (check.status == kReady)
        return;
    if (outcome.status == kReady)
        outcome.status = check.status;
    else
        outcome.what += L"; " + std::wstring(StepName(check.status)) + L": ";
    outcome.what += check.what;
}

Outcome CheckDesktop()
{
    HWND desktop = ::GetDesktopWindow();
    if (desktop == nullptr)
        return { kDesktopNotServed, L"the session has no desktop window" };
    Outcome outcome { kReady, {} };
    DWORD owner = 0;
    ::GetWindowThreadProcessId(desktop, &owner);
    std::wstring name = owner == 0 ? std::wstring() : ProcessName(owner);
    if (!SameName(name.c_str(), kDesktopProcess)) {
        std::wstring what = Format(L"the desktop window belongs to process %lu", owner);
        what += name.empty() ? L" (none running)" : L" (" + name + L")";
        what += L", not to a running explorer.exe";
        Add(outcome, { kDesktopNotServed, what });
    }
    if (::GetPropW(desktop, kDisplayDriverProperty) == nullptr)
        Add(outcome, { kNoDisplayDriver, L"the desktop window has no display driver (no __wine_display_device_guid)" });
    Add(outcome, MakeWindow());
    return outcome;
}

// The report is written whole under another name and then renamed, so that
// the sandbox never reads half of it.
bool Report(const wchar_t* path, const Outcome& outcome)
{
    std::string text;
    if (outcome.status == kReady) {
        text = "ready\n";
    } else {
        std::wstring line = L"failed " + std::wstring(StepName(outcome.status)) + L": " + outcome.what + L"\n";
        int size = ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, nullptr, 0, nullptr, nullptr);
        if (size > 1) {
            text.resize(static_cast<size_t>(size));
            ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, text.data(), size, nullptr, nullptr);
            text.pop_back();
        }
    }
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
    bool checkOnly = argc == 3 && std::wcscmp(argv[1], L"--check") == 0;
    if (!checkOnly && (argc < 2 || argc > 3)) {
        std::fputs("usage: desktop_keeper.exe <report-file> [seconds] | --check <report-file>\n", stderr);
        return kUsage;
    }
    const wchar_t* report = checkOnly ? argv[2] : argv[1];
    Outcome outcome { kReady, {} };
    if (!checkOnly) {
        DWORD seconds = argc == 3 ? static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)) : 600;
        outcome = StartDesktopProcess(seconds == 0 ? 600 : seconds);
    }
    if (outcome.status == kReady)
        outcome = CheckDesktop();
    if (!Report(report, outcome) && outcome.status == kReady)
        outcome = { kUsage, L"the report file could not be written" };
    if (outcome.status != kReady) {
        std::fprintf(stderr, "desktop_keeper: failed %ls: %ls\n", StepName(outcome.status), outcome.what.c_str());
        return outcome.status;
    }
    if (checkOnly)
        return kReady;
    for (;;)
        ::Sleep(INFINITE);
}
