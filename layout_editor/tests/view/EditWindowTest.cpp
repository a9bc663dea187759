// Editing end to end in the real Pannex window: mouse and key messages sent
// to the live view, undo and redo sent to the main frame as its menu would,
// the main menu's enabling and the context menu's commands.
#include "EditWindowFixture.h"

#include "EditorSettings.h"
#include "LayoutFile.h"
#include "LayoutLangText.h"
#include "LayoutSelection.h"
#include "PannexEditResource.h"
#include "PannexResource.h"

using namespace pannextest;

// Mode 1 draws two steps: a click adds one lamp at (2, 3), and the drag from (5, 3) to (6, 4)
// wires its 2 x 2 rectangle, for 1 + 4 = 5 lamps.
TEST_F(PannexEditWindowTest, DrawUndoRedoAndDeleteThroughTheWindow)
{
    fwtest::CScriptedUiHost host;
    m_view->SetEditMode(1);
    Click(2, 3);
    Send(WM_MOUSEMOVE, 5, 3);
    Send(WM_LBUTTONDOWN, 5, 3, MK_LBUTTON);
    Send(WM_MOUSEMOVE, 6, 4, MK_LBUTTON);
    Send(WM_LBUTTONUP, 6, 4);
    ASSERT_EQ(Model().GetPort(0).GetCount(), 5);
    EXPECT_TRUE(m_session->Doc()->IsModified());

    // Undo and redo come from the frame's menu and reach the view.
    CMainFrame* frame = m_session->Frame();
    // Each undo takes back one whole step: first the rectangle's four lamps (5 to 1), then the
    // clicked lamp (1 to 0), and the two redos bring both back in order.
    fwtest::SendCommand(*frame, ID_EDIT_UNDO);
    EXPECT_EQ(Model().GetPort(0).GetCount(), 1);
    fwtest::SendCommand(*frame, ID_EDIT_UNDO);
    EXPECT_EQ(Model().GetPort(0).GetCount(), 0);
    fwtest::SendCommand(*frame, ID_EDIT_REDO);
    fwtest::SendCommand(*frame, ID_EDIT_REDO);
    EXPECT_EQ(Model().GetPort(0).GetCount(), 5);

    // Esc, then a rubber band and the Delete key.
    Key(WM_KEYUP, VK_ESCAPE);
    EXPECT_EQ(m_view->m_editMode, 0);
    // The band from (4, 2) to (7, 5) covers the rectangle's cells, columns 5 to 6 and rows 3 to 4,
    // but not (2, 3), so Delete leaves only the clicked lamp.
    Send(WM_MOUSEMOVE, 4, 2);
    Send(WM_LBUTTONDOWN, 4, 2, MK_LBUTTON);
    Send(WM_MOUSEMOVE, 7, 5, MK_LBUTTON);
    Send(WM_LBUTTONUP, 7, 5);
    Key(WM_KEYUP, VK_DELETE);
    ASSERT_EQ(Model().GetPort(0).GetCount(), 1);
    EXPECT_EQ(Model().GetPort(0).GetPoint(0), CPoint(2, 3));
    // The current step ends at 3: the two redone drawing steps and the deletion.
    EXPECT_EQ(Model().m_currentStep, 3);
}

