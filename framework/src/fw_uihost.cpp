// The real UI host, the host switch, message box helpers and the time source.
#include "afxwin.h"
#include "fw_modal.h"

#include <shlobj.h>

#include <algorithm>
#include <cwchar>

#include <string>

namespace {
// Answers prompts for real whenever no host has been installed.
CRealUiHost g_realHost;
// Host installed by AfxSetUiHost; null means the real host.
CUiHost* g_pHost = nullptr;

// Default time source, forwarding the tick count and timers to the system; AfxSetTimeSource can
// swap in another.
class CSystemTimeSource : public CTimeSource {
public:
    DWORD GetTickCount() override { return ::GetTickCount(); }
    UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfn) override
    {
        return ::SetTimer(hWnd, nIDEvent, nElapse, lpfn);
    }
    BOOL KillTimer(HWND hWnd, UINT_PTR nIDEvent) override { return ::KillTimer(hWnd, nIDEvent); }
};
CSystemTimeSource g_systemTime;
// Null means g_systemTime is in use.
CTimeSource* g_pTime = nullptr;

// "Name|*.a|Name2|*.b||" to the double-zero-terminated form of OPENFILENAME.
std::wstring NativeFilter(const CString& filter)
{
    std::wstring out;
    for (const auto& [name, pattern] : AfxSplitFilter(filter)) {
        out += name.GetString();
        out += L'\0';
        out += pattern.GetString();
        out += L'\0';
    }
    // This zero and the one after the last pattern form the double terminator. An empty filter
    // yields a single zero, which FileDialog treats as no filter at all.
    out += L'\0';
    return out;
}

// A message box opens over the window it belongs to, where the user looks;
// the system puts it in the middle of the screen, far from a small tool near
// a corner. A hook on the calling thread moves the box when it is first
// activated, before it shows, and keeps it on the owner's screen.
struct CCentredBox {
    HWND hWndOwner = nullptr; // cleared once the box is placed
    HHOOK hHook = nullptr;
};
// Per thread, so a box on another thread never sees this one's owner. MessageBox saves and
// restores the previous pointer, so nested boxes on one thread each find their own.
thread_local CCentredBox* t_pCentredBox = nullptr;

