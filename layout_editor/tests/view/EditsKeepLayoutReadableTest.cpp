// Edits never leave a layout that saves but does not open again: a layout
// opened from a file whose normalised positions do not lie in their lamps'
// cells moves, undoes and saves with every lamp where it belongs; a turn's
// preview of lamps with far-off positions shows them where the turn would
// put them; a move or turn that would leave the grid is refused whole and
// says why in the user's language; and deleting every lamp is one step, the
// older steps undone after it on the lamps it gives back. Through the real
// reader and the view's own mouse and edit commands.
#include "EditFixture.h"

#include "FormatCheck.h"
#include "LayoutFile.h"
#include "LayoutLangText.h"
#include "ThreeDReset.h"
#include "fw_testing.h"

using edittest::EditFixture;

namespace {

struct EditsKeepLayoutReadable : EditFixture {
    fwtest::CScriptedUiHost ui;

    // The fixture's layout as the editor saves it.
    std::vector<BYTE> Saved() const
    {
        static const BYTE kKey[kLayoutKeyBytes] = { 3, 1, 4, 1, 5 };
        std::vector<BYTE> bytes;
        EXPECT_EQ(BuildLayoutFileBytes(model, view.m_settings, kKey, bytes), LayoutWriteResult::Ok);
        return bytes;
    }
    // Saves the layout and reads it back as the editor opens a file.
    std::vector<CPoint> CellsAfterSaveAndOpen(int port)
    {
        const std::vector<BYTE> bytes = Saved();
        CLayoutData read;
        EXPECT_EQ(ReadLayoutBytes(nullptr, bytes.data(), bytes.size(), read), LayoutReadResult::Ok);
        std::vector<CPoint> cells;
        for (int i = 0; i < read.GetPort(port).GetCount(); ++i)
            cells.emplace_back(read.GetPort(port).GetPoint(i).x, read.GetPort(port).GetPoint(i).y);
        return cells;
    }
    // Gives the lamps of port 0 these normalised positions, in order.
    void SetNormalised(std::initializer_list<std::pair<double, double>> positions)
    {
        int i = 0;
        for (auto [nx, ny] : positions) {
            CLPoint& lamp = model.GetPort(0).EditPoint(i++);
            lamp.m_normX = nx;
            lamp.m_normY = ny;
        }
    }
};

TEST_F(EditsKeepLayoutReadable, AFileWithOddNormalisedPositionsOpensMovesAndUndoesOnItsCells)
{
    // Written with AlignToGrid off: one lamp's normalised position lies in
    // its cell (off the centre), the others' do not: another cell, negative,
    // far off, unset.
    const std::vector<CPoint> cells = { { 10, 5 }, { 3, 4 }, { 12, 7 }, { 15, 14 }, { 0, 0 } };
    Put(0, { cells[0], cells[1], cells[2], cells[3], cells[4] });
    SetNormalised(
        { { 0.9, 0.5 }, { 0.17, 0.28 }, { -0.2, 0.9 }, { 200.0, 3.0 }, { kUnsetNormalised, kUnsetNormalised } });
    AlignToGrid = 0;
    const std::vector<BYTE> file = Saved();
    Setup(20, 16, 4, 64);
    ASSERT_EQ(ReadLayoutBytes(&view, file.data(), file.size(), model), LayoutReadResult::Ok);
    ASSERT_EQ(AlignToGrid, 0);
    // Every lamp opens on the cell it had, its position inside that cell.
    ASSERT_EQ(Cells(0), cells);
    for (int i = 0; i < model.GetPort(0).GetCount(); ++i)
        EXPECT_TRUE(model.GetPort(0).GetPoint(i).NormalisedInCell(20, 16)) << i;
    EXPECT_DOUBLE_EQ(model.GetPort(0).GetPoint(1).m_normX, 0.17);
    EXPECT_DOUBLE_EQ(model.GetPort(0).GetPoint(1).m_normY, 0.28);
    EXPECT_DOUBLE_EQ(model.GetPort(0).GetPoint(0).m_normX, 10.5 / 20);

    // A drag of the whole port one cell right moves each lamp one cell.
    SelectPort(model, 0);
    Drag(10, 5, 11, 5);
    const std::vector<CPoint> moved = { { 11, 5 }, { 4, 4 }, { 13, 7 }, { 16, 14 }, { 1, 0 } };
    EXPECT_EQ(Cells(0), moved);
    EXPECT_EQ(CellsAfterSaveAndOpen(0), moved);
    view.OnEditUndo();
    EXPECT_EQ(Cells(0), cells);
    view.OnEditRedo();
    EXPECT_EQ(Cells(0), moved);
    EXPECT_EQ(ui.PendingCount(), 0u);
}

TEST_F(EditsKeepLayoutReadable, TheTurnPreviewOfFarOffPositionsShowsWhereTheTurnWouldPutThem)
{
    // Positions held in memory far beyond the grid (as no file opens them):
    // the turn's offsets reach the int range's ends.
    AlignToGrid = 0;
    Put(0, { { 10, 5 }, { 11, 5 } });
    SetNormalised({ { -1e9, 0.3 }, { 1e9, -1e9 } });
    Drag(9, 4, 12, 6);
    Move(10, 8);
    view.OnRotate();
    Click(10, 5); // 90 degrees from the centre
    Move(13, 8); // a quarter turn: the preview
    ASSERT_EQ(view.m_rotationPreview.size(), 2u);
    const std::vector<CPoint> before = { { 10, 5 }, { 11, 5 } };
    EXPECT_EQ(Cells(0), before);
    for (const CLPoint& shown : view.m_rotationPreview)
        EXPECT_FALSE(IsStorableLampCell(shown.x, shown.y)) << shown.x << ", " << shown.y;
    // Committed, the turn would put them there: refused, with the reason.
    ui.ExpectMessageBox(IDOK, GetLangText(L"LAYOUT", 1047));
    Click(13, 8);
    EXPECT_EQ(Cells(0), before);
    EXPECT_EQ(model.GetStepCount(), 0);
    EXPECT_EQ(ui.PendingCount(), 0u);
}

TEST_F(EditsKeepLayoutReadable, AMoveOrTurnThatWouldLeaveTheGridSaysWhyInTheUsersLanguage)
{
    const int language = GetLangTextLanguage();
    for (int id = 1; id <= 4; ++id) {
        SetLangTextLanguage(id);
        for (int align = 0; align <= 1; ++align) {
            Setup(20, 16, 4, 64);
            AlignToGrid = align;
            Put(0, { { 18, 5 }, { 19, 5 } });
            const CString move = GetLangText(L"LAYOUT", 1046);
            const CString turn = GetLangText(L"LAYOUT", 1047);
            ASSERT_FALSE(move.IsEmpty()) << id;
            ASSERT_FALSE(turn.IsEmpty()) << id;
            EXPECT_NE(move, turn) << id;
            if (id == 1 || id == 4) { // English and French windows show no Chinese
                for (const CString& text : { move, turn })
                    for (int i = 0; i < text.GetLength(); ++i)
                        EXPECT_LT(text[i], 0x2E80) << id;
            }
            // One lamp dragged past the right edge.
            ui.ExpectMessageBox(IDOK, move);
            Drag(19, 5, 21, 5);
            // The selection dragged past it.
            SelectPort(model, 0);
            ui.ExpectMessageBox(IDOK, move);
            Drag(18, 5, 19, 5);
            // The selection turned a quarter turn about a point left of it:
            // the lamps would go up past the top row.
            SelectPort(model, 0);
            Move(10, 5);
            view.OnRotate();
            Click(18, 5); // on a selected lamp: 0 degrees
            ui.ExpectMessageBox(IDOK, turn);
            Click(10, 3); // 90 degrees
            EXPECT_EQ(Cells(0), (std::vector<CPoint> { { 18, 5 }, { 19, 5 } })) << id << " align " << align;
            EXPECT_EQ(model.GetStepCount(), 0) << id << " align " << align;
            EXPECT_EQ(ui.PendingCount(), 0u) << id << " align " << align;
            // A move that fits says nothing.
            model.ClearSelection();
            Drag(18, 5, 17, 6);
            EXPECT_EQ(Cells(0), (std::vector<CPoint> { { 17, 6 }, { 19, 5 } })) << id << " align " << align;
        }
    }
    SetLangTextLanguage(language);
}

TEST_F(EditsKeepLayoutReadable, DeletingEveryLampIsOneStepAndTheOlderStepsUndoAfterIt)
{
    view.SetEditMode(1);
    Click(2, 2);
    Click(3, 3);
    Click(4, 4);
    view.SetEditMode(0);
    const std::vector<CPoint> drawn = { { 2, 2 }, { 3, 3 }, { 4, 4 } };
    ASSERT_EQ(Cells(0), drawn);
    ASSERT_EQ(model.GetStepCount(), 3);
    SelectPointsInRect(CRect(0, 0, 20, 16), model);
    view.OnEditDelete();
    EXPECT_TRUE(Cells(0).empty());
    EXPECT_TRUE(CellsAfterSaveAndOpen(0).empty());
    // The delete of everything is undone like any other, and the older
    // steps then take the lamps away one by one, last drawn first.
    view.OnEditUndo();
    EXPECT_EQ(Cells(0), drawn);
    EXPECT_EQ(CellsAfterSaveAndOpen(0), drawn);
    view.OnEditUndo();
    EXPECT_EQ(Cells(0), (std::vector<CPoint> { { 2, 2 }, { 3, 3 } }));
    view.OnEditRedo();
    view.OnEditRedo();
    EXPECT_TRUE(Cells(0).empty());
    EXPECT_EQ(model.m_currentStep, 4);
    // Editing goes on from there.
    view.SetEditMode(1);
    Click(5, 5);
    view.OnEditUndo();
    view.OnEditRedo();
    EXPECT_EQ(Cells(0), (std::vector<CPoint> { { 5, 5 } }));
}

TEST_F(EditsKeepLayoutReadable, AGridOfANewSizeOrAlignmentLeavesNoStepToUndoOntoIt)
{
    Put(0, { { 0, 0 } });
    SelectPort(model, 0);
    Drag(0, 0, 15, 0); // the selection moved by 15 columns
    ASSERT_EQ(Cells(0), (std::vector<CPoint> { { 15, 0 } }));
    // Scaled to a grid two cells wide the lamp lands on column 1; undoing
    // the move there would take it to column -14.
    view.m_scaleToPage = 1;
    view.ResizeLayout(2, 16);
    model.m_width = 2;
    view.m_scaleToPage = 0;
    EXPECT_EQ(Cells(0), (std::vector<CPoint> { { 1, 0 } }));
    EXPECT_EQ(model.GetStepCount(), 0);
    view.OnEditUndo();
    EXPECT_EQ(Cells(0), (std::vector<CPoint> { { 1, 0 } }));
    EXPECT_EQ(CellsAfterSaveAndOpen(0), (std::vector<CPoint> { { 1, 0 } }));
}

TEST_F(EditsKeepLayoutReadable, UndoAndRedoOfAStretchTakeTheEditorsGridHeightAlong)
{
    Put(0, { { 2, 3 }, { 2, 9 } });
    // As the 3D reset's proportional stretch at 0 degrees: the grid is
    // cropped to the rows that hold lamps.
    const int height = VerticalProportionalStretch(model, LayoutWidth, LayoutHeight, 1, 16, 0);
    ASSERT_EQ(height, 7);
    LayoutHeight = height;
    ASSERT_EQ(Cells(0), (std::vector<CPoint> { { 2, 0 }, { 2, 6 } }));
    view.OnEditUndo();
    EXPECT_EQ(Cells(0), (std::vector<CPoint> { { 2, 3 }, { 2, 9 } }));
    EXPECT_EQ(model.m_height, 16);
    EXPECT_EQ(LayoutHeight, 16);
    EXPECT_EQ(CellsAfterSaveAndOpen(0), (std::vector<CPoint> { { 2, 3 }, { 2, 9 } }));
    view.OnEditRedo();
    EXPECT_EQ(Cells(0), (std::vector<CPoint> { { 2, 0 }, { 2, 6 } }));
    EXPECT_EQ(model.m_height, 7);
    EXPECT_EQ(LayoutHeight, 7);
    EXPECT_EQ(LayoutWidth, 20);
}

} // namespace
