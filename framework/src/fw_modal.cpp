// The modal loops' rule: the other top-level windows take no input meanwhile.
#include "afxwin.h"
#include "fw_modal.h"

#include <algorithm>

namespace {
struct CCollect {
    std::vector<HWND>* pWindows;
};

BOOL CALLBACK CollectEnabled(HWND hWnd, LPARAM lParam)
{
    auto* collect = reinterpret_cast<CCollect*>(lParam);
    // Hidden helper windows of the system (tips, input method) stay as they
    // are; a hidden window of ours is disabled too, so that one shown while
    // the loop runs takes no input either.
    const bool ours = CWnd::FromHandlePermanent(hWnd) != nullptr;
    if ((::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD) == 0 && ::IsWindowEnabled(hWnd)
        && (ours || ::IsWindowVisible(hWnd)))
        collect->pWindows->push_back(hWnd);
    return TRUE;
}

BOOL CALLBACK CollectTopLevel(HWND hWnd, LPARAM lParam)
{
    if ((::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD) == 0)
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
    return TRUE;
}

bool InAnyList(const std::vector<const std::vector<HWND>*>& lists, HWND hWnd)
{
    for (const std::vector<HWND>* list : lists)
        if (std::find(list->begin(), list->end(), hWnd) != list->end())
            return true;
    return false;
}

// The windows the thread's running loops have disabled, innermost last.
thread_local std::vector<const std::vector<HWND>*> t_loops;
// The windows the thread's running holds keep, innermost last.
thread_local std::vector<const std::vector<HWND>*> t_holds;
} // namespace

CModalState::CModalState()
    : m_hWndActive(::GetActiveWindow())
    , m_hWndFocus(::GetFocus())
{
    CCollect collect { &m_disabled };
    ::EnumThreadWindows(::GetCurrentThreadId(), &CollectEnabled, reinterpret_cast<LPARAM>(&collect));
    for (HWND hWnd : m_disabled)
        ::EnableWindow(hWnd, FALSE);
    t_loops.push_back(&m_disabled);
}

BOOL AFXAPI AfxIsDisabledForModalLoop(HWND hWnd)
{
    return InAnyList(t_loops, hWnd);
}

CModalState::~CModalState()
{
    std::erase(t_loops, &m_disabled);
    for (auto it = m_disabled.rbegin(); it != m_disabled.rend(); ++it)
        if (::IsWindow(*it))
            ::EnableWindow(*it, TRUE);
    // The loop's window went while its owner was still disabled, so the
    // system activated nothing of ours: the window the user worked in gets
    // the activation and its focus back.
    if (m_hWndActive != nullptr && ::GetActiveWindow() == nullptr && ::IsWindow(m_hWndActive)
        && ::IsWindowVisible(m_hWndActive) && ::IsWindowEnabled(m_hWndActive))
        ::SetActiveWindow(m_hWndActive);
    if (m_hWndFocus != nullptr && ::GetFocus() == nullptr && ::IsWindow(m_hWndFocus) && ::IsWindowVisible(m_hWndFocus)
        && ::IsWindowEnabled(m_hWndFocus) && ::GetAncestor(m_hWndFocus, GA_ROOT) == ::GetActiveWindow())
        ::SetFocus(m_hWndFocus);
}

CModalHold::CModalHold()
{
    ::EnumThreadWindows(::GetCurrentThreadId(), &CollectTopLevel, reinterpret_cast<LPARAM>(&m_held));
    t_holds.push_back(&m_held);
}

CModalHold::~CModalHold()
{
    std::erase(t_holds, &m_held);
}

BOOL AFXAPI AfxIsHeldForModalLoop(HWND hWnd)
{
    return InAnyList(t_holds, hWnd);
}

BOOL AFXAPI AfxIsRefusedWhileDisabled(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool asks = false;
    switch (message) {
    case WM_CLOSE:
        asks = true;
        break;
    case WM_SYSCOMMAND:
        asks = (wParam & 0xFFF0) == SC_CLOSE;
        break;
    case WM_COMMAND:
        // A menu item or accelerator, or a button's click; notices of
        // controls the program itself changes go on.
        asks = lParam == 0 || HIWORD(wParam) == BN_CLICKED;
        break;
    default:
        return FALSE;
    }
    if (!asks || hWnd == nullptr)
        return FALSE;
    // A command reaches a control's parent inside the window; a close asked
    // of a child (an in-place edit ending itself) is no close of the window.
    const HWND hWndTop = message == WM_COMMAND ? ::GetAncestor(hWnd, GA_ROOT) : hWnd;
    return (::GetWindowLong(hWndTop, GWL_STYLE) & WS_CHILD) == 0
        && (!::IsWindowEnabled(hWndTop) || AfxIsHeldForModalLoop(hWndTop));
}

BOOL AFXAPI AfxPumpMessageWhileModal()
{
    if (t_loops.empty())
        return FALSE;
    MSG msg;
    if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) || msg.message == WM_QUIT)
        return FALSE;
    // Taken by its own number: another thread may have posted one in front
    // of it meanwhile.
    if (!::PeekMessage(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE))
        return FALSE;
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
    return TRUE;
}