// Seven single clicks in mode 1 make seven steps of one lamp each. The first three go to port
// index 0, and the last four go to index 1 once m_currentPort is set.
TEST_F(PannexEditWindowTest, DeletingEveryLampWithABandAndTheDeleteKeyIsUndoneAndRedone)
{
    fwtest::CScriptedUiHost host;
    CMainFrame* frame = m_session->Frame();
    // Port 1 wired from (1, 1) to (3, 1), port 2 from (3, 4) back to (1, 4)
    // and on to (1, 6).
    m_view->SetEditMode(1);
    for (int x : { 1, 2, 3 })
        Click(x, 1);
    m_view->m_currentPort = 1;
    for (const CPoint cell : { CPoint(3, 4), CPoint(2, 4), CPoint(1, 4), CPoint(1, 6) })
        Click(cell.x, cell.y);
    Key(WM_KEYUP, VK_ESCAPE);
    const std::vector<CPoint> port1 = { { 1, 1 }, { 2, 1 }, { 3, 1 } };
    const std::vector<CPoint> port2 = { { 3, 4 }, { 2, 4 }, { 1, 4 }, { 1, 6 } };
    // The lambda reads the live document on each call, so it shows the ports as they are after
    // every command.
    auto cells = [&](int port) {
        std::vector<CPoint> out;
        for (int i = 0; i < Model().GetPort(port).GetCount(); ++i)
            out.emplace_back(Model().GetPort(port).GetPoint(i).x, Model().GetPort(port).GetPoint(i).y);
        return out;
    };
    ASSERT_EQ(cells(0), port1);
    ASSERT_EQ(cells(1), port2);
    // Kept so that the loop below undoes exactly the steps that came before the deletion.
    const int steps = Model().GetStepCount();
    ASSERT_EQ(steps, 7);
    // With the flag cleared, the IsModified check after Delete shows that the deletion alone marks
    // the document.
    Model().SetModified(false);

    // A band from the free bottom-right corner over every cell, then Delete.
    Send(WM_MOUSEMOVE, 19, 9);
    Send(WM_LBUTTONDOWN, 19, 9, MK_LBUTTON);
    Send(WM_MOUSEMOVE, 0, 0, MK_LBUTTON);
    Send(WM_LBUTTONUP, 0, 0);
    // The deletion spans both ports, yet a single undo below restores both of them, so it forms
    // one step.
    Key(WM_KEYUP, VK_DELETE);
    EXPECT_TRUE(cells(0).empty());
    EXPECT_TRUE(cells(1).empty());
    EXPECT_TRUE(m_session->Doc()->IsModified());
    // A new step right after the clicks leaves undo enabled and redo grayed.
    EXPECT_FALSE(EditMenuState(ID_EDIT_UNDO) & MF_GRAYED);
    EXPECT_TRUE(EditMenuState(ID_EDIT_REDO) & MF_GRAYED);

    fwtest::SendCommand(*frame, ID_EDIT_UNDO);
    EXPECT_EQ(cells(0), port1);
    EXPECT_EQ(cells(1), port2);
    EXPECT_FALSE(EditMenuState(ID_EDIT_UNDO) & MF_GRAYED);
    EXPECT_FALSE(EditMenuState(ID_EDIT_REDO) & MF_GRAYED);
    fwtest::SendCommand(*frame, ID_EDIT_REDO);
    EXPECT_TRUE(cells(0).empty());
    EXPECT_TRUE(cells(1).empty());
    EXPECT_TRUE(EditMenuState(ID_EDIT_REDO) & MF_GRAYED);
    // Undone again, and then every older step: back to the empty start.
    fwtest::SendCommand(*frame, ID_EDIT_UNDO);
    EXPECT_EQ(cells(1), port2);
    // These undoes walk back over all seven click steps, which also empties port index 0.
    for (int k = 0; k < steps; ++k)
        fwtest::SendCommand(*frame, ID_EDIT_UNDO);
    EXPECT_TRUE(cells(0).empty());
    EXPECT_TRUE(cells(1).empty());
    EXPECT_TRUE(EditMenuState(ID_EDIT_UNDO) & MF_GRAYED);
    // The step count stays at steps + 1 = 8: undoing moves back through the history without
    // dropping steps, and undo grays out once the start is reached.
    EXPECT_EQ(Model().GetStepCount(), steps + 1);
}

TEST_F(PannexEditWindowTest, MainMenuEnablesUndoAndRedoByTheView)
{
    CMainFrame* frame = m_session->Frame();
    ASSERT_NE(frame->GetMenu(), nullptr);
    auto state = [&](UINT id) { return EditMenuState(id); };
    // A freshly opened layout has no step, so undo starts grayed.
    EXPECT_TRUE(state(ID_EDIT_UNDO) & MF_GRAYED);
    m_view->SetEditMode(1);
    Click(1, 1);
    EXPECT_FALSE(state(ID_EDIT_UNDO) & MF_GRAYED);
    EXPECT_TRUE(state(ID_EDIT_REDO) & MF_GRAYED);
    // Once the only step is undone, redo becomes enabled.
    fwtest::SendCommand(*frame, ID_EDIT_UNDO);
    EXPECT_FALSE(state(ID_EDIT_REDO) & MF_GRAYED);
    // Lamp numbers carry a check mark while shown.
    fwtest::SendCommand(*frame, ID_EDIT_LAMP_NUMBERS);
    EXPECT_TRUE(state(ID_EDIT_LAMP_NUMBERS) & MF_CHECKED);
}

