// Message boxes and dialogs without a parent are owned by the window the user
// works in: the top-level window's last active popup (a dialog over the main
// window), never a window that dialog has disabled; a named parent that takes
// input keeps them. A real message box opens over its owner.
#include <gtest/gtest.h>

#include "afxwin.h"

#include <cstdlib>

namespace {

HWND MakeWindow(HWND owner, LPCWSTR title)
{
    return ::CreateWindowExW(0, L"STATIC", title, WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 200, 100, owner, nullptr,
        ::GetModuleHandleW(nullptr), nullptr);
}

constexpr LPCWSTR kBoxCaption = L"Where the box opens";

// What the real message box looked like, seen from inside its own loop.
struct CBoxSeen {
    bool seen = false;
    RECT rect {};
    HWND owner = nullptr;
};
CBoxSeen g_box;

// A timer procedure is __stdcall on 32-bit Windows, which a lambda is not.
void CALLBACK NoteAndCloseTheBox(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND box = ::FindWindowW(L"#32770", kBoxCaption);
    if (box == nullptr || !::IsWindowVisible(box))
        return;
    ::KillTimer(nullptr, id);
    g_box.seen = true;
    ::GetWindowRect(box, &g_box.rect);
    g_box.owner = ::GetWindow(box, GW_OWNER);
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
}

} // namespace

TEST(RealMessageBox, OpensOverItsOwnerAndStaysOnItsScreen)
{
    RECT work {};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    const struct {
        RECT owner;
        bool whole; // the owner lies inside the work area
    } cases[] = {
        { { work.left + 40, work.top + 30, work.left + 640, work.top + 430 }, true },
        { { work.right - 500, work.bottom - 300, work.right - 20, work.bottom - 20 }, true },
        { { work.left - 300, work.top - 200, work.left + 100, work.top + 100 }, false },
    };
    for (const auto& c : cases) {
        HWND owner = ::CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, c.owner.left,
            c.owner.top, c.owner.right - c.owner.left, c.owner.bottom - c.owner.top, nullptr, nullptr,
            ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(owner, nullptr);
        g_box = CBoxSeen {};
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, NoteAndCloseTheBox);
        CRealUiHost host;
        EXPECT_EQ(host.MessageBox(owner, L"Opens over its owner.", kBoxCaption, MB_OK | MB_ICONEXCLAMATION), IDOK);
        ::KillTimer(nullptr, timer);
        ASSERT_TRUE(g_box.seen);
        EXPECT_EQ(g_box.owner, owner);
        const CRect box(g_box.rect);
        if (c.whole) {
            const CPoint centre = CRect(c.owner).CenterPoint();
            EXPECT_LE(std::abs(box.CenterPoint().x - centre.x), 1) << c.owner.left;
            EXPECT_LE(std::abs(box.CenterPoint().y - centre.y), 1) << c.owner.top;
        }
        EXPECT_GE(box.left, work.left) << c.owner.left;
        EXPECT_GE(box.top, work.top) << c.owner.top;
        EXPECT_LE(box.right, work.right) << c.owner.left;
        EXPECT_LE(box.bottom, work.bottom) << c.owner.top;
        ::DestroyWindow(owner);
    }
}

TEST(SafeOwner, IsTheLastActivePopupOfTheTopLevelWindow)
{
    HWND main = MakeWindow(nullptr, L"main");
    HWND child = ::CreateWindowExW(
        0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, main, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(main, nullptr);
    ::SetActiveWindow(main);
    HWND top = nullptr;
    CWnd::GetSafeOwner(CWnd::FromHandle(child), &top);
    EXPECT_EQ(top, main); // a child climbs to its top-level window

    HWND dialog = MakeWindow(main, L"dialog");
    ::SetActiveWindow(dialog);
    ::EnableWindow(main, FALSE); // as a modal dialog does
    CWnd::GetSafeOwner(CWnd::FromHandle(child), &top);
    EXPECT_EQ(top, dialog);

    // A hidden or disabled popup does not own the box.
    ::ShowWindow(dialog, SW_HIDE);
    CWnd::GetSafeOwner(CWnd::FromHandle(main), &top);
    EXPECT_EQ(top, main);
    ::ShowWindow(dialog, SW_SHOW);
    ::EnableWindow(dialog, FALSE);
    CWnd::GetSafeOwner(CWnd::FromHandle(main), &top);
    EXPECT_EQ(top, main);

    ::EnableWindow(main, TRUE);
    ::DestroyWindow(dialog);
    ::DestroyWindow(main);
}

TEST(SafeOwner, ANamedParentThatTakesInputKeepsTheBox)
{
    // A modal wait named its program's main window: that window is the one
    // to disable, not a tool window the user clicked last.
    HWND main = MakeWindow(nullptr, L"main");
    HWND tool = MakeWindow(main, L"tool");
    ASSERT_NE(tool, nullptr);
    ::SetActiveWindow(tool);
    HWND top = nullptr;
    CWnd::GetSafeOwner(CWnd::FromHandle(main), &top);
    EXPECT_EQ(top, main);
    // Once a modal dialog has disabled it, the box goes to that dialog.
    ::EnableWindow(main, FALSE);
    CWnd::GetSafeOwner(CWnd::FromHandle(main), &top);
    EXPECT_EQ(top, tool);
    ::EnableWindow(main, TRUE);
    ::DestroyWindow(tool);
    ::DestroyWindow(main);
}
