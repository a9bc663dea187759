// Test support for window code.
#include "fw_testing.h"
#include "time_factor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <utility>
#include <vector>

#include <commctrl.h>

namespace fwtest {
namespace {
// Gives each prompt kind the name that starts its transcript line and its failure messages; a
// value outside the enum gets "?".
const wchar_t* KindName(CScriptedUiHost::Kind kind)
{
    switch (kind) {
    case CScriptedUiHost::Kind::MessageBox:
        return L"MessageBox";
    case CScriptedUiHost::Kind::FileOpen:
        return L"FileOpen";
    case CScriptedUiHost::Kind::FileSave:
        return L"FileSave";
    case CScriptedUiHost::Kind::Folder:
        return L"Folder";
    case CScriptedUiHost::Kind::Color:
        return L"Color";
    case CScriptedUiHost::Kind::Font:
        return L"Font";
    case CScriptedUiHost::Kind::ShellOpen:
        return L"ShellOpen";
    case CScriptedUiHost::Kind::Process:
        return L"Process";
    }
    return L"?";
}

// Converts through CStringA, the narrow code page, because GoogleTest's failure streams take
// narrow text.
std::string Narrow(const CString& s)
{
    return std::string(CStringA(s).GetString());
}
} // namespace

// Installs this host and keeps the one it replaced, so scripted hosts nest: each one restores the
// host it found, which needs them destroyed in reverse order of construction.
CScriptedUiHost::CScriptedUiHost()
    : m_pPrevious(AfxSetUiHost(this))
{
}

CScriptedUiHost::~CScriptedUiHost()
{
    // The previous host comes back before the leftover steps are reported. Each step still queued
    // then fails the test once, so a prompt that never came is caught even when every prompt that
    // did come matched.
    AfxSetUiHost(m_pPrevious);
    for (const Step& step : m_script)
        ADD_FAILURE() << "expected prompt never came: " << Narrow(KindName(step.kind)) << " "
                      << Narrow(step.strContains);
}

// Every prompt is written to the transcript first, matched or not. Only the front step can match,
// so the script is a strict queue. A wrong kind leaves the script untouched and returns false, and
// the caller falls back to its default answer. A wrong text still consumes the step and returns
// true, so the scripted answer is used.
bool CScriptedUiHost::Take(Kind kind, const CString& what, Step& step)
{
    CString line = KindName(kind);
    // For example "MessageBox: Save changes?"; an empty text gives just "Color".
    if (!what.IsEmpty())
        line += L": " + what;
    m_transcript.push_back(line);
    if (m_script.empty() || m_script.front().kind != kind) {
        ADD_FAILURE() << "unexpected prompt: " << Narrow(line);
        return false;
    }
    step = m_script.front();
    m_script.pop_front();
    // An empty strContains accepts any prompt text.
    if (!step.strContains.IsEmpty() && what.Find(step.strContains) < 0)
        ADD_FAILURE() << "prompt \"" << Narrow(what) << "\" does not contain \"" << Narrow(step.strContains) << "\"";
    return true;
}

void CScriptedUiHost::ExpectMessageBox(int nAnswer, LPCTSTR lpszContains)
{
    Step step;
    step.kind = Kind::MessageBox;
    step.nAnswer = nAnswer;
    if (lpszContains != nullptr)
        step.strContains = lpszContains;
    m_script.push_back(step);
}

void CScriptedUiHost::ExpectFileOpen(std::vector<CString> paths)
{
    Step step;
    step.kind = Kind::FileOpen;
    // An empty list makes the step a cancel, and FileDialog then returns FALSE.
    step.cancel = paths.empty();
    step.paths = std::move(paths);
    m_script.push_back(step);
}

void CScriptedUiHost::ExpectFileSave(LPCTSTR lpszPath)
{
    Step step;
    step.kind = Kind::FileSave;
    step.paths.emplace_back(lpszPath);
    m_script.push_back(step);
}

void CScriptedUiHost::ExpectFolder(LPCTSTR lpszFolder)
{
    Step step;
    step.kind = Kind::Folder;
    step.paths.emplace_back(lpszFolder);
    m_script.push_back(step);
}

void CScriptedUiHost::ExpectColor(COLORREF color)
{
    Step step;
    step.kind = Kind::Color;
    step.color = color;
    m_script.push_back(step);
}

void CScriptedUiHost::ExpectFont(const LOGFONT& lf, COLORREF color)
{
    Step step;
    step.kind = Kind::Font;
    step.font = lf;
    step.color = color;
    m_script.push_back(step);
}

void CScriptedUiHost::ExpectShellOpen(BOOL bResult)
{
    Step step;
    step.kind = Kind::ShellOpen;
    // nAnswer holds a BOOL here and is what ShellOpen returns.
    step.nAnswer = bResult;
    m_script.push_back(step);
}

void CScriptedUiHost::ExpectProcess(DWORD dwExitCode, BOOL bStarted)
{
    Step step;
    step.kind = Kind::Process;
    step.dwValue = dwExitCode;
    // A FALSE bStarted makes StartProcess report that the process did not start.
    step.nAnswer = bStarted;
    m_script.push_back(step);
}

void CScriptedUiHost::ExpectCancel(Kind kind)
{
    Step step;
    step.kind = kind;
    step.cancel = true;
    // IDCANCEL in nAnswer is only a backstop: the cancel flag is checked first by every handler.
    step.nAnswer = IDCANCEL;
    m_script.push_back(step);
}

// Type, owner and caption are recorded before Take, so they describe an unexpected box too.
int CScriptedUiHost::MessageBox(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    m_nLastMessageBoxType = nType;
    m_hLastMessageBoxOwner = hWndOwner;
    m_strLastMessageBoxCaption = lpszCaption != nullptr ? lpszCaption : L"";
    Step step;
    if (!Take(Kind::MessageBox, lpszText, step))
        return (nType & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
    return step.cancel ? IDCANCEL : step.nAnswer;
}

BOOL CScriptedUiHost::FileDialog(CFileDialogRequest& request)
{
    m_lastFileRequest = request;
    Kind kind = request.bOpen ? Kind::FileOpen : Kind::FileSave;
    Step step;
    // An open dialog is matched on its filter and a save dialog on its proposed file name. On a
    // cancel, an unexpected dialog or a step with no paths, it returns FALSE and request.results
    // is left as it was.
    if (!Take(kind, request.bOpen ? request.strFilter : request.strFileName, step) || step.cancel || step.paths.empty())
        return FALSE;
    request.results = step.paths;
    // A save over an existing file asks first, as the real dialog does.
    if (!request.bOpen && (request.dwFlags & OFN_OVERWRITEPROMPT) != 0
        && ::GetFileAttributes(step.paths.front()) != INVALID_FILE_ATTRIBUTES) {
        // The question goes through this host's own MessageBox, so a save over an existing file
        // needs an ExpectMessageBox queued after the ExpectFileSave. Any answer but IDYES returns
        // FALSE, although request.results already holds the path.
        CString text;
        text.Format(L"%s already exists.\nDo you want to replace it?", ::PathFindFileName(step.paths.front()));
        if (MessageBox(request.hWndOwner, text, request.strTitle, MB_YESNO | MB_ICONWARNING) != IDYES)
            return FALSE;
    }
    return TRUE;
}

BOOL CScriptedUiHost::PickFolder(HWND, LPCTSTR lpszTitle, CString& strFolder)
{
    Step step;
    // A null title is recorded as an empty one, giving the transcript line "Folder".
    if (!Take(Kind::Folder, lpszTitle != nullptr ? lpszTitle : L"", step) || step.cancel || step.paths.empty())
        return FALSE;
    strFolder = step.paths.front();
    return TRUE;
}

BOOL CScriptedUiHost::PickColor(HWND, COLORREF& color, DWORD)
{
    Step step;
    // A color prompt carries no text, so its transcript line is just "Color".
    if (!Take(Kind::Color, CString(), step) || step.cancel)
        return FALSE;
    color = step.color;
    return TRUE;
}

BOOL CScriptedUiHost::PickFont(HWND, LOGFONT& logFont, COLORREF& color, DWORD)
{
    Step step;
    if (!Take(Kind::Font, CString(), step) || step.cancel)
        return FALSE;
    logFont = step.font;
    color = step.color;
    return TRUE;
}

BOOL CScriptedUiHost::ShellOpen(HWND, LPCTSTR lpszFile, LPCTSTR, LPCTSTR, int)
{
    Step step;
    if (!Take(Kind::ShellOpen, lpszFile != nullptr ? lpszFile : L"", step) || step.cancel)
        return FALSE;
    return step.nAnswer;
}

// The transcript line is the file, followed by a space and the parameters when there are any. The
// scripted exit code is written only when the caller asked to wait and passed somewhere to put it.
BOOL CScriptedUiHost::StartProcess(const CProcessRequest& request, DWORD* pExitCode)
{
    m_lastProcess = request;
    CString what = request.strFile;
    if (!request.strParameters.IsEmpty())
        what += L" " + request.strParameters;
    Step step;
    if (!Take(Kind::Process, what, step) || step.cancel || !step.nAnswer)
        return FALSE;
    if (pExitCode != nullptr && request.bWait)
        *pExitCode = step.dwValue;
    return TRUE;
}

// ---------------------------------------------------------------------------

CFakeClock::CFakeClock(DWORD dwStart)
    : m_now(dwStart)
    , m_pPrevious(AfxSetTimeSource(this))
{
}

CFakeClock::~CFakeClock()
{
    AfxSetTimeSource(m_pPrevious);
}

// A zero period becomes 1 ms so that a timer's due time always moves forward and Advance cannot
// fire it forever at one instant. Setting the same window and id again replaces the entry and
// restarts its period from m_now: at 1000 with 250 it is due at 1250.
UINT_PTR CFakeClock::SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfn)
{
    if (nElapse == 0)
        nElapse = 1;
    m_timers[{ hWnd, nIDEvent }] = Timer { nElapse, m_now + nElapse, lpfn };
    return nIDEvent == 0 ? 1 : nIDEvent;
}

BOOL CFakeClock::KillTimer(HWND hWnd, UINT_PTR nIDEvent)
{
    // Returns TRUE only when a matching timer was recorded and removed.
    return m_timers.erase({ hWnd, nIDEvent }) > 0;
}

bool CFakeClock::HasTimer(HWND hWnd, UINT_PTR nIDEvent) const
{
    return m_timers.count({ hWnd, nIDEvent }) > 0;
}

// A timer with a procedure has it called directly, with m_now as the time argument. Any other
// timer gets WM_TIMER through SendMessage, so its handler has run when Fire returns; an unrecorded
// pair still gets the message.
void CFakeClock::Fire(HWND hWnd, UINT_PTR nIDEvent)
{
    auto it = m_timers.find({ hWnd, nIDEvent });
    TIMERPROC lpfn = it != m_timers.end() ? it->second.lpfn : nullptr;
    if (lpfn != nullptr)
        lpfn(hWnd, WM_TIMER, nIDEvent, m_now);
    else
        ::SendMessage(hWnd, WM_TIMER, nIDEvent, 0);
}

// Due times are compared through a signed difference so that tick-count wraparound keeps its
// order. At 1000, with a 250 ms timer due at 1250, Advance(600) sets the target to 1600, fires at
// 1250 and at 1500, leaves the timer due at 1750 and ends with m_now at 1600.
void CFakeClock::Advance(DWORD dwMillis)
{
    DWORD target = m_now + dwMillis;
    for (;;) {
        // The earliest timer due by the target time; handlers may add or kill timers.
        auto next = m_timers.end();
        // The map is searched again after every tick because a handler may add or kill timers; on
        // equal due times the first pair in map order goes first.
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (static_cast<LONG>(it->second.dwDue - target) <= 0
                && (next == m_timers.end() || static_cast<LONG>(it->second.dwDue - next->second.dwDue) < 0))
                next = it;
        }
        if (next == m_timers.end())
            break;
        // The clock stands at the due time while the handler runs, so GetTickCount inside it reads
        // that time.
        m_now = next->second.dwDue;
        next->second.dwDue += next->second.nElapse;
        // The key is copied because the handler may kill this timer, which would leave next
        // dangling.
        auto key = next->first;
        Fire(key.first, key.second);
    }
    m_now = target;
}