// Centres the box on the owner, then clamps it into the work area of the monitor nearest the
// owner. Example: an owner 200 wide at x=0 with a box 300 wide gives x=-50, which is pulled back
// to work.left. The max keeps a box wider than the work area at the left edge, so the clamp's
// upper bound never falls below its lower one.
void CentreOverOwner(HWND hWndBox, HWND hWndOwner)
{
    RECT box {};
    RECT owner {};
    if (!::GetWindowRect(hWndBox, &box) || !::GetWindowRect(hWndOwner, &owner))
        return;
    const LONG width = box.right - box.left;
    const LONG height = box.bottom - box.top;
    LONG x = owner.left + (owner.right - owner.left - width) / 2;
    LONG y = owner.top + (owner.bottom - owner.top - height) / 2;
    MONITORINFO monitor {};
    monitor.cbSize = sizeof(monitor);
    if (::GetMonitorInfoW(::MonitorFromWindow(hWndOwner, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        x = std::clamp(x, work.left, std::max(work.left, work.right - width));
        y = std::clamp(y, work.top, std::max(work.top, work.bottom - height));
    }
    ::SetWindowPos(hWndBox, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Only the first activation of a dialog-class window owned by the recorded owner moves it.
// Clearing hWndOwner stops later activations, such as the box regaining focus, from moving it
// again. Every call is passed on to the next hook.
LRESULT CALLBACK CentreBoxHook(int code, WPARAM wParam, LPARAM lParam)
{
    CCentredBox* pBox = t_pCentredBox;
    if (code == HCBT_ACTIVATE && pBox != nullptr && pBox->hWndOwner != nullptr) {
        auto hWnd = reinterpret_cast<HWND>(wParam);
        // Sixteen characters hold "#32770", the class of system dialog boxes; longer class names
        // are cut short and so never match.
        wchar_t className[16] = L"";
        ::GetClassNameW(hWnd, className, 16);
        if (::GetWindow(hWnd, GW_OWNER) == pBox->hWndOwner && wcscmp(className, L"#32770") == 0) {
            const HWND hWndOwner = pBox->hWndOwner;
            pBox->hWndOwner = nullptr;
            CentreOverOwner(hWnd, hWndOwner);
        }
    }
    return ::CallNextHookEx(pBox != nullptr ? pBox->hHook : nullptr, code, wParam, lParam);
}

// Once the folder dialog is ready, this selects the starting folder whose string pointer came in
// lpData; with 0 the dialog keeps its default.
int CALLBACK BrowseCallback(HWND hWnd, UINT uMsg, LPARAM, LPARAM lpData)
{
    if (uMsg == BFFM_INITIALIZED && lpData != 0)
        ::SendMessage(hWnd, BFFM_SETSELECTION, TRUE, lpData);
    return 0;
}
// Installed host if there is one, otherwise the real one; the modal wrapper forwards here.
CUiHost& InstalledHost()
{
    return g_pHost != nullptr ? *g_pHost : g_realHost;
}

// Every prompt runs as a modal loop (CModalState), whichever host answers
// it: a test's scripted answer sees the windows as the user's box leaves them.
class CModalUiHost : public CUiHost {
public:
    // The CModalState object lives for the whole forwarded call, including when a test host
    // answers at once.
    int MessageBox(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) override
    {
        CModalState modal;
        return InstalledHost().MessageBox(hWndOwner, lpszText, lpszCaption, nType);
    }
    BOOL FileDialog(CFileDialogRequest& request) override
    {
        CModalState modal;
        return InstalledHost().FileDialog(request);
    }
    BOOL PickFolder(HWND hWndOwner, LPCTSTR lpszTitle, CString& strFolder) override
    {
        CModalState modal;
        return InstalledHost().PickFolder(hWndOwner, lpszTitle, strFolder);
    }
    BOOL PickColor(HWND hWndOwner, COLORREF& color, DWORD dwFlags) override
    {
        CModalState modal;
        return InstalledHost().PickColor(hWndOwner, color, dwFlags);
    }
    BOOL PickFont(HWND hWndOwner, LOGFONT& logFont, COLORREF& color, DWORD dwFlags) override
    {
        CModalState modal;
        return InstalledHost().PickFont(hWndOwner, logFont, color, dwFlags);
    }
    // Neither runs a loop of messages: the shell opens apart, and a wait
    // for a process blocks the thread.
    BOOL ShellOpen(
        HWND hWndOwner, LPCTSTR lpszFile, LPCTSTR lpszParameters, LPCTSTR lpszDirectory, int nShowCmd) override
    {
        return InstalledHost().ShellOpen(hWndOwner, lpszFile, lpszParameters, lpszDirectory, nShowCmd);
    }
    BOOL StartProcess(const CProcessRequest& request, DWORD* pExitCode) override
    {
        return InstalledHost().StartProcess(request, pExitCode);
    }
};
// The only host AfxGetUiHost hands out, so prompts reach the installed host through this wrapper.
CModalUiHost g_modalHost;
} // namespace

CUiHost& AFXAPI AfxGetUiHost()
{
    return g_modalHost;
}

// Returns the host in effect before, never null, so a test can restore it by passing it back;
// passing null restores the real host.
CUiHost* AFXAPI AfxSetUiHost(CUiHost* pHost)
{
    CUiHost* pOld = g_pHost != nullptr ? g_pHost : &g_realHost;
    g_pHost = pHost;
    return pOld;
}

DWORD AFXAPI AfxGetTickCount()
{
    return AfxGetTimeSource().GetTickCount();
}

CTimeSource& AFXAPI AfxGetTimeSource()
{
    return g_pTime != nullptr ? *g_pTime : g_systemTime;
}

CTimeSource* AFXAPI AfxSetTimeSource(CTimeSource* pSource)
{
    CTimeSource* pOld = g_pTime != nullptr ? g_pTime : &g_systemTime;
    // Installing the system source stores null, the same state as the start.
    g_pTime = pSource == &g_systemTime ? nullptr : pSource;
    return pOld;
}

// With an application object, its DoMessageBox decides. Without one, the box goes through the
// modal host with no owner and the application title as caption.
int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr)
        return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    return AfxGetUiHost().MessageBox(nullptr, lpszText, AfxGetAppTitle(), nType);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    // A prompt id missing from the resources shows "Message <id>" instead of an empty box.
    if (!text.LoadString(nIDPrompt))
        text.Format(L"Message %u", nIDPrompt);
    // A help id of -1 means the prompt id doubles as the help id.
    return AfxMessageBox(text, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}

BOOL AFXAPI AfxShellOpen(LPCTSTR lpszFile, LPCTSTR lpszParameters, LPCTSTR lpszDirectory, int nShowCmd)
{
    HWND hOwner = nullptr;
    CWnd::GetSafeOwner(nullptr, &hOwner);
    return AfxGetUiHost().ShellOpen(hOwner, lpszFile, lpszParameters, lpszDirectory, nShowCmd);
}

BOOL AFXAPI AfxStartProcess(const CProcessRequest& request, DWORD* pExitCode)
{
    // No owner is passed, and the call is forwarded without a modal loop.
    return AfxGetUiHost().StartProcess(request, pExitCode);
}

// The string is split on bars, then the pieces are paired as name and pattern.
// "Text|*.txt|All|*.*||" gives pieces "Text", "*.txt", "All", "*.*" and "", hence two pairs. An
// empty name stops the list, and a name without a pattern is dropped.
std::vector<std::pair<CString, CString>> AFXAPI AfxSplitFilter(const CString& strFilter)
{
    std::vector<std::pair<CString, CString>> pairs;
    std::vector<CString> parts;
    int start = 0;
    for (;;) {
        int bar = strFilter.Find(L'|', start);
        if (bar < 0) {
            if (start < strFilter.GetLength())
                parts.push_back(strFilter.Mid(start));
            break;
        }
        parts.push_back(strFilter.Mid(start, bar - start));
        start = bar + 1;
    }
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].IsEmpty())
            break; // "||" ends the list
        pairs.emplace_back(parts[i], parts[i + 1]);
    }
    return pairs;
}

