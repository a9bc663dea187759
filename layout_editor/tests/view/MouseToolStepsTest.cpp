// The view's lamp tools that add lamps by the mouse are one undo step each,
// in the running editor: the manual-tracing stroke however it ends (the
// release, another window taking the mouse, the focus leaving the view,
// Esc, Undo while the button is held; a key that acts on nothing leaves it
// going), the Shift line, the counted lines of Shift and Tab with the right
// button, and Overlap points and the fast wiring over several ports whose
// memory runs out at a later port.
#include "UndoCommandFixture.h"

#include <functional>

#include "LayoutEditCommands.h"
#include "PannexEditResource.h"

namespace {

using pannextest::CDriveNext;
using pannextest::UndoWholeTest;
using undooracle::CUndoOracle;
using undooracle::LayoutState;
using undooracle::StateOf;

class MouseToolStepsTest : public UndoWholeTest {
public:
    using ListPanelTest::m_panel;
    using ListPanelTest::View;

    ~MouseToolStepsTest() override { ManualTracing = 0; }

    // Four ports of three lamps, a lamp wired by a click as the step before.
    void Start()
    {
        BuildGrid(20, 20, { 2, 2 }, { 3, 3, 3, 3 });
        m_oracle = std::make_unique<CUndoOracle>(Model());
        WireLamp(0, 9, 9);
        m_oracle->Record();
        ASSERT_EQ(Model().GetStepCount(), 1);
    }
    // Shift or Tab held over a cell in the wiring mode of port 2.
    void HoldOver(UINT key, int x, int y)
    {
        View().m_currentPort = 2;
        View().SetEditMode(1);
        View().OnMouseMove(0, At(x, y));
        View().OnKeyDown(key, 1, 0);
    }
    void Release(UINT key)
    {
        View().OnKeyUp(key, 1, 0);
        View().SetEditMode(0);
    }
    std::unique_ptr<CUndoOracle> m_oracle;
};

TEST_F(MouseToolStepsTest, AManualTracingStrokeIsOneStepHoweverItEnds)
{
    struct Ending {
        const char* name;
        std::function<void(MouseToolStepsTest&)> end;
    };
    const Ending endings[] = {
        { "the release", [](MouseToolStepsTest& t) { t.View().OnLButtonUp(0, At(4, 10)); } },
        { "another window takes the mouse",
            [](MouseToolStepsTest& t) {
                ::SetCapture(t.m_panel.GetSafeHwnd());
                ::ReleaseCapture();
            } },
        { "the focus leaves the view",
            [](MouseToolStepsTest& t) {
                t.View().SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(t.m_panel.GetSafeHwnd()), 0);
            } },
        { "Esc",
            [](MouseToolStepsTest& t) {
                t.View().OnKeyDown(VK_ESCAPE, 1, 0);
                t.View().OnKeyUp(VK_ESCAPE, 1, 0);
            } },
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        Start();
        ManualTracing = 1;
        View().m_currentPort = 2;
        View().SetEditMode(1);
        ASSERT_NE(View().GetSafeHwnd(), nullptr);
        View().OnMouseMove(0, At(1, 10));
        View().OnLButtonDown(MK_LBUTTON, At(1, 10));
        View().OnMouseMove(MK_LBUTTON, At(2, 10));
        View().OnMouseMove(MK_LBUTTON, At(3, 10));
        EXPECT_EQ(Model().GetPort(2).GetCount(), 6);
        ending.end(*this);
        EXPECT_EQ(Model().GetStepCount(), 2);
        // Nothing more goes into the ended stroke, nor a step of its own.
        View().OnMouseMove(MK_LBUTTON, At(5, 10));
        View().OnLButtonUp(0, At(5, 10));
        View().SetEditMode(0);
        ManualTracing = 0;
        EXPECT_EQ(Model().GetPort(2).GetCount(), 6);
        EXPECT_EQ(Model().GetStepCount(), 2);
        m_oracle->Record();
        EXPECT_EQ(Walk(*m_oracle), "");
        EXPECT_EQ(m_ui.PendingCount(), 0u);
    }
    // A key that acts on nothing leaves the stroke going: the cell after it
    // takes its lamp, and the release ends the stroke as one step.
    Start();
    ManualTracing = 1;
    View().m_currentPort = 2;
    View().SetEditMode(1);
    View().OnMouseMove(0, At(1, 10));
    View().OnLButtonDown(MK_LBUTTON, At(1, 10));
    View().OnMouseMove(MK_LBUTTON, At(2, 10));
    View().OnKeyDown('A', 1, 0);
    View().OnKeyUp('A', 1, 0);
    EXPECT_EQ(Model().GetStepCount(), 1);
    View().OnMouseMove(MK_LBUTTON, At(3, 10));
    View().OnLButtonUp(0, At(3, 10));
    View().SetEditMode(0);
    ManualTracing = 0;
    EXPECT_EQ(Model().GetPort(2).GetCount(), 6);
    EXPECT_EQ(Model().GetStepCount(), 2);
    m_oracle->Record();
    EXPECT_EQ(Walk(*m_oracle), "");
}