TEST_F(PannexEditWindowTest, RightClickOpensTheEditMenuWhoseCommandsReachTheView)
{
    CMenu* shown = nullptr;
    CPoint at;
    // The hook stands in for the popup: it records the menu and the screen point, and then sends
    // the chosen command to the view while the menu would be open.
    m_view->m_trackMenu = [&](CMenu& menu, CPoint screen) {
        shown = &menu;
        at = screen;
        // The user picks "Edit port" over the lamp.
        ::SendMessageW(m_view->GetSafeHwnd(), WM_COMMAND, ID_EDIT_PORT, 0);
    };
    // The lamp goes straight into port index 1 at cell (3, 3), with no undo step. Its normalized
    // position is the cell centre over the layout size: 3.5 / 20 and 3.5 / 10.
    CLPoint lamp(3, 3);
    lamp.m_normX = 3.5 / 20;
    lamp.m_normY = 3.5 / 10;
    Model().GetPort(1).InsertPoints(&lamp, 1);
    Model().GetPort(1).UpdateBounds();
    Model().RebuildUsedPorts();
    Send(WM_MOUSEMOVE, 3, 3);
    Send(WM_RBUTTONDOWN, 3, 3, MK_RBUTTON);
    Send(WM_RBUTTONUP, 3, 3);
    ASSERT_NE(shown, nullptr);
    // The menu is placed at the cursor's client point for cell (3, 3), (35, 35), turned into
    // screen coordinates.
    POINT client = { 35, 35 };
    ::ClientToScreen(m_view->GetSafeHwnd(), &client);
    EXPECT_EQ(at, CPoint(client));
    // Edit port over the lamp switches to mode 1, with the lamp's port, index 1, as the current
    // port.
    EXPECT_EQ(m_view->m_editMode, 1);
    EXPECT_EQ(m_view->m_currentPort, 1);
}

// A new layout made from command-line fields: the asserts expect four ports of capacity 300, width
// 40 and one controller, and the document starts unmodified.
TEST(PannexEditStart, NewLayoutStartsWithTheCommandLinePortsReadyToWire)
{
    fwtest::CScriptedUiHost host;
    CPannexSession s({ L"CMD1-0,40,20,4,300,1" });
    ASSERT_TRUE(s.started);
    CLayoutData& model = s.Doc()->GetLayout();
    ASSERT_EQ(model.GetPortCount(), 4);
    // Ports may take the maximum lamp count: one lamp a channel.
    EXPECT_EQ(model.GetPort(0).GetCapacity(), 300);
    EXPECT_EQ(s.View()->m_settings.m_controllers.GetSize(), 1);
    EXPECT_EQ(model.m_width, 40);
    EXPECT_FALSE(s.Doc()->IsModified());
    // A lamp drawn (on the layout, in the middle of the view), then File
    // New: an empty layout of the same ports.
    s.View()->SetEditMode(1);
    // The handlers are called directly, with no mouse move first, at the centre of the client
    // area.
    const CPoint middle(s.View()->m_clientWidth / 2, s.View()->m_clientHeight / 2);
    s.View()->OnLButtonDown(MK_LBUTTON, middle);
    s.View()->OnLButtonUp(0, middle);
    ASSERT_EQ(model.GetPort(0).GetCount(), 1);
    s.Doc()->SetModifiedFlag(FALSE);
    {
        // File New asks for the project settings again; OK keeps them.
        CDriveNext ok([](CDialog& live) { fwtest::ClickButton(live, IDOK); });
        fwtest::SendCommand(*s.Frame(), ID_FILE_NEW);
        // Driven confirms that File New showed a dialog and that OK was clicked on it.
        EXPECT_TRUE(ok.Driven());
    }
    // After OK the layout keeps its four ports, but they are empty and the step history is
    // cleared.
    EXPECT_EQ(s.Doc()->GetLayout().GetPortCount(), 4);
    EXPECT_EQ(s.Doc()->GetLayout().GetPort(0).GetCount(), 0);
    EXPECT_EQ(s.Doc()->GetLayout().GetStepCount(), 0);
}

