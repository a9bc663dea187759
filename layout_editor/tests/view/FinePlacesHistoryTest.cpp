// Undo and Redo give back every lamp's cell and normalised position exactly
// as each step left them, for a layout opened from a file whose lamps sit
// off their cells' centres: the edits that move lamps (a dragged lamp and
// the dragged selection through the live window, a turn and a straightened
// run of the selection), with the grid alignment on and off, walked by the undo oracle through the
// frame's Undo and Redo, twice; and an edit whose memory runs out leaves
// every place as it was.
#include "EditWindowFixture.h"

#include <functional>

#include "EditorSettings.h"
#include "LayoutEditCommands.h"
#include "LayoutLangText.h"
#include "LayoutSelection.h"
#include "PannexEditResource.h"
#include "PannexResource.h"
#include "UndoOracle.h"

using namespace pannextest;
using undooracle::CUndoOracle;
using undooracle::StateOf;

namespace {

struct FineLamp {
    int port;
    int x;
    int y;
    double normX;
    double normY;
};

// Lamps away from their cells' centres (the first as the user found it:
// cell (16, 5) of a 20 x 10 grid at 0.824561404, 0.552631579).
const FineLamp kFineLamps[] = {
    { 0, 2, 2, 2.31 / 20, 2.71 / 10 },
    { 0, 5, 7, 5.93 / 20, 7.05 / 10 },
    { 0, 10, 3, 10.2 / 20, 3.84 / 10 },
    { 0, 16, 5, 0.824561404, 0.552631579 },
    { 1, 8, 8, 8.77 / 20, 8.12 / 10 },
};

class FinePlacesHistoryTest : public PannexEditWindowTest {
public:
    // What the table's edits use.
    using PannexEditWindowTest::m_view;
    using PannexEditWindowTest::Model;
    using PannexEditWindowTest::Send;

protected:
    void FillLayout(CLayoutData& model) override
    {
        for (const FineLamp& f : kFineLamps) {
            CLPoint lamp(f.x, f.y);
            lamp.m_normX = f.normX;
            lamp.m_normY = f.normY;
            model.GetPort(f.port).InsertPoints(&lamp, 1);
        }
        model.RebuildUsedPorts();
    }
    void TearDown() override
    {
        SetEditMemoryFailureForTests(false);
        PannexEditWindowTest::TearDown();
    }

public:
    // Press on one cell, move to the other and release there.
    void Drag(CPoint from, CPoint to)
    {
        Send(WM_MOUSEMOVE, from.x, from.y);
        Send(WM_LBUTTONDOWN, from.x, from.y, MK_LBUTTON);
        Send(WM_MOUSEMOVE, to.x, to.y, MK_LBUTTON);
        Send(WM_LBUTTONUP, to.x, to.y);
    }
    void Command(UINT id) { fwtest::SendCommand(*m_session->Frame(), id); }
    CPoint CellOf(int port, int index) const
    {
        const CLPoint& lamp = m_session->Doc()->GetLayout().GetPort(port).GetPoint(index);
        return CPoint(lamp.x, lamp.y);
    }
    // The first two lamps of port 0 chosen (with whatever else lies in
    // the rectangle of their cells).
    void SelectFirstTwo()
    {
        const CPoint a = CellOf(0, 0);
        const CPoint b = CellOf(0, 1);
        CLayoutData& model = Model();
        model.ClearSelection();
        SelectPointsInRect(
            CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1), model);
        ASSERT_FALSE(model.m_selectedPorts.empty());
    }
    std::string Walk(const CUndoOracle& oracle)
    {
        return oracle.Walk([this] { Command(ID_EDIT_UNDO); }, [this] { Command(ID_EDIT_REDO); });
    }
};

struct Edit {
    const char* name;
    std::function<void(FinePlacesHistoryTest&)> run;
};

