// The view rectangle tracker in the running program: the drag of the
// selected view's rectangle in the preview, and a close asked meanwhile.
#include "document_commands_support.h"

#include "frame_engine.h"
#include "freed_memory_fill.h"
#include "player_panel.h"
#include "preview_canvas_adapter.h"

namespace {

// Stops a drag that nothing else ends, so that the test fails instead of
// waiting for ever.
HWND t_dragWindow = nullptr;
void CALLBACK ReleaseButton(HWND, UINT, UINT_PTR, DWORD)
{
    ::PostMessageW(t_dragWindow, WM_LBUTTONUP, 0, 0);
}

struct TrackerDragInProgram : doccommands::DocumentCommands { };

// Alt+F4 and the close box during a drag: the drag ends at once, as Escape
// ends it (the view where it was), with the program and its windows still
// there; the close then runs in the program's own loop, after the drag and
// the preview's click have returned, and ends the program. Freed memory is
// filled, so a window or tracker written after the close freed it does not
// pass unseen.
TEST_F(TrackerDragInProgram, AltF4AndTheCloseBoxDuringATrackerDragEndTheDragFirst)
{
    struct Row {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    const Row rows[] = {
        // F4's scan code, Alt held.
        { "Alt+F4", WM_SYSKEYDOWN, VK_F4, 0x203E0001 },
        { "the close box", WM_SYSCOMMAND, SC_CLOSE, 0 },
    };
    const lstest::CFillFreedMemory fill;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        shelltest::CFakeServices services;
        auto session = std::make_unique<shelltest::CShellSession>(services);
        CDornelDoc* doc = session->Doc();
        ASSERT_NE(doc, nullptr);
        doccommands::ShowMainWindow(*session);
        doccommands::BuildProject(*doc, { { 10 } });
        ProgramView* view = CDornelDoc::GetSegmentView(0, doc->GetSegment(0));
        doccommands::Click(*doc, view->m_pNode);
        fwtest::PumpPending();
        auto* player = dynamic_cast<CViewpanel*>(doc->m_pViewPanel);
        ASSERT_NE(player, nullptr);
        CCanvasContainer& engine = player->GetEngine();
        auto* adapter = dynamic_cast<CPreviewCanvasAdapter*>(engine.GetCanvas());
        ASSERT_NE(adapter, nullptr);
        CCanvas& canvas = adapter->Canvas();
        canvas.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const CRect start = canvas.Tracker().m_rect;
        ASSERT_FALSE(start.IsRectEmpty()) << "the selected view shows no tracker";
        const CPoint grab = start.CenterPoint();
        ASSERT_EQ(adapter->TrackerHandleHitTest(grab), CQvRectTracker::hitMiddle);
        CPoint click = grab;
        ::MapWindowPoints(canvas.m_hWnd, engine.m_hWnd, &click, 1);

        const HWND frame = session->m_frame->m_hWnd;
        const HWND canvasWindow = canvas.m_hWnd;
        doc->SetModifiedFlag(FALSE);
        // What the user does while the button is held, queued before the
        // drag takes it: a move, the close, another move.
        ::PostMessageW(canvasWindow, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x + 6, grab.y + 3));
        ::PostMessageW(frame, row.message, row.wParam, row.lParam);
        ::PostMessageW(canvasWindow, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x + 9, grab.y + 5));
        t_dragWindow = canvasWindow;
        const UINT_PTR stop = ::SetTimer(nullptr, 0, 10000, &ReleaseButton);
        engine.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(click.x, click.y));
        ::KillTimer(nullptr, stop);

        ASSERT_TRUE(::IsWindow(frame)) << "the program closed inside the drag";
        ASSERT_TRUE(::IsWindow(canvasWindow));
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_EQ(canvas.Tracker().m_rect, start) << "the drag went on past the close";
        MSG waiting {};
        EXPECT_TRUE(::PeekMessageW(&waiting, nullptr, row.message, row.message, PM_NOREMOVE))
            << "the close was not left to the program";

        // The program's loop runs the close.
        EXPECT_TRUE(fwtest::PumpUntil([&] { return !::IsWindow(frame); }, 5000)) << "the close was lost";
        MSG quit;
        ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        fwtest::PumpPending();
        session.reset();
        EXPECT_EQ(ui.PendingCount(), 0u);
    }
}

} // namespace