// ---------------------------------------------------------------------------

void PumpPending()
{
    // A timer whose handler takes longer than its period (a frame drawn on
    // a loaded machine) is due again as soon as it returns, and the queue
    // would never run dry: each timer ticks once here, and the caller looks
    // at what it waits for between the ticks. A timer's message comes only
    // when nothing else is queued, so nothing else waits behind it.
    std::vector<std::pair<HWND, WPARAM>> ticked;
    MSG msg;
    // Peeking without removing lets a second tick of a timer that already ticked stay queued for
    // the next call.
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_TIMER
            && std::find(ticked.begin(), ticked.end(), std::make_pair(msg.hwnd, msg.wParam)) != ticked.end())
            return;
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            return;
        // A WM_QUIT is removed and dropped, and the pump goes on.
        if (msg.message == WM_QUIT)
            continue;
        if (msg.message == WM_TIMER)
            ticked.emplace_back(msg.hwnd, msg.wParam);
        // The application's PreTranslateMessage gets each message first, as in its own loop, so
        // accelerators and dialog keys behave as they do when the program runs.
        CWinApp* pApp = AfxGetApp();
        if (pApp == nullptr || !pApp->PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
}

// Runs for at least the scaled time, pumping and then sleeping 10 ms each round; the unsigned
// subtraction survives tick-count wraparound.
void PumpFor(DWORD dwMillis)
{
    dwMillis = TestTimeLimit(dwMillis);
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < dwMillis) {
        PumpPending();
        ::Sleep(10);
    }
}

