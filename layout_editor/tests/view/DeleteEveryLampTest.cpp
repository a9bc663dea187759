// Deleting every lamp of a layout (a rubber band over everything, then the
// Delete key) is one undo step like any other delete: Undo gives every lamp
// back on its cell, in its port and order, and Redo deletes them again, on a
// small layout and on one of the most ports a layout has. A delete whose
// undo step cannot be kept says so in the user's language and deletes
// nothing. Through the view's own mouse, key and edit handlers.
#include "EditFixture.h"

#include <tuple>
#include <utility>

#include "LayoutEditCommands.h"
#include "LayoutLangText.h"
#include "fw_testing.h"

using edittest::EditFixture;

namespace {

// Every lamp of every port: cell and normalised position, in chain order.
using Lamps = std::vector<std::vector<std::tuple<LONG, LONG, double, double>>>;

struct DeleteEveryLamp : EditFixture {
    fwtest::CScriptedUiHost ui;

    ~DeleteEveryLamp() override
    {
        SetEditMemoryFailureForTests(false);
        SetEditMemoryFailureAfterForTests(-1);
    }

    // Fills the first `ports` ports with `perPort` lamps each, row by row
    // over a grid one column wider than the lamps need (the last column
    // stays free for the rubber band's press), with no undo step.
    void Fill(int ports, int perPort, int columns)
    {
        const int rows = (ports * perPort + columns - 1) / columns;
        Setup(columns + 1, rows, ports, perPort + 4);
        int cell = 0;
        for (int p = 0; p < ports; ++p) {
            std::vector<CLPoint> lamps;
            for (int i = 0; i < perPort; ++i, ++cell) {
                // Every other port runs right to left: order matters.
                const int column = (p % 2 == 0) ? cell % columns : columns - 1 - cell % columns;
                CLPoint lamp(column, cell / columns);
                lamp.m_normX = (lamp.x + 0.25) / model.m_width;
                lamp.m_normY = (lamp.y + 0.75) / model.m_height;
                lamps.push_back(lamp);
            }
            model.GetPort(p).InsertPoints(lamps.data(), perPort);
            model.GetPort(p).UpdateBounds();
        }
        model.RebuildUsedPorts();
        model.SetModified(false);
    }

    Lamps Snapshot() const
    {
        Lamps lamps(static_cast<size_t>(model.GetPortCount()));
        for (int p = 0; p < model.GetPortCount(); ++p)
            for (int i = 0; i < model.GetPort(p).GetCount(); ++i) {
                const CLPoint& lamp = model.GetPort(p).GetPoint(i);
                lamps[static_cast<size_t>(p)].emplace_back(lamp.x, lamp.y, lamp.m_normX, lamp.m_normY);
            }
        return lamps;
    }
    static std::vector<std::pair<LONG, LONG>> CellsOf(const Lamps& lamps)
    {
        std::vector<std::pair<LONG, LONG>> cells;
        for (const auto& port : lamps)
            for (const auto& lamp : port)
                cells.emplace_back(std::get<0>(lamp), std::get<1>(lamp));
        return cells;
    }
    bool Empty() const
    {
        for (int p = 0; p < model.GetPortCount(); ++p)
            if (model.GetPort(p).GetCount() != 0)
                return false;
        return true;
    }