TEST_F(FinePlacesHistoryTest, UndoAndRedoGiveBackEveryPlaceOfTheFile)
{
    fwtest::CScriptedUiHost host;
    CLayoutData& model = Model();
    // The file's places came in as they were written.
    ASSERT_EQ(model.GetPort(0).GetCount(), 4);
    EXPECT_NEAR(model.GetPort(0).GetPoint(3).m_normX, 0.824561404, 1e-6);
    EXPECT_NEAR(model.GetPort(0).GetPoint(3).m_normY, 0.552631579, 1e-6);

    const Edit edits[] = {
        { "a dragged lamp", [](FinePlacesHistoryTest& t) { t.Drag(t.CellOf(0, 3), CPoint(17, 6)); } },
        { "the dragged selection",
            [](FinePlacesHistoryTest& t) {
                t.SelectFirstTwo();
                const CPoint from = t.CellOf(0, 1);
                t.Drag(from, CPoint(from.x + 1, from.y - 1));
            } },
        { "a turn of the selection",
            [](FinePlacesHistoryTest& t) {
                t.SelectFirstTwo();
                CLPoint centre(5, 5);
                centre.m_normX = 5.5 / 20;
                centre.m_normY = 5.5 / 10;
                EXPECT_TRUE(t.Model().RotateSelection(nullptr, 90.0, centre));
                t.m_view->Redraw();
            } },
        { "a straightened run",
            [](FinePlacesHistoryTest& t) {
                t.SelectFirstTwo();
                EXPECT_TRUE(t.Model().StraightenPointRange(0, t.CellOf(0, 0), t.CellOf(0, 2)));
                t.m_view->Redraw();
            } },
        { "the selection dragged back",
            [](FinePlacesHistoryTest& t) {
                t.SelectFirstTwo();
                const CPoint from = t.CellOf(0, 1);
                t.Drag(from, CPoint(from.x - 1, from.y));
            } },
    };
    for (const int align : { 1, 0 }) {
        SCOPED_TRACE(align);
        AlignToGrid = align;
        model.ClearSelection();
        CUndoOracle oracle(model);
        for (const Edit& edit : edits) {
            const undooracle::LayoutState before = StateOf(model);
            const int steps = model.m_currentStep;
            edit.run(*this);
            EXPECT_EQ(host.PendingCount(), 0u) << edit.name;
            EXPECT_EQ(model.m_currentStep, steps + 1) << edit.name << ": not one step";
            EXPECT_FALSE(StateOf(model) == before) << edit.name << " moved nothing";
            oracle.Record();
        }
        // Undo to the file and Redo to the last edit, twice: the places do
        // not drift to the cells' centres, nor alternate.
        EXPECT_EQ(Walk(oracle), "");
        EXPECT_EQ(Walk(oracle), "");
        // Back at the file's layout for the next round.
        while (model.m_currentStep > 0)
            Command(ID_EDIT_UNDO);
        EXPECT_TRUE(StateOf(model) == oracle.At(0));
        EXPECT_NEAR(model.GetPort(0).GetPoint(3).m_normX, 0.824561404, 1e-6);
        EXPECT_NEAR(model.GetPort(0).GetPoint(3).m_normY, 0.552631579, 1e-6);
    }
}

// A move whose undo step cannot be had leaves every lamp where it was, to
// the last bit, and the history as it was.
TEST_F(FinePlacesHistoryTest, AMoveWithoutMemoryKeepsEveryPlace)
{
    fwtest::CScriptedUiHost host;
    CLayoutData& model = Model();
    for (const int align : { 1, 0 }) {
        SCOPED_TRACE(align);
        AlignToGrid = align;
        SelectFirstTwo();
        CUndoOracle oracle(model);
        const undooracle::LayoutState before = StateOf(model);
        const int steps = model.GetStepCount();
        const int current = model.m_currentStep;
        SetEditMemoryFailureForTests(true);
        host.ExpectMessageBox(IDOK, GetLangText(L"LAYOUT", 1121));
        const CPoint from = CellOf(0, 1);
        Drag(from, CPoint(from.x + 2, from.y));
        SetEditMemoryFailureForTests(false);
        EXPECT_EQ(host.PendingCount(), 0u);
        EXPECT_TRUE(StateOf(model) == before);
        EXPECT_EQ(model.GetStepCount(), steps);
        EXPECT_EQ(model.m_currentStep, current);
        // With the memory there the same move is one step, undone exactly.
        Drag(from, CPoint(from.x + 2, from.y));
        EXPECT_EQ(model.m_currentStep, current + 1);
        oracle.Record();
        EXPECT_EQ(Walk(oracle), "");
        Command(ID_EDIT_UNDO);
        EXPECT_TRUE(StateOf(model) == before);
    }
}

} // namespace