TEST_F(PannexEditWindowTest, ChangeLampTypeOfTheSelectionThroughItsDialog)
{
    CLPoint lamp(3, 3);
    lamp.m_normX = 3.5 / 20;
    lamp.m_normY = 3.5 / 10;
    Model().GetPort(1).InsertPoints(&lamp, 1);
    Model().GetPort(1).UpdateBounds();
    // The port's own format is set to 1, so choosing entry 0 differs from it and is stored on the
    // lamp.
    Model().GetPort(1).m_lampFormatIndex = 1;
    Model().RebuildUsedPorts();
    // A band from (2, 2) to (4, 4) selects the lamp at (3, 3) before the command.
    Send(WM_MOUSEMOVE, 2, 2);
    Send(WM_LBUTTONDOWN, 2, 2, MK_LBUTTON);
    Send(WM_MOUSEMOVE, 4, 4, MK_LBUTTON);
    Send(WM_LBUTTONUP, 4, 4);
    int shown = 0;
    // Only modal dialogs are counted and confirmed with OK, so shown counts the lamp-type question
    // alone.
    AfxSetDialogInitHook([&](CDialog& live) {
        // The panel's modeless dialogs made on the way are not the question.
        if (!live.IsModal())
            return;
        ++shown;
        fwtest::ClickButton(live, IDOK); // the first entry
    });
    ::SendMessageW(m_view->GetSafeHwnd(), WM_COMMAND, ID_EDIT_LAMP_TYPE, 0);
    // The hook is removed right after the command so that later dialogs are left alone.
    AfxSetDialogInitHook(nullptr);
    EXPECT_EQ(shown, 1);
    // Entry 0 differs from the port's own format 1: stored as 0 + 1.
    EXPECT_EQ(Model().GetPort(1).GetPoint(0).m_lampFormat, 1);
    EXPECT_TRUE(m_session->Doc()->IsModified());
}

TEST_F(PannexEditWindowTest, TheCoordinateTipFollowsTheCursorWhileTheProjectAsksForIt)
{
    CShowPointDlg* tip = m_view->GetCoordinateTip();
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(tip->GetSafeHwnd(), nullptr);
    m_view->m_settings.m_showXY = 1;
    // Cell (3, 7) shows as X=4 and Y=8 in the tip, one more than the zero-based cell.
    Send(WM_MOUSEMOVE, 3, 7);
    EXPECT_TRUE(tip->IsWindowVisible());
    EXPECT_EQ(tip->GetText(), L"X=4\r\nY=8");
    // The cursor's client point (35, 75) in screen coordinates: the tip's left edge is 13 pixels
    // to its right and its top is level with it, in a window of 53 x 35.
    POINT cursor = { 35, 75 };
    ::ClientToScreen(m_view->GetSafeHwnd(), &cursor);
    RECT where = {};
    ::GetWindowRect(tip->GetSafeHwnd(), &where);
    EXPECT_EQ(where.left, cursor.x + 13);
    EXPECT_EQ(where.top, cursor.y);
    EXPECT_EQ(where.right - where.left, 53);
    EXPECT_EQ(where.bottom - where.top, 35);

    // With m_showXY off, the next mouse move hides the tip.
    m_view->m_settings.m_showXY = 0;
    Send(WM_MOUSEMOVE, 4, 7);
    EXPECT_FALSE(tip->IsWindowVisible());
}