bool IsAbove(HWND upper, HWND lower)
{
    // Walks the window order downward from upper; a window is never above itself, and a lower that
    // is not found below it gives false.
    for (HWND below = ::GetWindow(upper, GW_HWNDNEXT); below != nullptr; below = ::GetWindow(below, GW_HWNDNEXT))
        if (below == lower)
            return true;
    return false;
}

DWORD TestTimeFactor()
{
    return LedSuiteTimeFactor();
}

DWORD TestTimeLimit(DWORD dwMillis)
{
    const DWORD factor = TestTimeFactor();
    // Saturates instead of overflowing: with a factor of 4, 5000 becomes 20000.
    return dwMillis > MAXDWORD / factor ? MAXDWORD : dwMillis * factor;
}

// The condition is checked once more at the time-out, so a condition that a last pump made true
// still counts.
bool PumpUntil(const std::function<bool()>& cond, DWORD dwTimeoutMillis)
{
    dwTimeoutMillis = TestTimeLimit(dwTimeoutMillis);
    DWORD start = ::GetTickCount();
    for (;;) {
        PumpPending();
        if (cond())
            return true;
        if (::GetTickCount() - start >= dwTimeoutMillis)
            return cond();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// The hook is called for every dialog that starts up; only dlg is driven, and only once, so a
// dialog that drive opens from within is left alone. The hook is cleared after DoModal so later
// dialogs do not meet it. A dialog left open returns IDABORT.
INT_PTR RunModal(CDialog& dlg, const std::function<void(CDialog&)>& drive)
{
    bool driven = false;
    AfxSetDialogInitHook([&](CDialog& live) {
        if (&live != &dlg || driven)
            return;
        driven = true;
        // A modal dialog shows once its queue first runs empty; show it now so
        // that "still open" reads the same to the test at any time.
        live.ShowWindow(SW_SHOW);
        drive(live);
        // Only a window that still exists and is still visible counts as left open.
        if (live.m_hWnd != nullptr && ::IsWindow(live.m_hWnd) && ::IsWindowVisible(live.m_hWnd)) {
            ADD_FAILURE() << "the dialog was left open by the test";
            live.EndDialog(IDABORT);
        }
    });
    INT_PTR result = dlg.DoModal();
    AfxSetDialogInitHook(nullptr);
    // Fails when DoModal returned without dlg ever reaching the hook, for example when it could
    // not be created.
    EXPECT_TRUE(driven) << "the dialog never reached its message loop";
    return result;
}

// The message is sent, so the handler has run when this returns; the button window itself gets no
// message.
void ClickButton(CWnd& parent, int nID)
{
    HWND hButton = ::GetDlgItem(parent.m_hWnd, nID);
    ::SendMessage(parent.m_hWnd, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(hButton));
}

// Only the parent's handler runs: this call does not move the up-down control's own position.
void ClickSpinArrow(CWnd& parent, int nSpinID, int nDelta)
{
    NMUPDOWN change = {};
    change.hdr.hwndFrom = ::GetDlgItem(parent.m_hWnd, nSpinID);
    change.hdr.idFrom = static_cast<UINT_PTR>(nSpinID);
    change.hdr.code = UDN_DELTAPOS;
    change.iDelta = nDelta;
    ::SendMessage(parent.m_hWnd, WM_NOTIFY, static_cast<WPARAM>(nSpinID), reinterpret_cast<LPARAM>(&change));
}

void SetItemText(CWnd& parent, int nID, LPCTSTR lpszText)
{
    ::SetDlgItemText(parent.m_hWnd, nID, lpszText);
}

CString GetItemText(CWnd& parent, int nID)
{
    CString s;
    parent.GetDlgItemText(nID, s);
    return s;
}

// Notification code 0 and a null lParam are how a menu command arrives.
void SendCommand(CWnd& wnd, UINT nID)
{
    ::SendMessage(wnd.m_hWnd, WM_COMMAND, MAKEWPARAM(nID, 0), 0);
}
namespace {
// Absolute input maps the primary screen onto 0 to 65535: on a 1920-pixel-wide screen, x 959 gives
// 959 * 65535 / 1919 = 32750.
INPUT MouseInputAt(POINT at, DWORD dwFlags)
{
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT input {};
    input.type = INPUT_MOUSE;
    input.mi.dx = at.x * 65535 / (width - 1);
    input.mi.dy = at.y * 65535 / (height - 1);
    input.mi.dwFlags = dwFlags | MOUSEEVENTF_ABSOLUTE;
    return input;
}
} // namespace

void ClickAt(POINT at)
{
    // The move, the press and the release go in one SendInput call, so input from elsewhere cannot
    // come between them.
    INPUT input[3] = { MouseInputAt(at, MOUSEEVENTF_MOVE), MouseInputAt(at, MOUSEEVENTF_LEFTDOWN),
        MouseInputAt(at, MOUSEEVENTF_LEFTUP) };
    ::SendInput(3, input, sizeof(INPUT));
}

void MoveMouse(POINT at, DWORD dwButtons)
{
    INPUT input = MouseInputAt(at, MOUSEEVENTF_MOVE | dwButtons);
    ::SendInput(1, &input, sizeof(INPUT));
}

// For { A, B, C } the sequence is A, B, C down and then C, B, A up, all in one SendInput call.
void PressKeys(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> input;
    for (WORD key : keys) {
        INPUT down {};
        down.type = INPUT_KEYBOARD;
        down.ki.wVk = key;
        input.push_back(down);
    }
    // Walks the list backwards: the iterator is decremented before each read.
    for (auto it = keys.end(); it != keys.begin();) {
        INPUT up {};
        up.type = INPUT_KEYBOARD;
        up.ki.wVk = *--it;
        up.ki.dwFlags = KEYEVENTF_KEYUP;
        input.push_back(up);
    }
    ::SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
}

} // namespace fwtest
