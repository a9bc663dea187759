// Popup menus under the modal rule's hold: while the system's menu is open a
// close or command that reaches the main window is refused and frees
// nothing, the menu stays open (nothing is disabled or deactivated), and the
// command the user picks arrives once the menu has closed.
#include "afxwin.h"
#include "fw_ctxmenu.h"
#include "fw_modal.h"
#include "fw_testing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kExit = 0xE141; // a command whose handler destroys the window
constexpr UINT kOne = 301;
constexpr UINT kTwo = 302;

struct CCommandSeen {
    UINT id;
    BOOL held; // the window was held when the command came
};

// A main window as the programs' frames are: it frees itself once
// destroyed, and its Exit command destroys it.
class CMainWindow : public CWnd {
public:
    explicit CMainWindow(bool* pFreed)
        : m_pFreed(pFreed)
    {
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        m_commands.push_back({ LOWORD(wParam), AfxIsHeldForModalLoop(m_hWnd) });
        if (LOWORD(wParam) == kExit)
            DestroyWindow();
        return CWnd::OnCommand(wParam, lParam);
    }
    void PostNcDestroy() override
    {
        *m_pFreed = true;
        delete this;
    }
    std::vector<CCommandSeen> m_commands;

private:
    bool* m_pFreed;
};

// A panel inside the main window that owns its own menu.
class CPanel : public CWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        m_commands.push_back({ LOWORD(wParam), AfxIsHeldForModalLoop(::GetAncestor(m_hWnd, GA_ROOT)) });
        return CWnd::OnCommand(wParam, lParam);
    }
    std::vector<CCommandSeen> m_commands;
};

// What the open menu saw, from a timer that the menu's own loop runs.
struct CMenuProbe {
    HWND main = nullptr;
    HWND owner = nullptr;
    HWND button = nullptr;
    const bool* pFreed = nullptr;
    int ticks = 0;
    bool menuShown = false;
    bool mainHeld = false;
    bool mainEnabled = false;
    bool mainActive = false;
    bool survived = false; // the main window, once the close and commands had come
};
CMenuProbe g_probe;

constexpr int kLastTick = 100;

void CALLBACK ProbeOpenMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    CMenuProbe& p = g_probe;
    ++p.ticks;
    if (p.ticks == 1) {
        HWND menu = ::FindWindowW(L"#32768", nullptr);
        p.menuShown = menu != nullptr && ::IsWindowVisible(menu);
        p.mainHeld = AfxIsHeldForModalLoop(p.main) != FALSE;
        p.mainEnabled = ::IsWindowEnabled(p.main) != FALSE;
        p.mainActive = ::GetActiveWindow() == p.main;
        // What the menu's loop dispatches: a close, the close box, Exit as a
        // menu command and as a button's click.
        ::PostMessageW(p.main, WM_CLOSE, 0, 0);
        ::PostMessageW(p.main, WM_SYSCOMMAND, SC_CLOSE, 0);
        ::PostMessageW(p.main, WM_COMMAND, kExit, 0);
        ::PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(kExit, BN_CLICKED), reinterpret_cast<LPARAM>(p.button));
    } else if (p.ticks == 3) {
        p.survived = ::IsWindow(p.main) && !*p.pFreed;
        // The second entry, chosen with the keys.
        for (WPARAM key : { VK_DOWN, VK_DOWN, VK_RETURN })
            ::PostMessageW(p.owner, WM_KEYDOWN, key, 0);
    } else if (p.ticks >= kLastTick) {
        ::KillTimer(nullptr, timer);
        ::EndMenu();
    }
}

enum class Way { Posted, PostedEx, Returned, Manager };

struct MenuCase {
    Way way;
    bool panelOwns;
    const char* name;
};

