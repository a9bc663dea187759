// A window the user activates stays below the windows it owns, in the
// window order and on the screen: a dialog it owns and a box that dialog
// owns, whether the owner is activated by a click, by the program or by the
// focus moving into one of its controls.
#include <gtest/gtest.h>

#include "afxwin.h"
#include "fw_testing.h"
#include "fw_window_picture.h"

#include <functional>

namespace {

using fwtest::IsAbove;
using fwtest::PumpFor;
using fwtest::PumpUntil;

// A framework window painted in one colour.
class CPlainWindow : public CWnd {
public:
    CPlainWindow(COLORREF colour)
        : m_brush(::CreateSolidBrush(colour))
    {
    }
    ~CPlainWindow() override
    {
        DestroyWindow();
        ::DeleteObject(m_brush);
    }
    BOOL Make(HWND owner, DWORD style, const CRect& rect, LPCWSTR title)
    {
        LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), m_brush);
        return CreateEx(0, cls, title, style, rect.left, rect.top, rect.Width(), rect.Height(), owner, nullptr);
    }

private:
    HBRUSH m_brush;
};

// An owner, a dialog it owns and a box the dialog owns, all shown.
struct Family {
    CPlainWindow main { RGB(255, 255, 255) };
    CPlainWindow dialog { RGB(255, 0, 0) };
    CPlainWindow box { RGB(0, 0, 255) };

    bool Make()
    {
        if (!main.Make(nullptr, WS_OVERLAPPEDWINDOW, CRect(0, 0, 700, 500), L"owner")
            || !dialog.Make(main.m_hWnd, WS_POPUP | WS_CAPTION, CRect(150, 100, 550, 400), L"owned")
            || !box.Make(dialog.m_hWnd, WS_POPUP | WS_CAPTION, CRect(250, 200, 450, 300), L"owned by owned"))
            return false;
        main.ShowWindow(SW_SHOW);
        dialog.ShowWindow(SW_SHOW);
        box.ShowWindow(SW_SHOW);
        return true;
    }

    void ClickTheOwner() const
    {
        CRect rect;
        ::GetWindowRect(main.m_hWnd, &rect);
        fwtest::ClickAt({ rect.left + 30, rect.bottom - 30 });
    }

    // The owner (or the window given) is active, and the box and the dialog
    // are above the owner, in the window order and on the screen (waited
    // for: a loaded machine shows the new order later).
    void ExpectOwnedInFront(HWND active = nullptr) const
    {
        PumpUntil([&] {
            return ::GetActiveWindow() == (active != nullptr ? active : main.m_hWnd)
                && IsAbove(box.m_hWnd, dialog.m_hWnd) && IsAbove(dialog.m_hWnd, main.m_hWnd)
                && fwtest::ShownOnScreen(box.m_hWnd) > 0.97 && fwtest::ShownOnScreen(dialog.m_hWnd) > 0.7;
        });
        EXPECT_EQ(::GetActiveWindow(), active != nullptr ? active : main.m_hWnd);
        EXPECT_TRUE(IsAbove(box.m_hWnd, dialog.m_hWnd));
        EXPECT_TRUE(IsAbove(dialog.m_hWnd, main.m_hWnd)) << "the owned window went behind its owner";
        EXPECT_GT(fwtest::ShownOnScreen(box.m_hWnd), 0.97) << "the screen shows another window over the box";
        // The part of the dialog that the box leaves free.
        EXPECT_GT(fwtest::ShownOnScreen(dialog.m_hWnd), 0.7) << "the screen shows the owner over its dialog";
    }
};

} // namespace