    // A rubber band from the free bottom-right cell over every cell, then
    // the Delete key.
    void BandOverEverythingAndDelete()
    {
        view.SetEditMode(0);
        Drag(model.m_width - 1, model.m_height - 1, 0, 0);
        KeyUp(VK_DELETE);
    }
};

TEST_F(DeleteEveryLamp, IsOneStepThatUndoGivesBackAndRedoDeletesAgain)
{
    const struct {
        const char* name;
        int ports;
        int perPort;
        int columns;
    } cases[] = {
        { "a small layout", 3, 5, 6 },
        // One command a port: the step of the most ports a layout has fills
        // the whole history.
        { "the most ports a layout has", kMaxLayoutPorts, 48, 640 },
    };
    for (const auto& c : cases) {
        Fill(c.ports, c.perPort, c.columns);
        const Lamps before = Snapshot();
        BandOverEverythingAndDelete();
        EXPECT_TRUE(Empty()) << c.name;
        EXPECT_TRUE(model.IsModified()) << c.name;
        EXPECT_EQ(model.GetStepCount(), 1) << c.name;
        EXPECT_EQ(model.m_currentStep, 1) << c.name;
        EXPECT_EQ(model.GetCommandCount(), c.ports) << c.name;
        for (int round = 0; round < 2; ++round) {
            view.OnEditUndo();
            EXPECT_TRUE(Snapshot() == before) << c.name << " round " << round;
            EXPECT_EQ(model.m_currentStep, 0) << c.name;
            EXPECT_EQ(model.GetUsedCount(), c.ports) << c.name;
            view.OnEditRedo();
            EXPECT_TRUE(Empty()) << c.name << " round " << round;
            EXPECT_EQ(model.m_currentStep, 1) << c.name;
        }
        // The lamps given back are the layout's own again: they move, and
        // the move is undone onto them.
        view.OnEditUndo();
        const std::vector<std::pair<LONG, LONG>> cellsBefore = CellsOf(before);
        SelectPort(model, 0);
        ASSERT_TRUE(model.MoveSelectedPoints(CLPoint(0, 0), CLPoint(0, 1))) << c.name;
        EXPECT_NE(CellsOf(Snapshot()), cellsBefore) << c.name;
        view.OnEditUndo();
        EXPECT_EQ(CellsOf(Snapshot()), cellsBefore) << c.name;
    }
}

TEST_F(DeleteEveryLamp, ThatCannotKeepItsUndoStepSaysSoInEveryLanguageAndDeletesNothing)
{
    const int language = GetLangTextLanguage();
    for (int id = 1; id <= 4; ++id) {
        SetLangTextLanguage(id);
        Fill(3, 5, 6);
        // An undone step: the refused delete keeps it for Redo.
        view.SetEditMode(1);
        view.m_currentPort = 2;
        Click(6, 0);
        view.OnEditUndo();
        view.SetEditMode(0);
        model.SetModified(false);
        const Lamps before = Snapshot();
        SetEditMemoryFailureForTests(true);
        const CString text = GetLangText(L"LAYOUT", 1110);
        ASSERT_FALSE(text.IsEmpty()) << id;
        ui.ExpectMessageBox(IDOK, text);
        BandOverEverythingAndDelete();
        EXPECT_EQ(ui.PendingCount(), 0u) << id;
        EXPECT_TRUE(Snapshot() == before) << id;
        EXPECT_FALSE(model.IsModified()) << id;
        EXPECT_EQ(SelectedIndexesOf(model, 0).size(), 5u) << id;
        // Cut copies and says the same.
        ui.ExpectMessageBox(IDOK, text);
        view.OnEditCut();
        EXPECT_EQ(ui.PendingCount(), 0u) << id;
        EXPECT_TRUE(Snapshot() == before) << id;
        EXPECT_FALSE(model.IsModified()) << id;
        EXPECT_EQ(model.GetStepCount(), 1) << id;
        EXPECT_EQ(model.m_currentStep, 0) << id;
        SetEditMemoryFailureForTests(false);
        view.OnEditRedo();
        EXPECT_EQ(model.GetPort(2).GetCount(), 6) << id;
        // With the memory there, the same delete goes through.
        BandOverEverythingAndDelete();
        EXPECT_TRUE(Empty()) << id;
        view.OnEditUndo();
        EXPECT_EQ(model.GetPort(2).GetCount(), 6) << id;
    }
    SetLangTextLanguage(language);
}

TEST_F(DeleteEveryLamp, WhoseMemoryRunsOutWhileItsPartsAreMadeDeletesNothing)
{
    // Every port's part of the step is had before the first lamp goes: the
    // memory running out at the third port's part leaves all three ports.
    Fill(3, 5, 6);
    const Lamps before = Snapshot();
    SetEditMemoryFailureAfterForTests(2);
    ui.ExpectMessageBox(IDOK, GetLangText(L"LAYOUT", 1110));
    BandOverEverythingAndDelete();
    SetEditMemoryFailureAfterForTests(-1);
    EXPECT_EQ(ui.PendingCount(), 0u);
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_EQ(model.GetStepCount(), 0);
    EXPECT_FALSE(model.IsModified());
    // The same delete with the memory there is one step, undone whole.
    BandOverEverythingAndDelete();
    EXPECT_TRUE(Empty());
    view.OnEditUndo();
    EXPECT_TRUE(Snapshot() == before);
}

} // namespace