TEST_F(MouseToolStepsTest, UndoWhileAStrokeIsHeldTakesTheWholeStrokeBack)
{
    Start();
    const LayoutState before = StateOf(Model());
    ManualTracing = 1;
    View().m_currentPort = 2;
    View().SetEditMode(1);
    View().OnMouseMove(0, At(1, 10));
    View().OnLButtonDown(MK_LBUTTON, At(1, 10));
    View().OnMouseMove(MK_LBUTTON, At(2, 10));
    fwtest::SendCommand(View(), ID_EDIT_UNDO);
    EXPECT_TRUE(StateOf(Model()) == before);
    View().OnLButtonUp(0, At(2, 10));
    View().SetEditMode(0);
    EXPECT_TRUE(StateOf(Model()) == before);
    EXPECT_EQ(Model().m_currentStep, 1);
    EXPECT_EQ(Model().GetStepCount(), 2);
}

TEST_F(MouseToolStepsTest, TheLineToolsAreOneStepEach)
{
    struct Tool {
        const char* name;
        int added; // lamps the tool adds to port 2 (its last lamp at (2, 2))
        std::function<void(MouseToolStepsTest&)> run;
    };
    const Tool tools[] = {
        { "Shift + click: a line to the cell", 5,
            [](MouseToolStepsTest& t) {
                t.HoldOver(VK_SHIFT, 7, 2);
                t.View().OnLButtonDown(MK_LBUTTON | MK_SHIFT, At(7, 2));
                t.View().OnLButtonUp(MK_SHIFT, At(7, 2));
                t.Release(VK_SHIFT);
            } },
        { "Shift + right button: that many lamps of the line", 3,
            [](MouseToolStepsTest& t) {
                t.HoldOver(VK_SHIFT, 8, 2);
                CDriveNext drive([](CDialog& dlg) {
                    fwtest::SetItemText(dlg, IDC_UNIT_NUMBER, L"3");
                    fwtest::ClickButton(dlg, IDOK);
                });
                t.View().OnRButtonDown(MK_RBUTTON | MK_SHIFT, At(8, 2));
                t.View().OnRButtonUp(MK_SHIFT, At(8, 2));
                EXPECT_TRUE(drive.Driven());
                t.Release(VK_SHIFT);
            } },
        { "Tab + right button: lamps along the line", 4,
            [](MouseToolStepsTest& t) {
                t.HoldOver(VK_TAB, 8, 2);
                CDriveNext drive([](CDialog& dlg) {
                    fwtest::SetItemText(dlg, IDC_UNIT_NUMBER, L"4");
                    fwtest::ClickButton(dlg, IDOK);
                });
                t.View().OnRButtonDown(MK_RBUTTON, At(8, 2));
                t.View().OnRButtonUp(0, At(8, 2));
                EXPECT_TRUE(drive.Driven());
                t.Release(VK_TAB);
            } },
    };
    for (const Tool& tool : tools) {
        SCOPED_TRACE(tool.name);
        Start();
        tool.run(*this);
        EXPECT_EQ(m_ui.PendingCount(), 0u);
        EXPECT_EQ(Model().GetPort(2).GetCount(), 3 + tool.added);
        EXPECT_EQ(Model().GetStepCount(), 2);
        m_oracle->Record();
        EXPECT_EQ(Walk(*m_oracle), "");
    }
}

