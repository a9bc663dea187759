// Processes and their windows (see fw_process_windows.h).
#include "fw_process_windows.h"

#include "fw_testing.h"

#include <tlhelp32.h>

namespace fwtest {

namespace {

// State shared with MatchWindow: the process to match, whether a "#32770" dialog or a non-dialog
// window is wanted, and the first match.
struct WindowSearch {
    DWORD pid = 0;
    bool dialog = false;
    HWND found = nullptr;
};

// Skips windows of other processes and hidden windows. Returning FALSE stops EnumWindows at the
// first match, so the result is whichever matching top-level window EnumWindows lists first.
BOOL CALLBACK MatchWindow(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    if (pid != search->pid || !::IsWindowVisible(window))
        return TRUE;
    WCHAR name[64] = {};
    ::GetClassNameW(window, name, 64);
    if ((wcscmp(name, L"#32770") == 0) != search->dialog)
        return TRUE;
    search->found = window;
    return FALSE;
}

} // namespace

// Compares executable names case-insensitively and returns every matching id. The result is empty
// when the snapshot cannot be taken.
std::vector<DWORD> ProcessesNamed(LPCTSTR lpszExeName)
{
    std::vector<DWORD> ids;
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return ids;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, lpszExeName) == 0)
            ids.push_back(entry.th32ProcessID);
    }
    ::CloseHandle(snapshot);
    return ids;
}

// Only top-level windows are examined. Returns null when none matches.
HWND FindProcessWindow(DWORD dwProcessId, bool bDialog)
{
    WindowSearch search;
    search.pid = dwProcessId;
    search.dialog = bDialog;
    ::EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForProcessWindow(DWORD dwProcessId, bool bDialog, DWORD dwTimeoutMillis)
{
    HWND found = nullptr;
    // Repeats the search until a window turns up or the time runs out. found keeps the last
    // result, so it is null after a timeout.
    PumpUntil(
        [&] {
            found = FindProcessWindow(dwProcessId, bDialog);
            return found != nullptr;
        },
        dwTimeoutMillis);
    return found;
}

// Posting does not wait for the other process to handle the click. Returns true only once the
// dialog window has been destroyed within the timeout.
bool ClickProcessButton(HWND hDialog, int nButton, DWORD dwTimeoutMillis)
{
    ::PostMessageW(hDialog, WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED), 0);
    return PumpUntil([&] { return !::IsWindow(hDialog); }, dwTimeoutMillis);
}

bool ProcessWindowSettled(HWND hWnd, DWORD dwTimeoutMillis)
{
    DWORD_PTR result = 0;
    // SendMessageTimeoutW with WM_NULL returns nonzero only if the window's thread handles the
    // message within the limit, so success means that thread is not blocked.
    return ::SendMessageTimeoutW(hWnd, WM_NULL, 0, 0, SMTO_NORMAL, TestTimeLimit(dwTimeoutMillis), &result) != 0;
}

// The program is started from the folder of the running executable, which is also used as its
// working directory. Its path is quoted so that spaces in it survive.
CProgramProcess::CProgramProcess(LPCTSTR lpszExeName, const CString& strArguments)
{
    WCHAR path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    CString folder(path, static_cast<int>(length));
    // Keeps the trailing backslash so the executable name can be appended directly.
    folder = folder.Left(folder.ReverseFind(L'\\') + 1);
    CString command = L"\"" + folder + lpszExeName + L"\"";
    if (!strArguments.IsEmpty())
        command += L" " + strArguments;
    STARTUPINFOW si {};
    si.cb = sizeof si;
    // CreateProcessW may write into the command line, so a writable buffer is passed to it.
    // m_bStarted only records whether the call succeeded.
    m_bStarted
        = ::CreateProcessW(nullptr, command.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, folder, &si, &m_info)
        != FALSE;
    command.ReleaseBuffer();
}

CProgramProcess::~CProgramProcess()
{
    if (!m_bStarted)
        return;
    // A process still running here is terminated with exit code 1 and waited for before its
    // handles are closed.
    if (!HasEnded()) {
        ::TerminateProcess(m_info.hProcess, 1);
        ::WaitForSingleObject(m_info.hProcess, INFINITE);
    }
    ::CloseHandle(m_info.hProcess);
    ::CloseHandle(m_info.hThread);
}

bool CProgramProcess::HasEnded() const
{
    // A zero wait only polls the process. It is false for a process that never started.
    return m_bStarted && ::WaitForSingleObject(m_info.hProcess, 0) == WAIT_OBJECT_0;
}

bool CProgramProcess::Ended(DWORD dwTimeoutMillis) const
{
    return m_bStarted && ::WaitForSingleObject(m_info.hProcess, TestTimeLimit(dwTimeoutMillis)) == WAIT_OBJECT_0;
}

} // namespace fwtest