// --- real host ----------------------------------------------------------------

int CRealUiHost::MessageBox(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    CCentredBox centred;
    CCentredBox* pPrevious = t_pCentredBox;
    // The hook is set only when the owner's top-level window is visible and not minimised;
    // otherwise the system places the box.
    const HWND hWndTop = hWndOwner != nullptr ? ::GetAncestor(hWndOwner, GA_ROOT) : nullptr;
    if (hWndTop != nullptr && ::IsWindowVisible(hWndTop) && !::IsIconic(hWndTop)) {
        centred.hWndOwner = hWndTop;
        // Bound to this thread only, and removed as soon as the box closes.
        centred.hHook = ::SetWindowsHookExW(WH_CBT, &CentreBoxHook, nullptr, ::GetCurrentThreadId());
        if (centred.hHook != nullptr)
            t_pCentredBox = &centred;
    }
    const int result = ::MessageBox(hWndOwner, lpszText, lpszCaption, nType);
    if (centred.hHook != nullptr)
        ::UnhookWindowsHookEx(centred.hHook);
    // Restores the outer box's state for nested calls.
    t_pCentredBox = pPrevious;
    return result;
}

BOOL CRealUiHost::FileDialog(CFileDialogRequest& request)
{
    std::wstring filter = NativeFilter(request.strFilter);
    // A multiple selection of thousands of files needs the room its caller
    // asks for; more than 16 M characters is asked by no dialog of ours.
    constexpr DWORD kLeast = 64 * 1024;
    constexpr DWORD kMost = 16 * 1024 * 1024;
    // The caller's size is clamped to between 64 K and 16 M characters, so an nMaxFile of 260
    // still gets 64 K. The buffer starts zero-filled and wcsncpy copies at most size - 1
    // characters, so a long initial name is cut short but stays terminated.
    std::vector<wchar_t> buffer(std::clamp(request.nMaxFile, kLeast, kMost), 0);
    wcsncpy(buffer.data(), request.strFileName, buffer.size() - 1);
    OPENFILENAME ofn {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = request.hWndOwner;
    // A size of 1 means only the terminator is there, so no filter is given.
    ofn.lpstrFilter = filter.size() > 1 ? filter.c_str() : nullptr;
    ofn.nFilterIndex = static_cast<DWORD>(request.nFilterIndex);
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrTitle = request.strTitle.IsEmpty() ? nullptr : request.strTitle.GetString();
    ofn.lpstrInitialDir = request.strInitialDir.IsEmpty() ? nullptr : request.strInitialDir.GetString();
    ofn.lpstrDefExt = request.strDefExt.IsEmpty() ? nullptr : request.strDefExt.GetString();
    // OFN_NOCHANGEDIR keeps the dialog from changing the process's current directory.
    ofn.Flags = request.dwFlags | OFN_EXPLORER | OFN_NOCHANGEDIR;
    BOOL ok = request.bOpen ? ::GetOpenFileName(&ofn) : ::GetSaveFileName(&ofn);
    if (!ok)
        return FALSE;
    request.nFilterIndex = static_cast<int>(ofn.nFilterIndex);
    request.results.clear();
    // With a multiple selection the buffer holds the folder and then each name;
    // "C:\d\0a.txt\0b.txt\0\0" gives "C:\d\a.txt" and "C:\d\b.txt". A single pick has nothing
    // after the first string, so that full path is taken as it is.
    const wchar_t* p = buffer.data();
    CString first = p;
    p += first.GetLength() + 1;
    if ((request.dwFlags & OFN_ALLOWMULTISELECT) != 0 && *p != 0) {
        // Folder, then the names, each zero-terminated.
        while (*p != 0) {
            CString name = p;
            request.results.push_back(first + L"\\" + name);
            p += name.GetLength() + 1;
        }
    } else {
        request.results.push_back(first);
    }
    return TRUE;
}

BOOL CRealUiHost::PickFolder(HWND hWndOwner, LPCTSTR lpszTitle, CString& strFolder)
{
    BROWSEINFO bi {};
    bi.hwndOwner = hWndOwner;
    bi.lpszTitle = lpszTitle;
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    bi.lpfn = &BrowseCallback;
    // The pointer to the caller's string goes to BrowseCallback; strFolder is not changed until
    // the dialog has returned.
    bi.lParam = strFolder.IsEmpty() ? 0 : reinterpret_cast<LPARAM>(strFolder.GetString());
    PIDLIST_ABSOLUTE pidl = ::SHBrowseForFolder(&bi);
    if (pidl == nullptr)
        return FALSE;
    TCHAR path[MAX_PATH] = L"";
    BOOL ok = ::SHGetPathFromIDList(pidl, path);
    ::CoTaskMemFree(pidl);
    if (ok)
        strFolder = path;
    return ok;
}

BOOL CRealUiHost::PickColor(HWND hWndOwner, COLORREF& color, DWORD dwFlags)
{
    // Static, so the custom colours last across calls and are shared by every caller in the
    // process.
    static COLORREF custom[16] = {};
    CHOOSECOLOR cc {};
    cc.lStructSize = sizeof(cc);
    cc.hwndOwner = hWndOwner;
    cc.rgbResult = color;
    cc.lpCustColors = custom;
    // CC_RGBINIT opens the dialog at the caller's colour.
    cc.Flags = dwFlags | CC_RGBINIT;
    if (!::ChooseColor(&cc))
        return FALSE;
    color = cc.rgbResult;
    return TRUE;
}

BOOL CRealUiHost::PickFont(HWND hWndOwner, LOGFONT& logFont, COLORREF& color, DWORD dwFlags)
{
    CHOOSEFONT cf {};
    cf.lStructSize = sizeof(cf);
    cf.hwndOwner = hWndOwner;
    cf.lpLogFont = &logFont;
    cf.rgbColors = color;
    // CF_INITTOLOGFONTSTRUCT opens the dialog at the caller's LOGFONT, which the dialog writes
    // through the pointer.
    cf.Flags = dwFlags | CF_INITTOLOGFONTSTRUCT;
    if (!::ChooseFont(&cf))
        return FALSE;
    color = cf.rgbColors;
    return TRUE;
}

BOOL CRealUiHost::ShellOpen(
    HWND hWndOwner, LPCTSTR lpszFile, LPCTSTR lpszParameters, LPCTSTR lpszDirectory, int nShowCmd)
{
    auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecute(hWndOwner, L"open", lpszFile, lpszParameters, lpszDirectory, nShowCmd));
    // ShellExecute returns a value above 32 on success and an error code otherwise.
    return result > 32;
}

