// Owned windows stay above their owner when the owner is activated.
#include "afxwin.h"

#include <algorithm>
#include <vector>

namespace {

// How long after an activation or a focus change the order is watched, and
// how often: the raise comes with the window system's answer to the focus
// change, a few milliseconds later on an idle machine. The watch also lasts
// as many of its ticks as an idle machine gets in that time: this thread
// handles the window system's answer as it handles the ticks, and on a
// loaded machine both come later.
constexpr DWORD kWatchMillis = 1500;
constexpr UINT kWatchPeriodMillis = 20;
constexpr int kWatchTicks = static_cast<int>(kWatchMillis / kWatchPeriodMillis);

// A window shown over the whole family (a tip of an owned window, or a
// topmost window of another program) keeps Wine from moving the pictures
// of the family when the owner is raised under it: the owned windows are
// then first in the window order but under their owner on the screen. Such
// a cover is waited out (a tip goes within seconds), and the owned windows
// are then moved through the order once more.
constexpr DWORD kCoverWaitMillis = 15000;

struct WatchedRoot {
    HWND root;
    bool covered;
};

struct OwnedWatch {
    UINT_PTR timer = 0;
    DWORD until = 0;
    int ticksLeft = 0;
    DWORD coverUntil = 0;
    std::vector<WatchedRoot> roots;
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

// What KeepAbove found.
struct FamilyOrder {
    bool owns = false; // hWndRoot owns a visible window
    bool acted = false;
    bool covered = false; // a window not of the family is shown over all of it
};

// Raises hWndRoot's visible owned windows that lie under it, in their
// order. With bForce, they are moved through the order even when the order
// is already right: Wine may then show them under their owner (see above).
FamilyOrder KeepAbove(HWND hWndRoot, bool bForce)
{
    FamilyOrder result;
    if (hWndRoot == nullptr)
        return result;
    // Owned windows are top-level windows of the owner's thread.
    ThreadWindows search { hWndRoot };
    ::EnumThreadWindows(
        ::GetWindowThreadProcessId(hWndRoot, nullptr), FindOwnedVisible, reinterpret_cast<LPARAM>(&search));
    result.owns = search.found;
    if (!result.owns || !::IsWindowVisible(hWndRoot) || ::IsIconic(hWndRoot))
        return result;
    // Every owned window goes up again once one of them is under the owner,
    // also those still above it: raising only the ones under it would put
    // them over an editor the user has just brought to the front (a command
    // activates the owner, then its editor; the window system raises the
    // owner between the two). Topmost ones (tips) stay above anyway.
    std::vector<HWND> owned; // from the highest down
    bool below = false;
    bool anyBelow = false;
    bool familySeen = false;
    for (HWND wnd = ::GetTopWindow(nullptr); wnd != nullptr; wnd = ::GetWindow(wnd, GW_HWNDNEXT)) {
        if (wnd == hWndRoot) {
            below = true;
            familySeen = true;
            continue;
        }
        if (!::IsWindowVisible(wnd))
            continue;
        const bool topmost = (::GetWindowLongW(wnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        if (!topmost && IsOwnedBy(wnd, hWndRoot)) {
            owned.push_back(wnd);
            anyBelow = anyBelow || below;
            familySeen = true;
        } else if (!familySeen) {
            result.covered = true;
        }
    }
    // Under a cover a raise sets the order right in name only; the watch
    // comes back once the cover has gone. Forcing is for the owner the user
    // has just brought up, also when a dialog it owns came up meanwhile (a
    // menu command's file dialog): a family the user has left for another
    // program stays where it is.
    const HWND foreground = ::GetForegroundWindow();
    bForce = bForce && !result.covered && (foreground == hWndRoot || IsOwnedBy(foreground, hWndRoot));
    if (owned.empty() || !(anyBelow || bForce))
        return result;
    // Each goes to the very top, from the lowest up, so that they keep their
    // order among themselves (a message box above the dialog it belongs to).
    // Wine moves a window's picture only when the window goes to the very
    // top: moving the owner down, or a window to just below another, sets
    // the order right in name only. A window that owns some of the others
    // cannot get there while they are shown (they are kept above it), so
    // they are hidden for the moment it is raised and shown again on top.
    // A window already at the top is not moved at all; when the order is
    // right but the pictures may not be, they first go just under the owner
    // (in name only), so that each raise is a move.
    const auto raise = [](HWND wnd, UINT flags) {
        ::SetWindowPos(wnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | flags);
    };
    if (!anyBelow)
        for (HWND wnd : owned)
            ::SetWindowPos(wnd, hWndRoot, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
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
    result.acted = true;
    return result;
}

void CALLBACK WatchTick(HWND, UINT, UINT_PTR, DWORD)
{
    OwnedWatch& watch = Watch();
    bool covered = false;
    for (WatchedRoot& watched : watch.roots) {
        if (!::IsWindow(watched.root))
            continue;
        // Once the cover has gone, the family is moved through the order
        // once, whatever the order says.
        const FamilyOrder order = KeepAbove(watched.root, watched.covered);
        watched.covered = order.covered;
        covered = covered || watched.covered;
    }
    const DWORD now = ::GetTickCount();
    watch.ticksLeft = std::max(watch.ticksLeft - 1, 0);
    const bool watching = static_cast<LONG>(now - watch.until) < 0 || watch.ticksLeft > 0
        || (covered && static_cast<LONG>(now - watch.coverUntil) < 0);
    if (!watching) {
        ::KillTimer(nullptr, watch.timer);
        watch.timer = 0;
        watch.roots.clear();
    }
}

// Keeps root's owned windows above it now, and watches them for a while.
void WatchFamily(HWND root)
{
    const FamilyOrder order = KeepAbove(root, false);
    if (!order.owns)
        return;
    OwnedWatch& watch = Watch();
    const DWORD now = ::GetTickCount();
    watch.until = now + kWatchMillis;
    watch.ticksLeft = kWatchTicks;
    watch.coverUntil = now + kCoverWaitMillis;
    WatchedRoot* known = nullptr;
    for (WatchedRoot& watched : watch.roots)
        if (watched.root == root)
            known = &watched;
    if (known == nullptr) {
        watch.roots.push_back({ root, false });
        known = &watch.roots.back();
    }
    known->covered = known->covered || order.covered;
    if (watch.timer == 0)
        watch.timer = ::SetTimer(nullptr, 0, kWatchPeriodMillis, WatchTick);
}

} // namespace

BOOL AFXAPI AfxKeepOwnedWindowsAbove(HWND hWndRoot)
{
    return KeepAbove(hWndRoot, false).acted ? TRUE : FALSE;
}

void AFXAPI AfxWatchOwnedWindows(HWND hWnd)
{
    HWND root = hWnd != nullptr ? ::GetAncestor(hWnd, GA_ROOT) : nullptr;
    if (root == nullptr)
        return;
    WatchFamily(root);
    // An owned window that takes the focus (an editor a command of the main
    // window opened) comes after its owner's activation, which the window
    // system answers by raising the owner late: on a slow machine after the
    // watch that the owner's activation began. The owner's family is watched
    // again from here (only an owner of this thread: the watch never moves
    // another program's windows).
    HWND owner = ::GetAncestor(root, GA_ROOTOWNER);
    if (owner != nullptr && owner != root && ::GetWindowThreadProcessId(owner, nullptr) == ::GetCurrentThreadId())
        WatchFamily(owner);
}
