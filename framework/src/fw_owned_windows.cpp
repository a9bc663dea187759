// Owned windows stay above their owner when the owner is activated.
#include "afxwin.h"

#include <algorithm>
#include <vector>

namespace {

// How long after an activation or a focus change the order is watched, and
// how often: the raise comes with the window system's answer to the focus
// change, a few milliseconds later on an idle machine.
constexpr DWORD kWatchMillis = 1500;
constexpr UINT kWatchPeriodMillis = 20;

struct OwnedWatch {
    UINT_PTR timer = 0;
    DWORD until = 0;
    std::vector<HWND> roots;
};

OwnedWatch& Watch()
{
    thread_local OwnedWatch watch;
    return watch;
}

bool IsOwnedBy(HWND wnd, HWND root)
{
    // A chain of owners is short; the bound keeps a broken one from looping.
    for (int depth = 0; depth < 64 && wnd != nullptr; ++depth) {
        wnd = ::GetWindow(wnd, GW_OWNER);
        if (wnd == root)
            return true;
    }
    return false;
}

struct ThreadWindows {
    HWND root;
    bool found = false;
};

BOOL CALLBACK FindOwnedVisible(HWND wnd, LPARAM param)
{
    auto* search = reinterpret_cast<ThreadWindows*>(param);
    if (wnd != search->root && ::IsWindowVisible(wnd) && IsOwnedBy(wnd, search->root)) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK WatchTick(HWND, UINT, UINT_PTR, DWORD)
{
    OwnedWatch& watch = Watch();
    for (HWND root : watch.roots)
        if (::IsWindow(root))
            AfxKeepOwnedWindowsAbove(root);
    if (static_cast<LONG>(::GetTickCount() - watch.until) >= 0) {
        ::KillTimer(nullptr, watch.timer);
        watch.timer = 0;
        watch.roots.clear();
    }
}

} // namespace

BOOL AFXAPI AfxKeepOwnedWindowsAbove(HWND hWndRoot)
{
    if (hWndRoot == nullptr || !::IsWindowVisible(hWndRoot) || ::IsIconic(hWndRoot))
        return FALSE;
    // Owned windows are top-level windows of the owner's thread.
    ThreadWindows search { hWndRoot };
    ::EnumThreadWindows(
        ::GetWindowThreadProcessId(hWndRoot, nullptr), FindOwnedVisible, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return FALSE;
    // Every owned window goes up again once one of them is under the owner,
    // also those still above it: raising only the ones under it would put
    // them over an editor the user has just brought to the front (a command
    // activates the owner, then its editor; the window system raises the
    // owner between the two). Topmost ones (tips) stay above anyway.
    std::vector<HWND> owned; // from the highest down
    bool below = false;
    bool anyBelow = false;
    for (HWND wnd = ::GetTopWindow(nullptr); wnd != nullptr; wnd = ::GetWindow(wnd, GW_HWNDNEXT)) {
        if (wnd == hWndRoot) {
            below = true;
            continue;
        }
        if (::IsWindowVisible(wnd) && (::GetWindowLongW(wnd, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0
            && IsOwnedBy(wnd, hWndRoot)) {
            owned.push_back(wnd);
            anyBelow = anyBelow || below;
        }
    }
    if (!anyBelow)
        return FALSE;
    // Each goes to the very top, from the lowest up, so that they keep their
    // order among themselves (a message box above the dialog it belongs to).
    // Wine moves a window's picture only when the window goes to the very
    // top: moving the owner down, or a window to just below another, sets
    // the order right in name only. A window that owns some of the others
    // cannot get there while they are shown (they are kept above it), so
    // they are hidden for the moment it is raised and shown again on top.
    const auto raise = [](HWND wnd, UINT flags) {
        ::SetWindowPos(wnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | flags);
    };
    std::vector<HWND> done;
    const auto isDone = [&](HWND wnd) { return std::find(done.begin(), done.end(), wnd) != done.end(); };
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        if (isDone(*it))
            continue;
        std::vector<HWND> riders; // from the lowest up
        for (auto above = it + 1; above != owned.rend(); ++above)
            if (!isDone(*above) && IsOwnedBy(*above, *it))
                riders.push_back(*above);
        for (HWND rider : riders)
            ::SetWindowPos(
                rider, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        raise(*it, 0);
        for (HWND rider : riders) {
            raise(rider, SWP_SHOWWINDOW);
            done.push_back(rider);
        }
        done.push_back(*it);
    }
    return TRUE;
}

void AFXAPI AfxWatchOwnedWindows(HWND hWnd)
{
    HWND root = hWnd != nullptr ? ::GetAncestor(hWnd, GA_ROOT) : nullptr;
    if (root == nullptr)
        return;
    ThreadWindows search { root };
    ::EnumThreadWindows(::GetWindowThreadProcessId(root, nullptr), FindOwnedVisible, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return;
    AfxKeepOwnedWindowsAbove(root);
    OwnedWatch& watch = Watch();
    watch.until = ::GetTickCount() + kWatchMillis;
    bool known = false;
    for (HWND watched : watch.roots)
        known = known || watched == root;
    if (!known)
        watch.roots.push_back(root);
    if (watch.timer == 0)
        watch.timer = ::SetTimer(nullptr, 0, kWatchPeriodMillis, WatchTick);
}
