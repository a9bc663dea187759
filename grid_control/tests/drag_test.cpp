// The grid's drag of cells through OLE's own loop: while the drag runs, a
// close or command that reaches a window of the program is refused and
// frees nothing, and the drop still lands, on the grid itself or on a grid
// of another window.
#include "fw_modal.h"
#include "grid_fixture.h"

#include <string>

using gridtest::GridTest;

namespace {

// Posted as a WM_COMMAND to each window on the first tick; the test then expects neither window to
// have recorded any command.
constexpr UINT kExit = 0xE141;

// What the drag's loop saw, from a timer that the loop runs.
struct CDragProbe {
    HWND main = nullptr;
    HWND other = nullptr;
    POINT drop {};
    // Counts the timer's calls; the probe picks its step by this count, and the test reads it to
    // tell how the drag ended.
    int ticks = 0;
    // True when both top-level windows were held for the modal loop on the first tick.
    bool held = false;
    bool enabled = false;
    // True when both windows still existed two ticks after the close messages were posted.
    bool survived = false;
    HWND target = nullptr;
    std::wstring under;
    // Whether the window under the drop point was the target grid itself, and not a title tip or
    // another window.
    bool underIsTarget = false;
};
CDragProbe g_drag;

constexpr int kLastTick = 100;

// Runs from whatever loop pumps the thread's messages, here OLE's drag loop, every 50 ms. Tick 1
// records the hold and posts the closes, tick 3 checks the windows and moves to the drop point,
// and tick 5 releases the button. Ticks 2 and 4 give the loop time to dispatch. From kLastTick on,
// about five seconds, the probe stops its timer and releases the button so that a drag which
// missed the release still ends.
void CALLBACK ProbeDrag(HWND, UINT, UINT_PTR timer, DWORD)
{
    CDragProbe& p = g_drag;
    ++p.ticks;
    if (p.ticks == 1) {
        p.held = AfxIsHeldForModalLoop(p.main) && AfxIsHeldForModalLoop(p.other);
        p.enabled = ::IsWindowEnabled(p.main) && ::IsWindowEnabled(p.other);
        // Each window gets three ways of closing: a close message, the system close command and a
        // posted command.
        for (HWND hWnd : { p.main, p.other }) {
            ::PostMessageW(hWnd, WM_CLOSE, 0, 0);
            ::PostMessageW(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            ::PostMessageW(hWnd, WM_COMMAND, kExit, 0);
        }
    } else if (p.ticks == 3) {
        // By tick 3 the drag's loop has had the chance to dispatch the posted messages, so a
        // window that honoured one would be gone.
        p.survived = ::IsWindow(p.main) && ::IsWindow(p.other);
        fwtest::MoveMouse(p.drop);
    } else if (p.ticks == 5) {
        // Read before the release so that a drop landing elsewhere can be reported by the class
        // name of the window found there.
        HWND under = ::WindowFromPoint(p.drop);
        wchar_t name[64] = L"";
        ::GetClassNameW(under, name, 64);
        p.under = name;
        p.underIsTarget = under == p.target;
        // Releasing the button ends OLE's loop with a drop at this point.
        fwtest::MoveMouse(p.drop, MOUSEEVENTF_LEFTUP);
    } else if (p.ticks >= kLastTick) {
        ::KillTimer(nullptr, timer);
        fwtest::MoveMouse(p.drop, MOUSEEVENTF_LEFTUP);
    }
}

// Adds a second top-level window to the right of the main one, holding a grid of the same size and
// the same control id, as a drop target outside the dragging grid's window.
class DragTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        ASSERT_TRUE(otherParent.CreateEx(0, AfxRegisterWndClass(0), L"Other grid", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
            520, 0, 400, 300, nullptr, nullptr));
        // A window of the grid's class is created first; DDX_GridControl then finds it by kGridId
        // and ties `other` to it.
        HWND hPlaceholder = ::CreateWindowEx(0, SHEETCTRL_CLASSNAME, L"", WS_CHILD | WS_VISIBLE, 10, 10, kWidth,
            kHeight, otherParent.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(gridtest::kGridId)),
            AfxGetInstanceHandle(), nullptr);
        ASSERT_NE(hPlaceholder, nullptr);
        CDataExchange dx(&otherParent, FALSE);
        DDX_GridControl(&dx, gridtest::kGridId, other);
        other.SetRowCount(10);
        other.SetColumnCount(5);
        other.SetFixedRowCount(1);
        other.SetFixedColumnCount(1);
        // Fixed sizes make Centre(6, 3) of the main grid fall on cell (6, 3) of this one too.
        for (int r = 0; r < 10; r++)
            other.SetRowHeight(r, 20);
        for (int c = 0; c < 5; c++)
            other.SetColumnWidth(c, 50);
    }
    void TearDown() override
    {
        // Releases the button in case a failed case left it down, so that later tests start with
        // no button held.
        fwtest::MoveMouse(CPoint(5, 5), MOUSEEVENTF_LEFTUP);
        // The grid is destroyed before the window that holds it.
        if (other.m_hWnd != nullptr)
            other.DestroyWindow();
        otherParent.DestroyWindow();
        GridTest::TearDown();
    }

    gridtest::CTestParent otherParent;
    CSheetCtrl other;
};

