// The check of a Wine desktop (see desktop_check.h).
#include "desktop_check.h"

#include <tlhelp32.h>

#include <cwchar>
#include <cwctype>

namespace desktop_check {

namespace {

// The property the desktop process puts on the desktop window with its
// display driver; a desktop that Wine made without that process lacks it.
constexpr wchar_t kDisplayDriverProperty[] = L"__wine_display_device_guid";
// The name matched, ignoring case, against the file name of the desktop window's owner in
// CheckDesktop; StartDesktopProcess appends it to the system folder.
constexpr wchar_t kDesktopProcess[] = L"explorer.exe";

bool SameName(const wchar_t* a, const wchar_t* b)
{
    for (; *a != L'\0' && *b != L'\0'; ++a, ++b) {
        if (std::towlower(*a) != std::towlower(*b))
            return false;
    }
    // Equal only when both strings end at the same step: "Explorer.EXE" matches, but with
    // "explorer.exe2" the loop stops with *a at '2', not '\0', so it fails.
    return *a == *b;
}

// The file name of a running process, empty when there is no such process.
std::wstring ProcessName(DWORD id)
{
    Handle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot || snapshot.get() == INVALID_HANDLE_VALUE) {
        // A failed snapshot is INVALID_HANDLE_VALUE rather than null, so the holder would pass it
        // to CloseHandle; releasing it first keeps the closer from seeing it.
        snapshot.release();
        return {};
    }
    PROCESSENTRY32W entry {};
    // Process32FirstW needs dwSize set to the structure's size before its first call.
    entry.dwSize = sizeof entry;
    // Walks the snapshot until the first entry with that id; its executable name becomes the
    // returned string.
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry)) {
        if (entry.th32ProcessID == id)
            return entry.szExeFile;
    }
    return {};
}

std::wstring Format(const wchar_t* format, DWORD a, DWORD b = 0)
{
    wchar_t text[256];
    // Both numbers are always passed; a format with one %lu reads only a.
    std::swprintf(text, sizeof text / sizeof *text, format, a, b);
    return text;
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
    // A second probe in the same process finds its class already registered, which counts as
    // success, so the check can be repeated.
    if (!::RegisterClassW(&kind) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return { kNoWindow, Format(L"the window class could not be registered (error %lu)", ::GetLastError()) };
    HWND window = ::CreateWindowExW(0, kind.lpszClassName, L"desktop probe", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
        nullptr, nullptr, kind.hInstance, nullptr);
    if (window == nullptr)
        return { kNoWindow, Format(L"a top-level window could not be made (error %lu)", ::GetLastError()) };
    ::DestroyWindow(window);
    return { kReady, {} };
}

// Adds a failed check to the outcome: the status is the first one's, the
// text names every one that failed.
void Add(Outcome& outcome, const Outcome& check)
{
    // Example: from kReady, adding kDesktopNotServed "A" then kNoWindow "B" gives status 3 and "A;
    // window creation: B"; the first failure's step is left out because Describe puts it in front.
    if (check.status == kReady)
        return;
    if (outcome.status == kReady)
        outcome.status = check.status;
    else
        outcome.what += L"; " + std::wstring(StepName(check.status)) + L": ";
    outcome.what += check.what;
}

} // namespace

Outcome StartDesktopProcess(const wchar_t* desktop, DWORD seconds, bool mayEnd)
{
    wchar_t folder[MAX_PATH];
    UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    // Zero means the call failed; a value of MAX_PATH or more means the buffer was too small. A
    // folder within 16 characters of MAX_PATH is refused as well.
    if (length == 0 || length >= MAX_PATH - 16)
        return { kNoDesktopProcess, L"the system folder is unknown" };
    std::wstring program = std::wstring(folder) + L"\\" + kDesktopProcess;
    // CreateProcessW may write into the command line, so it is passed through data() rather than
    // c_str().
    std::wstring line = program + L" /desktop";
    std::wstring desktopName = desktop != nullptr ? desktop : L"";
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    // Left null, the child opens the caller's own desktop.
    if (desktop != nullptr)
        startup.lpDesktop = desktopName.data();
    PROCESS_INFORMATION started {};
    if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, folder,
            &startup, &started))
        return { kNoDesktopProcess,
            Format(L"explorer.exe /desktop could not be started (error %lu)", ::GetLastError()) };
    Handle process(started.hProcess);
    Handle thread(started.hThread);
    // The limit is in milliseconds: 600 seconds wait at most 600000 ms.
    DWORD idle = ::WaitForInputIdle(process.get(), seconds * 1000);
    DWORD code = 0;
    // The exit is checked before the wait's result, so a process that ended is judged only by
    // mayEnd, whatever the wait returned.
    if (::GetExitCodeProcess(process.get(), &code) && code != STILL_ACTIVE)
        return mayEnd ? Outcome { kReady, {} }
                      : Outcome { kNoDesktopProcess,
                            Format(L"explorer.exe /desktop ended (status %lu) before its desktop was up", code) };
    // Only a timeout of a process still running fails here.
    if (idle == WAIT_TIMEOUT)
        return { kNoDesktopProcess,
            Format(L"explorer.exe /desktop did not bring its desktop up within %lu s", seconds) };
    return { kReady, {} };
}

Outcome CheckDesktop()
{
    HWND desktop = ::GetDesktopWindow();
    if (desktop == nullptr)
        return { kDesktopNotServed, L"the session has no desktop window" };
    Outcome outcome { kReady, {} };
    // If the call fails, owner stays 0; ProcessName is then not asked, the empty name fails
    // SameName, and the text reads "process 0 (none running)".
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
    // The window probe runs even after earlier failures, so the text names every failed check.
    Add(outcome, MakeWindow());
    return outcome;
}

const wchar_t* StepName(Status status)
{
    // The two process steps share one name; kReady and kUsage give empty text.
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

std::wstring Describe(const Outcome& outcome)
{
    return std::wstring(StepName(outcome.status)) + L": " + outcome.what;
}

std::string Utf8(const std::wstring& text)
{
    std::string bytes;
    // With a length of -1 the count includes the terminating null: 0 means failure and 1 means
    // empty text, and both leave bytes empty.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size > 1) {
        bytes.resize(static_cast<size_t>(size));
        ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
        // Drops the terminating null that the second call wrote.
        bytes.pop_back();
    }
    return bytes;
}

} // namespace desktop_check