BOOL CRealUiHost::StartProcess(const CProcessRequest& request, DWORD* pExitCode)
{
    // The quotes keep a program path with spaces as one argument; the parameters are appended as
    // given.
    CString commandLine = L"\"" + request.strFile + L"\"";
    if (!request.strParameters.IsEmpty())
        commandLine += L" " + request.strParameters;
    STARTUPINFO si {};
    si.cb = sizeof(si);
    if (request.bHidden) {
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = SW_HIDE;
    }
    PROCESS_INFORMATION pi {};
    // CreateProcess may write into the command line, so it gets a writable buffer.
    LPTSTR buf = commandLine.GetBuffer();
    // When hidden, a console program gets no console window through CREATE_NO_WINDOW, and a
    // windowed one starts with SW_HIDE.
    BOOL ok = ::CreateProcess(nullptr, buf, nullptr, nullptr, FALSE, request.bHidden ? CREATE_NO_WINDOW : 0, nullptr,
        request.strDirectory.IsEmpty() ? nullptr : request.strDirectory.GetString(), &si, &pi);
    commandLine.ReleaseBuffer();
    if (!ok)
        return FALSE;
    // The wait may end at the timeout with the process still running, in which case the exit code
    // reads STILL_ACTIVE. TRUE is returned either way once the process has started.
    if (request.bWait) {
        ::WaitForSingleObject(pi.hProcess, request.dwWaitMillis);
        if (pExitCode != nullptr)
            ::GetExitCodeProcess(pi.hProcess, pExitCode);
    }
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return TRUE;
}