TEST(PopupMenus, RefuseCloseAndCommandsWhileOpenAndDeliverThePickAfter)
{
    AfxWinInit(::GetModuleHandle(nullptr), nullptr, const_cast<LPTSTR>(L""), SW_HIDE);
    const MenuCase cases[] = {
        { Way::Posted, false, "CMenu::TrackPopupMenu, the main window's menu" },
        { Way::Posted, true, "CMenu::TrackPopupMenu, a panel's menu" },
        { Way::PostedEx, true, "CMenu::TrackPopupMenuEx, a panel's menu" },
        { Way::Returned, false, "CMenu::TrackPopupMenu with TPM_RETURNCMD" },
        { Way::Manager, true, "the context menu manager, a panel's menu" },
    };
    for (const MenuCase& c : cases) {
        bool freed = false;
        auto* main = new CMainWindow(&freed);
        ASSERT_TRUE(main->CreateEx(
            0, AfxRegisterWndClass(0), L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 300, nullptr, nullptr));
        const HWND hMain = main->m_hWnd;
        CPanel panel;
        ASSERT_TRUE(
            panel.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 200, hMain, nullptr));
        CWnd button;
        ASSERT_TRUE(button.CreateEx(0, L"BUTTON", L"Exit", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 220, 10, 80, 24,
            hMain, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kExit))));
        ::SetForegroundWindow(hMain);
        EXPECT_TRUE(fwtest::PumpUntil([&] { return ::GetActiveWindow() == hMain; })) << c.name;
        fwtest::PumpFor(100);

        CWnd* owner = c.panelOwns ? static_cast<CWnd*>(&panel) : main;
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING, kOne, L"One");
        menu.AppendMenu(MF_STRING, kTwo, L"Two");
        g_probe = CMenuProbe { hMain, owner->m_hWnd, button.m_hWnd, &freed };
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, ProbeOpenMenu);
        RECT keepClear { 0, 0, 10, 10 };
        TPMPARAMS params { sizeof(TPMPARAMS), keepClear };
        BOOL result = FALSE;
        switch (c.way) {
        case Way::Posted:
            result = menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, 100, 100, owner);
            break;
        case Way::PostedEx:
            result = menu.TrackPopupMenuEx(TPM_LEFTALIGN | TPM_VERTICAL, 100, 100, owner, &params);
            break;
        case Way::Returned:
            result = menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, 100, 100, owner);
            break;
        case Way::Manager: {
            CContextMenuManager menus;
            result = static_cast<BOOL>(menus.TrackPopupMenu(menu.GetSafeHmenu(), 100, 100, owner));
            break;
        }
        }
        ::KillTimer(nullptr, timer);
        fwtest::PumpPending();

        EXPECT_TRUE(g_probe.menuShown) << c.name;
        EXPECT_TRUE(g_probe.mainHeld) << c.name;
        EXPECT_TRUE(g_probe.mainEnabled) << c.name;
        EXPECT_TRUE(g_probe.mainActive) << c.name;
        EXPECT_LT(g_probe.ticks, kLastTick) << c.name << ": the menu did not take the keys";
        EXPECT_GE(g_probe.ticks, 3) << c.name << ": the menu ended before its keys";
        EXPECT_TRUE(g_probe.survived) << c.name << ": a close or command reached the main window under the menu";
        ASSERT_FALSE(freed) << c.name;
        ASSERT_TRUE(::IsWindow(hMain)) << c.name;
        EXPECT_FALSE(AfxIsHeldForModalLoop(hMain)) << c.name;
        if (c.way == Way::Returned) {
            EXPECT_EQ(result, static_cast<BOOL>(kTwo)) << c.name;
            EXPECT_TRUE(main->m_commands.empty()) << c.name;
        } else {
            if (c.way == Way::Manager) {
                EXPECT_EQ(result, static_cast<BOOL>(kTwo)) << c.name;
            }
            const std::vector<CCommandSeen>& seen = c.panelOwns ? panel.m_commands : main->m_commands;
            ASSERT_EQ(seen.size(), 1u) << c.name;
            EXPECT_EQ(seen[0].id, kTwo) << c.name;
            EXPECT_FALSE(seen[0].held) << c.name;
            if (c.panelOwns) {
                EXPECT_TRUE(main->m_commands.empty()) << c.name;
            }
        }
        // The window takes a close again.
        ::SendMessageW(hMain, WM_CLOSE, 0, 0);
        EXPECT_TRUE(freed) << c.name;
    }
}

} // namespace