TEST_F(MouseToolStepsTest, OverlapPointsWhoseMemoryRunsOutAtALaterPortCopiesNothing)
{
    Start();
    // Ports 0 and 1 selected: the copies of port 1 cannot be had.
    auto selectTwoPorts = [this] {
        View().SetEditMode(0);
        View().OnMouseMove(0, At(3, 0));
        View().OnLButtonDown(MK_LBUTTON, At(3, 0));
        View().OnMouseMove(MK_LBUTTON, At(0, 1));
        View().OnLButtonUp(0, At(0, 1));
    };
    selectTwoPorts();
    const LayoutState before = StateOf(Model());
    SetEditMemoryFailureAfterForTests(1);
    m_ui.ExpectMessageBox(IDOK, GetLangText(L"LAYOUT", 1118));
    {
        CDriveNext drive([](CDialog& dlg) {
            fwtest::SetItemText(dlg, IDC_INPUT_VALUE, L"1");
            fwtest::ClickButton(dlg, IDOK);
        });
        fwtest::SendCommand(View(), ID_EDIT_OVERLAP_POINTS);
    }
    SetEditMemoryFailureAfterForTests(-1);
    EXPECT_EQ(m_ui.PendingCount(), 0u);
    EXPECT_TRUE(StateOf(Model()) == before);
    EXPECT_EQ(Model().GetStepCount(), 1);
    EXPECT_EQ(Walk(*m_oracle), "");
    // With the memory there the copies are one step.
    selectTwoPorts();
    {
        CDriveNext drive([](CDialog& dlg) {
            fwtest::SetItemText(dlg, IDC_INPUT_VALUE, L"1");
            fwtest::ClickButton(dlg, IDOK);
        });
        fwtest::SendCommand(View(), ID_EDIT_OVERLAP_POINTS);
    }
    EXPECT_EQ(Model().GetPort(0).GetCount(), 7);
    EXPECT_EQ(Model().GetPort(1).GetCount(), 6);
    EXPECT_EQ(Model().GetStepCount(), 2);
    m_oracle->Record();
    EXPECT_EQ(Walk(*m_oracle), "");
}

TEST_F(MouseToolStepsTest, FastWiringWhoseMemoryRunsOutAtALaterPortWiresNothing)
{
    BuildGrid(20, 20, { 4 }, { 1 });
    CUndoOracle oracle(Model());
    WireLamp(1, 5, 2);
    oracle.Record();
    const LayoutState before = StateOf(Model());
    // 20 x 4 cells at 48 lamps a port fill ports 1 and 2; port 2's lamps
    // cannot be had.
    SetEditMemoryFailureAfterForTests(1);
    m_ui.ExpectMessageBox(IDOK, GetLangText(L"LAYOUT", 1118));
    FastWiring(1, L"20", L"4", L"48", 0, 10);
    SetEditMemoryFailureAfterForTests(-1);
    EXPECT_EQ(m_ui.PendingCount(), 0u);
    EXPECT_TRUE(StateOf(Model()) == before);
    EXPECT_EQ(Model().GetStepCount(), 1);
    EXPECT_EQ(View().m_currentPort, 1);
    EXPECT_EQ(Walk(oracle), "");
    // With the memory there: one step over both ports.
    FastWiring(1, L"20", L"4", L"48", 0, 10);
    EXPECT_EQ(Model().GetPort(2).GetCount(), 33);
    oracle.Record();
    EXPECT_EQ(Model().GetStepCount(), 2);
    EXPECT_EQ(Walk(oracle), "");
}

} // namespace