TEST_F(DragTest, RefusesCloseAndCommandsWhileTheDragRunsAndDropsOnEitherGrid)
{
    const struct {
        bool ontoOther;
        const char* name;
    } cases[] = {
        { false, "onto the grid itself" },
        { true, "onto a grid of another window" },
    };
    for (const auto& c : cases) {
        // The main grid is laid out again for each case; `other` is not, so its drop cells are
        // emptied by the next two lines.
        Layout(10, 5);
        other.SetItemText(6, 3, L"");
        other.SetItemText(6, 4, L"");
        grid.EnableDragAndDrop(TRUE);
        other.EnableDragAndDrop(TRUE);
        // A title tip shown under the pointer would take the drop itself.
        grid.EnableTitleTips(FALSE);
        ASSERT_TRUE(grid.IsDropTargetRegistered());
        ASSERT_TRUE(other.IsDropTargetRegistered());
        // Two cells of row 1 are the dragged selection.
        grid.SetSelectedRange(1, 1, 1, 2);
        grid.SetFocusCell(1, 1);
        CSheetCtrl& target = c.ontoOther ? other : grid;
        CPoint drop = Centre(6, 3);
        target.ClientToScreen(&drop);
        CPoint start = Centre(1, 1);
        grid.ClientToScreen(&start);
        // The button is down where the drag starts.
        fwtest::MoveMouse(start, MOUSEEVENTF_LEFTDOWN);
        // The system must see the button down before the drag starts, as OLE's loop ends the drag
        // once the button is up.
        EXPECT_TRUE(fwtest::PumpUntil([] { return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; })) << c.name;
        fwtest::PumpPending();
        // The press reaches the grid and can change its selection, so the range is set again.
        grid.SetSelectedRange(1, 1, 1, 2);

        g_drag = CDragProbe {};
        g_drag.main = parent.m_hWnd;
        g_drag.other = otherParent.m_hWnd;
        g_drag.drop = drop;
        g_drag.target = target.m_hWnd;
        // A thread timer with no window, so any message loop dispatches it, including the one
        // inside OnBeginDrag.
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, ProbeDrag);
        // Returns only once the drag has ended, after the probe's release on tick 5.
        grid.OnBeginDrag();
        ::KillTimer(nullptr, timer);
        fwtest::PumpPending();

        EXPECT_TRUE(g_drag.held) << c.name;
        EXPECT_TRUE(g_drag.enabled) << c.name;
        // Fewer than five ticks means the drag ended before the probe released the button.
        EXPECT_GE(g_drag.ticks, 5) << c.name << ": the drag ended before the button came up";
        EXPECT_LT(g_drag.ticks, kLastTick) << c.name << ": the drag did not end with the button";
        EXPECT_TRUE(g_drag.survived) << c.name;
        EXPECT_TRUE(g_drag.underIsTarget) << c.name << ": the drop point lies over a window of class "
                                          << std::string(g_drag.under.begin(), g_drag.under.end());
        ASSERT_TRUE(::IsWindow(parent.m_hWnd)) << c.name;
        ASSERT_TRUE(::IsWindow(otherParent.m_hWnd)) << c.name;
        EXPECT_TRUE(parent.commands.empty()) << c.name;
        EXPECT_TRUE(otherParent.commands.empty()) << c.name;
        // The hold ends with the drag.
        EXPECT_FALSE(AfxIsHeldForModalLoop(parent.m_hWnd)) << c.name;
        // Moved: written at the drop, taken from where it was.
        EXPECT_EQ(target.GetItemText(6, 3), L"r1c1") << c.name;
        EXPECT_EQ(target.GetItemText(6, 4), L"r1c2") << c.name;
        EXPECT_EQ(grid.GetItemText(1, 1), L"") << c.name;
        EXPECT_EQ(grid.GetItemText(1, 2), L"") << c.name;
    }
}

} // namespace
