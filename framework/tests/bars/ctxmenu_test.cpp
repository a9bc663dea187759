// The context menu manager: menus registered by name and resource id, a
// missing resource refused, popups shown through the hook with the chosen
// command sent to the owner.
#include "afxwin.h"
#include "fw_ctxmenu.h"
#include "fw_testing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CCommandOwner : public CWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        m_commands.push_back(LOWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
    std::vector<UINT> m_commands;
};

// A menu resource in memory is not a resource: this test program carries
// none, so registration of real ids is checked by the programs' own tests;
// here the refusal and the showing.
TEST(ContextMenuManager, MissingMenusAreRefusedAndPopupsGoThroughTheHook)
{
    AfxWinInit(::GetModuleHandle(nullptr), nullptr, const_cast<LPTSTR>(L""), SW_HIDE);
    CContextMenuManager manager;
    EXPECT_FALSE(manager.AddMenu(L"Edit", 4711));
    EXPECT_EQ(manager.GetMenuById(4711), nullptr);
    EXPECT_TRUE(manager.GetMenuNames().empty());
    EXPECT_EQ(manager.GetMenuByName(L"Edit"), nullptr);

    CCommandOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    HMENU popup = ::CreatePopupMenu();
    ::AppendMenuW(popup, MF_STRING, 301, L"One");
    ::AppendMenuW(popup, MF_STRING, 302, L"Two");
    POINT shownAt = {};
    HWND shownFor = nullptr;
    CContextMenuManager::SetShowHook([&](HMENU menu, POINT pt, HWND hOwner) -> UINT {
        shownAt = pt;
        shownFor = hOwner;
        return menu == popup ? 302u : 0u;
    });
    EXPECT_EQ(manager.TrackPopupMenu(popup, 40, 50, &owner), 302u);
    EXPECT_EQ(shownAt.x, 40);
    EXPECT_EQ(shownAt.y, 50);
    EXPECT_EQ(shownFor, owner.GetSafeHwnd());
    ASSERT_EQ(owner.m_commands.size(), 1u);
    EXPECT_EQ(owner.m_commands[0], 302u);
    // Nothing chosen: nothing sent.
    CContextMenuManager::SetShowHook([](HMENU, POINT, HWND) -> UINT { return 0; });
    EXPECT_EQ(manager.TrackPopupMenu(popup, 0, 0, &owner), 0u);
    EXPECT_EQ(owner.m_commands.size(), 1u);
    EXPECT_EQ(manager.TrackPopupMenu(nullptr, 0, 0, &owner), 0u);
    CContextMenuManager::SetShowHook(nullptr);
    ::DestroyMenu(popup);
    owner.DestroyWindow();
}

// What the open menu saw, from a timer that the menu's own loop runs: the
// owner disabled, a close posted to it, then Down, Down and Enter chosen (the
// second entry); the menu is ended should the keys not reach it.
struct OpenMenuProbe {
    HWND owner = nullptr;
    int ticks = 0;
    BOOL ownerEnabled = TRUE;
};
OpenMenuProbe g_probe;

void CALLBACK ProbeOpenMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    if (g_probe.ticks++ == 0) {
        g_probe.ownerEnabled = ::IsWindowEnabled(g_probe.owner);
        ::PostMessageW(g_probe.owner, WM_CLOSE, 0, 0);
        for (WPARAM key : { VK_DOWN, VK_DOWN, VK_RETURN })
            ::PostMessageW(g_probe.owner, WM_KEYDOWN, key, 0);
    } else if (g_probe.ticks > 40) {
        ::KillTimer(nullptr, timer);
        ::EndMenu();
    }
}

// A popup menu runs under the modal rule, through CMenu (whose chosen
// command the menu posts) and through the context menu manager (which sends
// the returned one): while it is open its owner is disabled and a close that
// comes is refused; the choice reaches the owner once the menu has closed,
// and the owner takes input again.
TEST(PopupMenus, RunUnderTheModalRuleAndDeliverTheChoiceAfter)
{
    AfxWinInit(::GetModuleHandle(nullptr), nullptr, const_cast<LPTSTR>(L""), SW_HIDE);
    for (const bool manager : { false, true }) {
        CCommandOwner owner;
        ASSERT_TRUE(owner.CreateEx(
            0, AfxRegisterWndClass(0), L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr));
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING, 301, L"One");
        menu.AppendMenu(MF_STRING, 302, L"Two");
        g_probe = OpenMenuProbe { owner.m_hWnd };
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, ProbeOpenMenu);
        if (manager) {
            CContextMenuManager menus;
            EXPECT_EQ(menus.TrackPopupMenu(menu.GetSafeHmenu(), 20, 20, &owner), 302u);
        } else {
            menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, 20, 20, &owner);
        }
        ::KillTimer(nullptr, timer);
        fwtest::PumpPending();
        EXPECT_LE(g_probe.ticks, 40) << manager << ": the menu did not take the keys";
        EXPECT_FALSE(g_probe.ownerEnabled) << manager;
        EXPECT_TRUE(::IsWindow(owner.m_hWnd)) << manager << ": the close was not refused";
        EXPECT_TRUE(owner.IsWindowEnabled()) << manager;
        EXPECT_EQ(owner.m_commands, std::vector<UINT> { 302 }) << manager;
        owner.DestroyWindow();
    }
}

} // namespace
