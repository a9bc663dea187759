// The single-instance mark of the show editor.
#include "single_instance.h"

#include <cstdio>

namespace {

struct MainWindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindMainWindow(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<MainWindowSearch*>(parameter);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !::IsWindowVisible(window) || ::GetWindow(window, GW_OWNER) != nullptr)
        return TRUE;
    search->found = window;
    return FALSE;
}

// The locked byte lies past the process id text, so that a second copy
// can still read which process holds the mark.
constexpr DWORD kLockOffset = 4096;

void BringWindowToFront(HWND mainWindow)
{
    if (::IsIconic(mainWindow))
        ::ShowWindow(mainWindow, SW_RESTORE);
    ::SetForegroundWindow(::GetLastActivePopup(mainWindow));
}

// How long after a request the front is taken back from no program: the
// window system's late word comes within moments of the request.
constexpr DWORD kKeepFrontFor = 3000;
// The request made again by the main window itself.
constexpr WPARAM kAskedAgain = 1;

// How long the running copy may take to answer the request to come to the
// front (a copy busy loading a large show answers late).
constexpr UINT kFrontAnswerTimeout = 5000;

} // namespace

CSingleInstance::Result CSingleInstance::Claim(LPCWSTR name, LPCWSTR markPath)
{
    Release();
    if (markPath != nullptr && *markPath != L'\0' && LockMark(markPath) != kClaimed)
        return kAlreadyRunning;
    HANDLE mapping = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, name);
    if (mapping == nullptr) {
        Release();
        return kFailed;
    }
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(mapping);
        Release();
        return kAlreadyRunning;
    }
    m_mapping = mapping;
    return kClaimed;
}

CSingleInstance::Result CSingleInstance::LockMark(LPCWSTR markPath)
{
    HANDLE file = ::CreateFileW(markPath, GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return kClaimed;
    OVERLAPPED at {};
    at.Offset = kLockOffset;
    if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(file);
        return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? kAlreadyRunning : kClaimed;
    }
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(::GetCurrentProcessId()));
    DWORD written = 0;
    ::SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    ::WriteFile(file, text, static_cast<DWORD>(length), &written, nullptr);
    ::SetEndOfFile(file);
    m_mark = file;
    return kClaimed;
}

DWORD CSingleInstance::MarkedProcess(LPCWSTR markPath)
{
    HANDLE file = ::CreateFileW(markPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    char text[16] = {};
    DWORD read = 0;
    ::ReadFile(file, text, sizeof text - 1, &read, nullptr);
    ::CloseHandle(file);
    text[read < sizeof text ? read : sizeof text - 1] = '\0';
    unsigned long id = 0;
    return std::sscanf(text, "%lu", &id) == 1 ? static_cast<DWORD>(id) : 0;
}

void CSingleInstance::Release()
{
    if (m_mapping != nullptr) {
        ::CloseHandle(m_mapping);
        m_mapping = nullptr;
    }
    if (m_mark != INVALID_HANDLE_VALUE) {
        OVERLAPPED at {};
        at.Offset = kLockOffset;
        ::UnlockFileEx(m_mark, 0, 1, 0, &at);
        ::CloseHandle(m_mark);
        m_mark = INVALID_HANDLE_VALUE;
    }
}

UINT CFrontRequest::Message()
{
    static const UINT message = ::RegisterWindowMessageW(L"Vantrel.BringToFront");
    return message;
}

LRESULT CFrontRequest::Answer(HWND mainWindow, WPARAM wParam)
{
    if (wParam != kAskedAgain) {
        m_keeping = true;
        m_since = ::GetTickCount();
    }
    BringWindowToFront(mainWindow);
    return kBroughtToFront;
}

void CFrontRequest::Deactivated(HWND mainWindow) const
{
    if (!m_keeping || ::GetTickCount() - m_since >= kKeepFrontFor)
        return;
    const HWND front = ::GetForegroundWindow();
    if (front == nullptr || front == ::GetDesktopWindow())
        ::PostMessageW(mainWindow, Message(), kAskedAgain, 0);
}

void BringProcessToFront(DWORD processId)
{
    if (processId == 0)
        return;
    MainWindowSearch search { processId, nullptr };
    ::EnumWindows(&FindMainWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr)
        return;
    // This process may hand the foreground on; the other takes it itself.
    ::AllowSetForegroundWindow(processId);
    DWORD_PTR answer = 0;
    if (::SendMessageTimeoutW(
            search.found, CFrontRequest::Message(), 0, 0, SMTO_ABORTIFHUNG, kFrontAnswerTimeout, &answer)
            != 0
        && answer == static_cast<DWORD_PTR>(CFrontRequest::kBroughtToFront))
        return;
    BringWindowToFront(search.found);
}