TEST_F(PannexEditWindowTest, ARightClickOverTheFloatingTemplateOpensItsMenu)
{
    fwtest::CScriptedUiHost host;
    // A copy of two lamps floats over cells (2, 2) to (4, 2).
    CLPoint a(2, 2);
    CLPoint b(4, 2);
    const CLPoint lamps[] = { a, b };
    Model().GetPort(0).InsertPoints(lamps, 2);
    Model().RebuildUsedPorts();
    SelectPort(Model(), 0);
    ::SendMessageW(m_session->Frame()->GetSafeHwnd(), WM_COMMAND, ID_EDIT_COPY, 0);
    ASSERT_EQ(m_view->m_templateShown, 1);

    std::vector<std::pair<UINT, CString>> shown;
    // Instead of showing the menu, the hook records each item's ID and text. Clearing first keeps
    // only the latest menu.
    m_view->m_trackMenu = [&](CMenu& menu, CPoint) {
        shown.clear();
        for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
            CString text;
            menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            shown.emplace_back(menu.GetMenuItemID(i), text);
        }
    };
    auto rightClick = [&](int x, int y, int toX) {
        Send(WM_MOUSEMOVE, x, y);
        Send(WM_RBUTTONDOWN, x, y, MK_RBUTTON);
        if (toX != x)
            Send(WM_MOUSEMOVE, toX, y, MK_RBUTTON);
        Send(WM_RBUTTONUP, toX, y);
    };
    // (3, 2) lies between the two lamps, inside the template's span, so the template menu appears,
    // running from Rotate clockwise to Close.
    rightClick(3, 2, 3);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().first, static_cast<UINT>(ID_TEMPLATE_ROTATE_CW));
    EXPECT_EQ(shown.front().second, GetLangText(L"LAYOUT", 64));
    EXPECT_EQ(shown.back().first, static_cast<UINT>(ID_TEMPLATE_CLOSE));
    EXPECT_EQ(shown.back().second, GetLangText(L"LAYOUT", 71));

    // Beside the template: the edit menu; a drag over it: no menu.
    rightClick(8, 6, 8);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().first, static_cast<UINT>(ID_EDIT_PORT));
    shown.clear();
    // The press at (2, 2) followed by a move to (3, 2) with the button held is a drag, which shows
    // no menu.
    rightClick(2, 2, 3);
    EXPECT_TRUE(shown.empty());
    // Locked: no menu either.
    LayoutLock = 1;
    rightClick(3, 2, 3);
    EXPECT_TRUE(shown.empty());
    LayoutLock = 0;

    // The menu's command reaches the view: Close hides the template.
    ::SendMessageW(m_view->GetSafeHwnd(), WM_COMMAND, ID_TEMPLATE_CLOSE, 0);
    EXPECT_EQ(m_view->m_templateShown, 0);
}

