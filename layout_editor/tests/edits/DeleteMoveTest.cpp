// Deleting, moving, rotating and straightening lamps, with Undo.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "EditTestUtil.h"
#include "LayoutEditCommands.h"
#include "LayoutSelection.h"

namespace {

TEST_F(EditTest, DeletingASharedCellTakesTheLowestPortsLamp)
{
    // Ports 6 and 3 both hold (4, 4), and the rectangle (4,4)-(5,5) covers only that cell. The
    // lamp taken is port 3's, the lower port number, even though port 6 was filled first. Undo
    // puts it back at index 2, its old place.
    Put(m_layout, 6, { { 1, 1 }, { 4, 4 } });
    Put(m_layout, 3, { { 0, 0 }, { 2, 2 }, { 4, 4 }, { 3, 3 } });
    EXPECT_EQ(1, m_layout.DeletePointsInRect(4, 4, 5, 5));
    EXPECT_EQ((CellList { { 0, 0 }, { 2, 2 }, { 3, 3 } }), Cells(m_layout.GetPort(3)));
    EXPECT_EQ((CellList { { 1, 1 }, { 4, 4 } }), Cells(m_layout.GetPort(6)));
    ASSERT_TRUE(m_layout.UndoStep());
    EXPECT_EQ((CellList { { 0, 0 }, { 2, 2 }, { 4, 4 }, { 3, 3 } }), Cells(m_layout.GetPort(3)));

    // Nothing in the rectangle: no step, a layout as saved stays so, and
    // the undone delete can still be redone.
    m_layout.SetModified(false);
    EXPECT_EQ(0, m_layout.DeletePointsInRect(20, 10, 25, 12));
    EXPECT_FALSE(m_layout.IsModified());
    EXPECT_EQ(1, m_layout.GetStepCount());
    EXPECT_EQ(0, m_layout.m_currentStep);
    ASSERT_TRUE(m_layout.RedoStep());
    EXPECT_EQ((CellList { { 0, 0 }, { 2, 2 }, { 3, 3 } }), Cells(m_layout.GetPort(3)));
}

TEST_F(EditTest, DeletingEveryLampInUseIsOneStepLikeAnyOtherDelete)
{
    Put(m_layout, 0, { { 0, 0 }, { 1, 0 } });
    Put(m_layout, 1, { { 5, 5 } });
    const std::vector<CLPoint> port0 = Snapshot(m_layout.GetPort(0));
    const std::vector<CLPoint> port1 = Snapshot(m_layout.GetPort(1));
    ASSERT_EQ(1, m_layout.ClearPortPoints(1)); // a step that the delete then drops from the redo tail
    ASSERT_TRUE(m_layout.UndoStep());
    // The rectangle covers the whole 32 x 16 grid, so all three lamps in both ports are selected.
    SelectPointsInRect(CRect(0, 0, 32, 16), m_layout);
    EXPECT_EQ(3, m_layout.DeleteSelection());
    EXPECT_EQ(0, m_layout.GetPort(0).GetCount());
    EXPECT_EQ(0, m_layout.GetPort(1).GetCount());
    // The delete cut the undone clear from the redo tail, leaving a single step, and it emptied
    // the selection.
    EXPECT_FALSE(m_layout.RedoStep());
    EXPECT_EQ(1, m_layout.GetStepCount());
    EXPECT_TRUE(m_layout.m_selectedPorts.empty());
    // Undo and Redo of that one step restore and then empty both ports together.
    ASSERT_TRUE(m_layout.UndoStep());
    EXPECT_TRUE(SamePoints(m_layout.GetPort(0), port0));
    EXPECT_TRUE(SamePoints(m_layout.GetPort(1), port1));
    ASSERT_TRUE(m_layout.RedoStep());
    EXPECT_EQ(0, m_layout.GetPort(0).GetCount());
    EXPECT_EQ(0, m_layout.GetPort(1).GetCount());
}

TEST_F(EditTest, ADeleteWhoseStepCannotBeKeptChangesNothing)
{
    Put(m_layout, 0, { { 0, 0 }, { 1, 0 } });
    Put(m_layout, 1, { { 5, 5 } });
    const std::vector<CLPoint> port0 = Snapshot(m_layout.GetPort(0));
    ASSERT_EQ(1, m_layout.ClearPortPoints(1));
    ASSERT_TRUE(m_layout.UndoStep());
    m_layout.SetModified(false);
    SelectPointsInRect(CRect(0, 0, 32, 16), m_layout);
    // The forced memory failure makes DeleteSelection refuse. It is switched off before the
    // checks, so the later RedoStep runs normally.
    SetEditMemoryFailureForTests(true);
    EXPECT_EQ(kDeleteRefusedNoMemory, m_layout.DeleteSelection());
    SetEditMemoryFailureForTests(false);
    // After the refusal, port 0 keeps its lamps and port 1 keeps the lamp restored by the undone
    // clear. The modified flag stays false and the selection remains.
    EXPECT_TRUE(SamePoints(m_layout.GetPort(0), port0));
    EXPECT_EQ(1, m_layout.GetPort(1).GetCount());
    EXPECT_FALSE(m_layout.IsModified());
    EXPECT_FALSE(m_layout.m_selectedPorts.empty());
    // The undone step is still there to redo.
    EXPECT_TRUE(m_layout.RedoStep());
    EXPECT_EQ(0, m_layout.GetPort(1).GetCount());
}

TEST_F(EditTest, ARectangleDeleteWhoseStepCannotBeKeptChangesNothing)
{
    Put(m_layout, 0, { { 0, 0 }, { 1, 0 } });
    Put(m_layout, 1, { { 5, 5 } });
    Put(m_layout, 2, { { 6, 6 }, { 7, 6 } });
    const std::vector<CLPoint> port0 = Snapshot(m_layout.GetPort(0));
    const std::vector<CLPoint> port2 = Snapshot(m_layout.GetPort(2));
    ASSERT_EQ(1, m_layout.ClearPortPoints(1));
    m_layout.SetModified(false);
    // The memory runs out at each port in turn: the first port's lamps must
    // not be gone when the second's step cannot be had.
    for (int checks : { 0, 1 }) {
        SCOPED_TRACE(checks);
        // A value of 0 fails the first step allocation and 1 fails the second. -1 turns the
        // failure off again.
        SetEditMemoryFailureAfterForTests(checks);
        EXPECT_EQ(kDeleteRefusedNoMemory, m_layout.DeletePointsInRect(0, 0, 32, 16));
        SetEditMemoryFailureAfterForTests(-1);
        EXPECT_TRUE(SamePoints(m_layout.GetPort(0), port0));
        // Port 1 stays empty from the earlier clear, and the step count stays at 1. So the refused
        // delete neither took lamps nor dropped the earlier step.
        EXPECT_EQ(0, m_layout.GetPort(1).GetCount());
        EXPECT_TRUE(SamePoints(m_layout.GetPort(2), port2));
        EXPECT_FALSE(m_layout.IsModified());
        EXPECT_EQ(1, m_layout.GetStepCount());
    }
    // The earlier step is still there to undo.
    EXPECT_TRUE(m_layout.UndoStep());
    EXPECT_EQ(1, m_layout.GetPort(1).GetCount());
}

TEST_F(EditTest, RectangleDeleteTakesOnlyCellsThatListedPortsHold)
{
    // Port 0 holds lamps but is not on the used list: it loses a lamp only
    // on a cell that a listed port holds, and being the lower number it
    // loses it instead of that port.
    for (const CLPoint& lamp : { Lamp(1, 1), Lamp(5, 5) })
        m_layout.GetPort(0).InsertPoints(&lamp, 1);
    Put(m_layout, 1, { { 1, 1 }, { 2, 1 } });
    const std::vector<CLPoint> port0 = Snapshot(m_layout.GetPort(0));
    const std::vector<CLPoint> port1 = Snapshot(m_layout.GetPort(1));
    // Two lamps go: port 1's (2, 1), and port 0's lamp on the shared cell (1, 1). Port 0's (5, 5)
    // stays because no listed port holds that cell.
    EXPECT_EQ(2, m_layout.DeletePointsInRect(0, 0, 32, 16));
    EXPECT_EQ((CellList { { 5, 5 } }), Cells(m_layout.GetPort(0)));
    EXPECT_EQ((CellList { { 1, 1 } }), Cells(m_layout.GetPort(1)));
    ASSERT_TRUE(m_layout.UndoStep());
    EXPECT_TRUE(SamePoints(m_layout.GetPort(0), port0));
    EXPECT_TRUE(SamePoints(m_layout.GetPort(1), port1));
}

TEST_F(EditTest, DeletingAllButOneLampRecordsOneCommandPerPort)
{
    Put(m_layout, 0, { { 0, 0 }, { 1, 0 }, { 2, 0 } });
    Put(m_layout, 1, { { 5, 5 }, { 6, 5 } });
    SelectPointsInRect(CRect(0, 0, 32, 16), m_layout);
    // Selecting an already selected lamp takes it out of the selection, as the count of 4 shows.
    SelectPointAt(m_layout, CPoint(1, 0)); // deselect one
    EXPECT_EQ(4, m_layout.DeleteSelection());
    EXPECT_EQ((CellList { { 1, 0 } }), Cells(m_layout.GetPort(0)));
    EXPECT_EQ(0, m_layout.GetPort(1).GetCount());
    ASSERT_EQ(1, m_layout.GetStepCount());
    // The one delete step holds a CDelCommand for each port it touched, two here.
    ASSERT_EQ(2, m_layout.GetCommandCount());
    auto* first = dynamic_cast<CDelCommand*>(m_layout.m_commands[0]);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(0, first->GetPort()); // the port of the last hit first
    ASSERT_TRUE(m_layout.UndoStep());
    EXPECT_EQ((CellList { { 0, 0 }, { 1, 0 }, { 2, 0 } }), Cells(m_layout.GetPort(0)));
    EXPECT_EQ((CellList { { 5, 5 }, { 6, 5 } }), Cells(m_layout.GetPort(1)));
}

TEST_F(EditTest, DeletingASelectedLampOnASharedCellKeepsTheOtherPortsLamp)
{
    Put(m_layout, 2, { { 4, 4 }, { 0, 0 } });
    Put(m_layout, 5, { { 9, 9 }, { 4, 4 } });
    // Select only port 5's lamp on (4, 4), then hit port 2 so that it is active.
    m_layout.m_selectedPorts.push_back(5);
    m_layout.m_selectionBits.push_back({ false, true });
    int port = 0, index = 0;
    m_layout.FindPointAt(CPoint(0, 0), port, index);
    ASSERT_EQ(3, port);
    // Only port 5's selected lamp goes. Port 2's lamp on the same cell stays, unlike in the
    // rectangle delete, which takes the lower port's lamp.
    EXPECT_EQ(1, m_layout.DeleteSelection());
    EXPECT_EQ((CellList { { 4, 4 }, { 0, 0 } }), Cells(m_layout.GetPort(2)));
    EXPECT_EQ((CellList { { 9, 9 } }), Cells(m_layout.GetPort(5)));
    ASSERT_TRUE(m_layout.UndoStep());
    EXPECT_EQ((CellList { { 9, 9 }, { 4, 4 } }), Cells(m_layout.GetPort(5)));
}

TEST_F(EditTest, ClearPortAndMovePoint)
{
    // Clearing an empty port returns 0. The step count checked below shows it recorded nothing.
    EXPECT_EQ(0, m_layout.ClearPortPoints(0));
    Put(m_layout, 0, { { 0, 0 }, { 1, 0 }, { 2, 0 } });
    // MovePoint refuses a move onto the lamp's own cell, index 3 of a three-lamp port, and port 9.
    // None of these records a step.
    EXPECT_FALSE(m_layout.MovePoint(0, 1, Lamp(1, 0)));
    EXPECT_FALSE(m_layout.MovePoint(0, 3, Lamp(8, 8)));
    EXPECT_FALSE(m_layout.MovePoint(9, 0, Lamp(8, 8)));
    EXPECT_EQ(0, m_layout.GetStepCount());
    // The move and the clear are two separate steps, undone in reverse order.
    EXPECT_TRUE(m_layout.MovePoint(0, 1, Lamp(8, 8)));
    EXPECT_EQ((CellList { { 0, 0 }, { 8, 8 }, { 2, 0 } }), Cells(m_layout.GetPort(0)));
    EXPECT_EQ(3, m_layout.ClearPortPoints(0));
    EXPECT_EQ(0, m_layout.GetPort(0).GetCount());
    ASSERT_TRUE(m_layout.UndoStep());
    EXPECT_EQ((CellList { { 0, 0 }, { 8, 8 }, { 2, 0 } }), Cells(m_layout.GetPort(0)));
    ASSERT_TRUE(m_layout.UndoStep());
    EXPECT_EQ((CellList { { 0, 0 }, { 1, 0 }, { 2, 0 } }), Cells(m_layout.GetPort(0)));
    ASSERT_TRUE(m_layout.RedoStep());
    EXPECT_EQ((CellList { { 0, 0 }, { 8, 8 }, { 2, 0 } }), Cells(m_layout.GetPort(0)));
}

TEST_F(EditTest, MoveSelectionOverTwoPortsAndUndo)
{
    // Runs once with AlignToGrid on and once with it off. ResetPorts at the top of each run starts
    // both runs from the same lamps.
    for (int align = 1; align >= 0; --align) {
        AlignToGrid = align;
        m_layout.ResetPorts(8, 256, CString(L"RGB"), 0);
        Put(m_layout, 1, { { 5, 5 }, { 6, 5 }, { 20, 1 } });
        Put(m_layout, 4, { { 5, 6 } });
        // The rectangle (5,5)-(7,7) takes (5,5) and (6,5) from port 1 and (5,6) from port 4, but
        // not (20,1).
        SelectPointsInRect(CRect(5, 5, 7, 7), m_layout);
        // A move from a cell onto itself is refused.
        EXPECT_FALSE(m_layout.MoveSelectedPoints(Lamp(5, 5), Lamp(5, 5)));
        // The delta (+2, -1) moves (6, 5) to (8, 4), whose m_normX is the cell centre 8.5/32. One
        // command is recorded per port, two in all.
        EXPECT_TRUE(m_layout.MoveSelectedPoints(Lamp(5, 5), Lamp(7, 4)));
        EXPECT_EQ((CellList { { 7, 4 }, { 8, 4 }, { 20, 1 } }), Cells(m_layout.GetPort(1)));
        EXPECT_EQ((CellList { { 7, 5 } }), Cells(m_layout.GetPort(4)));
        EXPECT_DOUBLE_EQ(8.5 / 32, m_layout.GetPort(1).GetPoint(1).m_normX);
        EXPECT_EQ(2, m_layout.GetCommandCount());
        ASSERT_TRUE(m_layout.UndoStep());
        EXPECT_EQ((CellList { { 5, 5 }, { 6, 5 }, { 20, 1 } }), Cells(m_layout.GetPort(1)));
        EXPECT_EQ((CellList { { 5, 6 } }), Cells(m_layout.GetPort(4)));
        ASSERT_TRUE(m_layout.RedoStep());
        EXPECT_EQ((CellList { { 7, 5 } }), Cells(m_layout.GetPort(4)));
    }
    m_layout.ClearSelection();
    EXPECT_FALSE(m_layout.MoveSelectedPoints(Lamp(5, 5), Lamp(7, 4)));
}

TEST_F(EditTest, RotationOnTheGridAt315Degrees)
{
    const CLPoint centre = Lamp(10, 6);
    Put(m_layout, 0, { { 12, 6 }, { 10, 8 } });
    SelectPort(m_layout, 0);
    // The offsets (2, 0) and (0, 2) from the centre become (2, 2) and (-2, 2). For these lamps the
    // larger of |dx| and |dy| stays 2, rather than the straight-line distance.
    ASSERT_TRUE(m_layout.RotateSelection(nullptr, 315, centre));
    EXPECT_EQ((CellList { { 12, 8 }, { 8, 8 } }), Cells(m_layout.GetPort(0)));
    EXPECT_DOUBLE_EQ(8.5 / 32, m_layout.GetPort(0).GetPoint(1).m_normX);
    ASSERT_TRUE(m_layout.UndoStep());
    EXPECT_EQ((CellList { { 12, 6 }, { 10, 8 } }), Cells(m_layout.GetPort(0)));
}

TEST_F(EditTest, FreeRotationBy90TurnsARowIntoAColumn)
{
    for (int align = 1; align >= 0; --align) {
        AlignToGrid = align;
        m_layout.ResetPorts(8, 256, CString(L"RGB"), 0);
        Put(m_layout, 0, { { 8, 6 }, { 9, 6 }, { 10, 6 }, { 11, 6 }, { 12, 6 } });
        SelectPort(m_layout, 0);
        // At 90 degrees an offset (dx, dy) becomes (dy, -dx). (8, 6), 2 left of the centre, goes
        // to (10, 8), 2 below it.
        const CellList column { { 10, 8 }, { 10, 7 }, { 10, 6 }, { 10, 5 }, { 10, 4 } };
        std::vector<CLPoint> preview;
        // With a preview buffer, the rotated cells go only into the buffer, leaving the port and
        // the step count unchanged.
        ASSERT_TRUE(m_layout.RotateSelection(&preview, 90, Lamp(10, 6)));
        EXPECT_EQ(column, Cells(preview)) << "align " << align;
        EXPECT_EQ(8, m_layout.GetPort(0).GetPoint(0).x);
        EXPECT_EQ(0, m_layout.GetStepCount());

        ASSERT_TRUE(m_layout.RotateSelection(nullptr, 90, Lamp(10, 6)));
        EXPECT_EQ(column, Cells(m_layout.GetPort(0))) << "align " << align;
        // This is a near comparison because free rotation goes through floating point. 10.5/32 is
        // the centre of column 10.
        EXPECT_NEAR(10.5 / 32, m_layout.GetPort(0).GetPoint(0).m_normX, 1e-9);
        ASSERT_TRUE(m_layout.UndoStep());
        EXPECT_EQ((CellList { { 8, 6 }, { 9, 6 }, { 10, 6 }, { 11, 6 }, { 12, 6 } }), Cells(m_layout.GetPort(0)));
    }
    m_layout.ClearSelection();
    // With no selection there is nothing to rotate, so the call returns false.
    EXPECT_FALSE(m_layout.RotateSelection(nullptr, 90, Lamp(10, 6)));
}

TEST_F(EditTest, MovesAndTurnsThatWouldTakeALampOffTheGridAreRefusedWhole)
{
    // A row of three lamps at the grid's bottom-right corner (32 x 16).
    struct Case {
        const char* name;
        std::function<bool(CLayoutData&)> edit;
    };
    // Each edit would put at least one lamp off the 32 x 16 grid. For example, turning 270 degrees
    // about (29, 15) sends the offsets (1, 0) and (2, 0) to (0, 1) and (0, 2), which are rows 16
    // and 17. The checks then require every lamp unmoved and no step recorded.
    const Case cases[] = {
        { "the selection moved one row down",
            [](CLayoutData& l) { return l.MoveSelectedPoints(Lamp(29, 15), Lamp(29, 16)); } },
        { "the selection moved left past column 0",
            [](CLayoutData& l) { return l.MoveSelectedPoints(Lamp(29, 15), Lamp(-1, 15)); } },
        { "the selection moved far beyond the grid",
            [](CLayoutData& l) { return l.MoveSelectedPoints(Lamp(29, 15), Lamp(INT_MAX, INT_MAX)); } },
        { "one lamp moved below the grid", [](CLayoutData& l) { return l.MovePoint(0, 1, Lamp(30, 16)); } },
        { "the row turned a quarter down about its first lamp",
            [](CLayoutData& l) { return l.RotateSelection(nullptr, 270, Lamp(29, 15)); } },
    };
    for (int align = 1; align >= 0; --align) {
        AlignToGrid = align;
        for (const Case& c : cases) {
            m_layout.ResetPorts(8, 256, CString(L"RGB"), 0);
            Put(m_layout, 0, { { 29, 15 }, { 30, 15 }, { 31, 15 } });
            SelectPort(m_layout, 0);
            const std::vector<CLPoint> before = Snapshot(m_layout.GetPort(0));
            EXPECT_FALSE(c.edit(m_layout)) << c.name << " align " << align;
            EXPECT_TRUE(SamePoints(m_layout.GetPort(0), before)) << c.name << " align " << align;
            EXPECT_EQ(m_layout.GetStepCount(), 0) << c.name << " align " << align;
        }
    }
    // Within the grid the same edits are taken.
    m_layout.ResetPorts(8, 256, CString(L"RGB"), 0);
    // On row 14 the row has room to go one row down. The later move and turn keep each lamp on the
    // grid as well.
    Put(m_layout, 0, { { 29, 14 }, { 30, 14 }, { 31, 14 } });
    SelectPort(m_layout, 0);
    EXPECT_TRUE(m_layout.MoveSelectedPoints(Lamp(29, 14), Lamp(29, 15)));
    EXPECT_TRUE(m_layout.MovePoint(0, 1, Lamp(30, 0)));
    EXPECT_TRUE(m_layout.RotateSelection(nullptr, 90, Lamp(29, 15)));
}

class Straighten : public EditTest, public ::testing::WithParamInterface<bool> { };

TEST_P(Straighten, SpreadsTheRunEvenlyWhicheverLampIsClickedFirst)
{
    // Cells (0, 0) and (8, 4) are indices 2 and 6. The three lamps between them are respaced at j
    // quarters of (8, 4): (2, 1), (4, 2) and (6, 3). Lamps outside that range keep their cells.
    Put(m_layout, 0, { { 0, 9 }, { 1, 9 }, { 0, 0 }, { 5, 3 }, { 1, 6 }, { 7, 0 }, { 8, 4 }, { 9, 9 } });
    const CPoint a(0, 0);
    const CPoint b(8, 4);
    // The parameter picks which end is given first, and both orders must give the same result.
    ASSERT_TRUE(GetParam() ? m_layout.StraightenPointRange(0, a, b) : m_layout.StraightenPointRange(0, b, a));
    EXPECT_EQ((CellList { { 0, 9 }, { 1, 9 }, { 0, 0 }, { 2, 1 }, { 4, 2 }, { 6, 3 }, { 8, 4 }, { 9, 9 } }),
        Cells(m_layout.GetPort(0)));
    EXPECT_EQ(1, m_layout.GetStepCount());
    ASSERT_TRUE(m_layout.UndoStep());
    EXPECT_EQ((CellList { { 0, 9 }, { 1, 9 }, { 0, 0 }, { 5, 3 }, { 1, 6 }, { 7, 0 }, { 8, 4 }, { 9, 9 } }),
        Cells(m_layout.GetPort(0)));
}

INSTANTIATE_TEST_SUITE_P(BothOrders, Straighten, ::testing::Bool());

TEST_F(EditTest, StraightenRefusals)
{
    // Straightening is refused for two lamps with none between them, a cell (9, 9) the port does
    // not hold, the same cell as both ends, and port 8. None of these records a step.
    Put(m_layout, 0, { { 0, 0 }, { 5, 5 } });
    EXPECT_FALSE(m_layout.StraightenPointRange(0, CPoint(0, 0), CPoint(5, 5)));
    Put(m_layout, 0, { { 6, 6 } });
    EXPECT_FALSE(m_layout.StraightenPointRange(0, CPoint(0, 0), CPoint(9, 9)));
    EXPECT_FALSE(m_layout.StraightenPointRange(0, CPoint(0, 0), CPoint(0, 0)));
    EXPECT_FALSE(m_layout.StraightenPointRange(8, CPoint(0, 0), CPoint(5, 5)));
    EXPECT_EQ(0, m_layout.GetStepCount());
}

} // namespace