TEST(OwnedWindows, StayAboveTheirOwnerWhenTheOwnerIsActivated)
{
    struct Case {
        const char* name;
        std::function<void(const Family& family, HWND edit)> activate;
    } cases[] = {
        { "a click on the owner", [](const Family& family, HWND) { family.ClickTheOwner(); } },
        { "the program activating the owner",
            [](const Family& family, HWND) { ::SetActiveWindow(family.main.m_hWnd); } },
        { "the focus moving into the owner", [](const Family&, HWND edit) { ::SetFocus(edit); } },
        { "the focus moving inside the active owner",
            [](const Family& family, HWND edit) {
                ::SetActiveWindow(family.main.m_hWnd);
                PumpFor(300);
                ::SetFocus(edit);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Family family;
        ASSERT_TRUE(family.Make());
        CWnd edit;
        ASSERT_TRUE(edit.CreateEx(
            WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 40), &family.main, 1));
        PumpFor(300);
        ASSERT_TRUE(PumpUntil([&] { return IsAbove(family.dialog.m_hWnd, family.main.m_hWnd); }));

        c.activate(family, edit.m_hWnd);
        PumpFor(600);
        family.ExpectOwnedInFront();
    }
}

TEST(OwnedWindows, AnOwnerThatOwnsNothingShownIsLeftAlone)
{
    CPlainWindow main(RGB(255, 255, 255));
    ASSERT_TRUE(main.Make(nullptr, WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), L"owner"));
    CPlainWindow hidden(RGB(255, 0, 0));
    ASSERT_TRUE(hidden.Make(main.m_hWnd, WS_POPUP | WS_CAPTION, CRect(50, 50, 250, 200), L"hidden"));
    main.ShowWindow(SW_SHOW);
    PumpFor(200);
    EXPECT_FALSE(AfxKeepOwnedWindowsAbove(main.m_hWnd));
    EXPECT_FALSE(hidden.IsWindowVisible());
    EXPECT_FALSE(AfxKeepOwnedWindowsAbove(nullptr));
}

// A tip shown over the owned windows (topmost, owned by one of them) when
// the user clicks the owner keeps the window system from moving their
// pictures; once the tip has gone they are shown above the owner again,
// however long the tip stayed, also when a dialog of the owner came up
// meanwhile (a menu command's file dialog).
TEST(OwnedWindows, StayAboveTheirOwnerWhenATipCoveredThemAtTheClick)
{
    struct Case {
        DWORD tipStays;
        bool dialogComesUp;
    };
    for (const Case c : { Case { 100, false }, Case { 600, false }, Case { 2500, false }, Case { 600, true } }) {
        SCOPED_TRACE(c.tipStays);
        SCOPED_TRACE(c.dialogComesUp ? "a dialog of the owner comes up" : "the owner stays active");
        Family family;
        ASSERT_TRUE(family.Make());
        CPlainWindow tip(RGB(255, 255, 0));
        ASSERT_TRUE(tip.Make(family.dialog.m_hWnd, WS_POPUP | WS_BORDER, CRect(200, 150, 300, 170), L""));
        CPlainWindow picker(RGB(0, 255, 0));
        ASSERT_TRUE(picker.Make(family.main.m_hWnd, WS_POPUP | WS_CAPTION, CRect(0, 320, 140, 480), L"picker"));
        PumpFor(300);
        ASSERT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == family.box.m_hWnd; }));
        // As a tooltip shows itself: topmost, not activated.
        ::SetWindowLongW(tip.m_hWnd, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
        ::SetWindowPos(tip.m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        PumpFor(300);

        family.ClickTheOwner();
        // The tip stays that long as the user sees it, in real time: the
        // watch's wait for a cover is counted so too.
        for (const DWORD start = ::GetTickCount(); ::GetTickCount() - start < c.tipStays;) {
            fwtest::PumpPending();
            ::Sleep(10);
        }
        ASSERT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == family.main.m_hWnd; }));
        if (c.dialogComesUp) {
            picker.ShowWindow(SW_SHOW);
            ASSERT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == picker.m_hWnd; }));
        }
        ASSERT_TRUE(tip.IsWindowVisible());
        ::SetWindowPos(
            tip.m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        PumpFor(600);
        family.ExpectOwnedInFront(c.dialogComesUp ? picker.m_hWnd : nullptr);
        if (c.dialogComesUp) {
            EXPECT_TRUE(IsAbove(picker.m_hWnd, family.main.m_hWnd));
            EXPECT_GT(fwtest::ShownOnScreen(picker.m_hWnd), 0.97) << "the screen shows another window over the picker";
        }
    }
}