namespace {

// The editor's 20 x 10 layout in a view twice as tall: 10 pixels a cell,
// the layout's top at client y 50, so that there is room below the page.
class PannexPageEdgeTest : public PannexEditWindowTest {
protected:
    // The view is resized to a 200 x 200 client area. The 20 x 10 layout still gets 10 pixels a
    // cell, and its 100 rows of pixels sit with their top at 50, which the last assert checks.
    void SetUp() override
    {
        PannexEditWindowTest::SetUp();
        HWND hView = m_view->GetSafeHwnd();
        RECT window = {};
        RECT client = {};
        ::GetWindowRect(hView, &window);
        ::GetClientRect(hView, &client);
        ::SetWindowPos(hView, nullptr, 0, 0, (window.right - window.left) - client.right + 200,
            (window.bottom - window.top) - client.bottom + 200, SWP_NOZORDER | SWP_NOACTIVATE);
        m_view->ResizeLayout(20, 10);
        ASSERT_DOUBLE_EQ(m_view->m_zoom, 10.0);
        ASSERT_EQ(m_view->LayoutRectInClient().top, 50);
    }
    // Cell (x, y) of the grid, also one past its edges.
    void At(UINT message, int x, int y, WPARAM flags = 0)
    {
        ::SendMessageW(m_view->GetSafeHwnd(), message, flags, MAKELPARAM(10 * x + 5, 50 + 10 * y + 5));
    }
    // A move, press, held move and release. When both ends are the same cell this acts as a click.
    void DragTo(int x0, int y0, int x1, int y1)
    {
        At(WM_MOUSEMOVE, x0, y0);
        At(WM_LBUTTONDOWN, x0, y0, MK_LBUTTON);
        At(WM_MOUSEMOVE, x1, y1, MK_LBUTTON);
        At(WM_LBUTTONUP, x1, y1);
    }
};

TEST_F(PannexPageEdgeTest, NoEditPutsALampOffThePage)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<CPoint> expected; // port 0 afterwards
        int refusal = 0; // LAYOUT text the edit's refusal shows, 0 for none
    };
    auto wiring = [this] { m_view->SetEditMode(1); };
    const Case cases[] = {
        { "a click below the page",
            [&] {
                wiring();
                // Row 12 is two rows below the last row, 9.
                DragTo(5, 12, 5, 12);
            },
            {} },
        { "a click below the page, manual point tracing",
            [&] {
                ManualTracing = 1;
                wiring();
                DragTo(5, 12, 5, 12);
            },
            {} },
        { "a click below the page, not aligned to the grid",
            [&] {
                AlignToGrid = 0;
                wiring();
                DragTo(5, 12, 5, 12);
            },
            {} },
        { "a stroke from the page down past its edge",
            [&] {
                ManualTracing = 1;
                wiring();
                // A traced stroke down column 3 from row 8 to row 12 keeps only the cells on the
                // page, rows 8 and 9.
                At(WM_MOUSEMOVE, 3, 8);
                At(WM_LBUTTONDOWN, 3, 8, MK_LBUTTON);
                for (int y = 9; y <= 12; ++y)
                    At(WM_MOUSEMOVE, 3, y, MK_LBUTTON);
                At(WM_LBUTTONUP, 3, 12);
            },
            { { 3, 8 }, { 3, 9 } } },
        { "a rectangle dragged past the bottom",
            [&] {
                wiring();
                // The rectangle from (2, 8) to (3, 12) is cut to rows 8 and 9 and wired in
                // serpentine rows: (2, 8), (3, 8), (3, 9), (2, 9).
                DragTo(2, 8, 3, 12);
            },
            { { 2, 8 }, { 3, 8 }, { 3, 9 }, { 2, 9 } } },
        { "a Shift line past the bottom",
            [&] {
                wiring();
                // The first lamp lands at (2, 7). The Shift line toward (2, 13) then stops at row
                // 9.
                DragTo(2, 7, 2, 7);
                m_view->OnKeyDown(VK_SHIFT, 1, 0);
                DragTo(2, 13, 2, 13);
                m_view->OnKeyUp(VK_SHIFT, 1, 0);
            },
            { { 2, 7 }, { 2, 8 }, { 2, 9 } } },
        { "a fast-wiring rectangle at the page's corner",
            [&] {
                // A 5 x 5 fast rectangle at (18, 8) has room for only two columns and two rows on
                // the page.
                m_view->m_fastWidth = 5;
                m_view->m_fastHeight = 5;
                m_view->SetEditMode(3);
                DragTo(18, 8, 18, 8);
            },
            { { 18, 8 }, { 19, 8 }, { 19, 9 }, { 18, 9 } } },
        { "a lamp dragged below the page",
            [&] {
                CLPoint lamp(4, 4);
                lamp.m_normX = 4.5 / 20;
                lamp.m_normY = 4.5 / 10;
                Model().GetPort(0).InsertPoints(&lamp, 1);
                Model().GetPort(0).UpdateBounds();
                Model().RebuildUsedPorts();
                // Dragging the lamp below the page is refused with LAYOUT text 1046, and the lamp
                // stays at (4, 4).
                DragTo(4, 4, 4, 12);
            },
            { { 4, 4 } }, 1046 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case expects the refusal message only when the case names one.
        fwtest::CScriptedUiHost host;
        if (c.refusal != 0)
            host.ExpectMessageBox(IDOK, GetLangText(L"LAYOUT", c.refusal));
        // Each case starts from the same state, because earlier cases change the global
        // AlignToGrid and ManualTracing settings and the view's wiring fields.
        m_view->SetEditMode(0);
        AlignToGrid = 1;
        ManualTracing = 0;
        m_view->m_currentPort = 0;
        m_view->m_wiringDirection = 0;
        m_view->m_wiringAlternation = 1;
        // Fast wiring is given the port's whole capacity for each port.
        m_view->m_fastLampsPerPort = Model().GetPort(0).GetCapacity();
        Model().GetPort(0).ClearPoints();
        Model().RebuildUsedPorts();
        c.act();
        std::vector<CPoint> cells;
        const LayoutPort& port = Model().GetPort(0);
        for (int i = 0; i < port.GetCount(); ++i)
            cells.emplace_back(port.GetPoint(i).x, port.GetPoint(i).y);
        EXPECT_EQ(cells, c.expected);
        // Every port is checked, not only port 0, so that lamps which fast wiring puts in other
        // ports must also lie on the 20 x 10 grid.
        for (int p = 0; p < Model().GetPortCount(); ++p)
            for (int i = 0; i < Model().GetPort(p).GetCount(); ++i)
                EXPECT_TRUE(Model().GetPort(p).GetPoint(i).IsOnGrid(20, 10)) << p << " " << i;
    }
}

} // namespace
