// Copy, cut and paste through the view's copy buffer, the floating
// template's menu and dialogs, and the rulers dialog, on a view without a
// window driven by its real commands and dialogs.
#include "EditFixture.h"

#include <algorithm>
#include <climits>

#include "FormatCheck.h"
#include "fw_langtext.h"
#include "LayoutLangText.h"
#include "PannexEditResource.h"
#include "fw_dialog_driver.h"
#include "fw_testing.h"

using edittest::EditFixture;

namespace {

// Each test builds its layout through the edit fixture and drives the view's own copy, paste and
// template commands. Message boxes a step should raise are queued on the scripted host first, and
// PendingCount() returning zero afterwards shows each queued box was raised.
struct ClipboardTest : EditFixture {
    // Answers queued message boxes in the order they were queued; a test that expects no box
    // queues none, so any box it did raise would leave the count off.
    fwtest::CScriptedUiHost ui;

    // Most pastes here land on the lamps the copy was taken from.
    void AllowOverlap() { view.m_settings.m_allowOverlap = 1; }

    // Port 0 holds the lamps, selected, and is copied.
    void CopyPort0(std::initializer_list<CPoint> cells)
    {
        // With an empty list nothing is added and port 0's existing lamps are copied again, which
        // the template menu test uses to rebuild the buffer after clearing it.
        Put(0, cells);
        SelectPort(model, 0);
        view.CopySelection(false);
    }
    // Lists the buffer's cells port by port, lamp by lamp, relative to the copy's corner: a lamp
    // copied from (12, 7) with the corner at (10, 5) shows as (2, 2).
    std::vector<CPoint> TemplateCells() const
    {
        std::vector<CPoint> cells;
        for (const LayoutPort& port : view.m_copyBuffer.m_ports)
            for (int i = 0; i < port.GetCount(); ++i)
                cells.emplace_back(port.GetPoint(i).x, port.GetPoint(i).y);
        return cells;
    }
};

// Both ends are included, so Row(9, 0, 4) gives the five cells (0, 9) to (4, 9); from greater than
// to gives an empty row.
std::vector<CPoint> Row(int y, int from, int to)
{
    std::vector<CPoint> cells;
    for (int x = from; x <= to; ++x)
        cells.emplace_back(x, y);
    return cells;
}

// The copy's box spans the selected lamps: columns 10 to 12 and rows 5 to 7 give corner (10, 5)
// and a 3 x 3 size. The lamps keep the order they were put in, and copying clears the selection
// without marking the layout changed.
TEST_F(ClipboardTest, CopyFloatsOverTheCopiedLampsAndCutTakesThemAwayAsOneStep)
{
    Put(0, { { 10, 5 }, { 12, 7 }, { 11, 6 } });
    Put(1, { { 0, 0 } });
    SelectPort(model, 0);
    view.CopySelection(false);
    const CLightBarTemplate& copy = view.m_copyBuffer;
    EXPECT_EQ(copy.m_left, 10);
    EXPECT_EQ(copy.m_top, 5);
    EXPECT_EQ(copy.m_width, 3);
    EXPECT_EQ(copy.m_height, 3);
    ASSERT_EQ(copy.m_ports.size(), 1u);
    EXPECT_EQ(TemplateCells(), (std::vector<CPoint> { { 0, 0 }, { 2, 2 }, { 1, 1 } }));
    EXPECT_EQ(view.m_templateShown, 1);
    EXPECT_TRUE(model.m_selectedPorts.empty());
    EXPECT_EQ(Cells(0).size(), 3u);
    EXPECT_FALSE(model.IsModified());

    // Cut: the same buffer, the lamps gone in one undo step.
    SelectPointAt(model, CPoint(11, 6));
    SelectPointAt(model, CPoint(12, 7));
    const int steps = model.m_currentStep;
    view.CopySelection(true);
    EXPECT_EQ(copy.m_left, 11);
    EXPECT_EQ(copy.m_top, 6);
    EXPECT_EQ(copy.m_width, 2);
    EXPECT_EQ(Cells(0), (std::vector<CPoint> { { 10, 5 } }));
    EXPECT_EQ(model.m_currentStep, steps + 1);
    view.OnEditUndo();
    EXPECT_EQ(Cells(0).size(), 3u);

    // Nothing selected: the buffer stays.
    view.CopySelection(false);
    // The corner is still the cut's (11, 6), not the first copy's (10, 5).
    EXPECT_EQ(copy.m_left, 11);
}

// Mode 0 replaces the port's lamps, 1 adds the copy after them, and 2 takes one of the port's own
// lamps, then one copied, in turn. With five own lamps and three copied the order is e0 c0 e1 c1
// e2 c2 e3 e4: once the copy runs out, the rest follow in order.
TEST_F(ClipboardTest, PasteModesWithTheCrossOrder)
{
    struct Case {
        const char* name;
        int mode;
        std::vector<CPoint> expected; // port 1 afterwards
        int steps;
    };
    // Port 1 holds five lamps on row 9; the copy is three lamps on row 2.
    const std::vector<CPoint> existing = Row(9, 0, 4);
    const std::vector<CPoint> copied = Row(2, 5, 7);
    std::vector<CPoint> appended = existing;
    appended.insert(appended.end(), copied.begin(), copied.end());
    const Case cases[] = {
        // Every mode is one undo step, also those that empty the port first.
        { "overwrite", 0, copied, 1 },
        { "append", 1, appended, 1 },
        { "cross", 2, { { 0, 9 }, { 5, 2 }, { 1, 9 }, { 6, 2 }, { 2, 9 }, { 7, 2 }, { 3, 9 }, { 4, 9 } }, 1 },
    };
    // The copy is pasted where it was taken, on port 0's own lamps, so without overlap those cells
    // would count as in use.
    AllowOverlap();
    for (const Case& c : cases) {
        // Each row starts from a fresh 20 x 16 layout, so the undo history and port 1 hold only
        // what this row does.
        Setup(20, 16, 4, 64);
        for (const CPoint& cell : existing)
            Put(1, { cell });
        CopyPort0({ { 5, 2 }, { 6, 2 }, { 7, 2 } });
        const int steps = model.m_currentStep;
        view.PasteBars(1, c.mode);
        EXPECT_EQ(Cells(1), c.expected) << c.name;
        EXPECT_EQ(model.m_currentStep - steps, c.steps) << c.name;
        EXPECT_TRUE(model.IsModified()) << c.name;
        // Undone, the port has its own lamps again, in order.
        view.OnEditUndo();
        EXPECT_EQ(Cells(1), existing) << c.name;
        view.OnEditRedo();
        EXPECT_EQ(Cells(1), c.expected) << c.name;
        // Every pasted lamp sits on its cell's centre.
        const LayoutPort& port = model.GetPort(1);
        for (int i = 0; i < port.GetCount(); ++i)
            EXPECT_DOUBLE_EQ(port.GetPoint(i).m_normX, (port.GetPoint(i).x + 0.5) / 20) << c.name << i;
        // The copy is not used up.
        EXPECT_EQ(view.m_copyBuffer.m_ports.size(), 1u) << c.name;
    }
}

TEST_F(ClipboardTest, APasteLeavesOutLampsOnCellsInUseUnlessWiredLampsMayOverlap)
{
    struct Case {
        const char* name;
        int mode;
        bool overlap;
        std::vector<CPoint> expected; // port 1 afterwards
    };
    // Port 1 holds (0, 9); the copy of port 0's (5, 2) to (7, 2) is moved
    // one column on, so that two of its lamps land on port 0's lamps.
    const Case cases[] = {
        { "overwrite", 0, false, { { 8, 2 } } },
        { "append", 1, false, { { 0, 9 }, { 8, 2 } } },
        { "cross", 2, false, { { 0, 9 }, { 8, 2 } } },
        { "append, overlap allowed", 1, true, { { 0, 9 }, { 6, 2 }, { 7, 2 }, { 8, 2 } } },
        { "cross, overlap allowed", 2, true, { { 0, 9 }, { 6, 2 }, { 7, 2 }, { 8, 2 } } },
    };
    for (const Case& c : cases) {
        Setup(20, 16, 4, 64);
        view.m_settings.m_allowOverlap = c.overlap ? 1 : 0;
        Put(1, { { 0, 9 } });
        CopyPort0({ { 5, 2 }, { 6, 2 }, { 7, 2 } });
        // The cell corner and the normalised corner move together by one column (1 / 20 on this
        // grid), so both put the copy on (6, 2) to (8, 2).
        view.m_copyBuffer.m_left += 1;
        view.m_copyBuffer.m_leastNormX += 1.0 / 20;
        if (!c.overlap)
            ui.ExpectMessageBox(IDOK, AfxLangTextWithNumbers(GetLangText(L"LAYOUT", 1041), { 2 }));
        view.PasteBars(1, c.mode);
        EXPECT_EQ(ui.PendingCount(), 0u) << c.name;
        EXPECT_EQ(Cells(1), c.expected) << c.name;
        // Port 0 keeps its lamps whichever mode ran.
        EXPECT_EQ(Cells(0), Row(2, 5, 7)) << c.name;
    }
}

// With grid alignment off, the pasted lamp keeps the copied normalised place rather than a cell
// centre. 0.171 x 20 = 3.42 and 0.283 x 16 = 4.528 still truncate to cell (3, 4).
TEST_F(ClipboardTest, UnalignedPasteKeepsTheNormalisedPositions)
{
    AlignToGrid = 0;
    AllowOverlap();
    CLPoint a(3, 4);
    a.m_normX = 0.171;
    a.m_normY = 0.283;
    // Inserted directly so the lamp keeps its off-centre normalised values; the list of used ports
    // is then rebuilt by hand.
    model.GetPort(0).InsertPoints(&a, 1);
    model.RebuildUsedPorts();
    SelectPort(model, 0);
    view.CopySelection(false);
    view.PasteBars(2, 1);
    ASSERT_EQ(model.GetPort(2).GetCount(), 1);
    EXPECT_NEAR(model.GetPort(2).GetPoint(0).m_normX, 0.171, 1e-12);
    EXPECT_NEAR(model.GetPort(2).GetPoint(0).m_normY, 0.283, 1e-12);
    EXPECT_EQ(Cells(2), (std::vector<CPoint> { { 3, 4 } }));
}

TEST_F(ClipboardTest, CrossPasteIntoAFullPortStopsWithTheMessage)
{
    // At most six lamps a port here: five own lamps plus three copied would make eight in a cross
    // paste.
    Setup(20, 16, 4, 6);
    AllowOverlap();
    Put(1, { { 0, 9 }, { 1, 9 }, { 2, 9 }, { 3, 9 }, { 4, 9 } });
    CopyPort0({ { 5, 2 }, { 6, 2 }, { 7, 2 } });
    ui.ExpectMessageBox(IDOK, GetLangText(L"LAYOUT", 1049));
    view.PasteBars(1, 2);
    // The caption is checked apart from the text the host matched, after the box has been raised.
    EXPECT_EQ(ui.m_strLastMessageBoxCaption, GetLangText(L"LAYOUT", 1050));
    EXPECT_EQ(Cells(1), Row(9, 0, 4));
    EXPECT_EQ(ui.PendingCount(), 0u);
}

TEST_F(ClipboardTest, TheFullPortMessageSpeaksTheChosenLanguage)
{
    struct Case {
        int language;
        LPCWSTR text;
        LPCWSTR caption;
    };
    // Language 1 must give the English words and language 4 the French ones, caption included.
    const Case cases[] = {
        { 1, L"The copied lamps do not fit into the port: it would exceed the port's maximum number of lamps.",
            L"Error" },
        { 4,
            L"Les lampes copi\u00E9es ne tiennent pas dans le port : il d\u00E9passerait son nombre maximal de lampes.",
            L"Erreur" },
    };
    for (const Case& c : cases) {
        SetLangTextLanguage(c.language);
        Setup(20, 16, 4, 6);
        AllowOverlap();
        Put(1, { { 0, 9 }, { 1, 9 }, { 2, 9 }, { 3, 9 }, { 4, 9 } });
        CopyPort0({ { 5, 2 }, { 6, 2 }, { 7, 2 } });
        ui.ExpectMessageBox(IDOK, c.text);
        view.PasteBars(1, 2);
        EXPECT_EQ(ui.m_strLastMessageBoxCaption, CString(c.caption)) << c.language;
        EXPECT_EQ(Cells(1), Row(9, 0, 4)) << c.language;
    }
    // Back to language 2, which the other tests also restore, so later tests read the texts they
    // expect.
    SetLangTextLanguage(2);
    EXPECT_EQ(ui.PendingCount(), 0u);
}

// A paste is all or nothing. If any copied lamp would leave the 20 x 16 grid, message 982 is shown
// and the port, the undo history and the changed mark stay as they were.
TEST_F(ClipboardTest, APasteThatWouldPutALampOffTheGridPastesNothing)
{
    struct Case {
        const char* name;
        int left, top; // where the copy (3 x 2 cells) is pasted
        bool fits;
    };
    // A 20 x 16 layout; the copy's lamps are (0, 0), (1, 0) and (2, 1).
    const Case cases[] = {
        { "at the top-left corner", 0, 0, true },
        { "against the bottom-right corner", 17, 14, true },
        { "two columns left of the grid", -2, 0, false },
        { "two rows above the grid", 0, -2, false },
        { "one column past the right edge", 18, 0, false },
        { "one row past the bottom edge", 0, 15, false },
        { "far out to the right", 32877, 0, false },
        { "at the largest cell", INT_MAX, INT_MAX, false },
        { "at the most negative cell", INT_MIN, INT_MIN, false },
    };
    // Every case runs with grid alignment on and off and in every paste mode.
    for (int align : { 1, 0 }) {
        for (int mode : { 0, 1, 2 }) {
            for (const Case& c : cases) {
                Setup(20, 16, 4, 64);
                AlignToGrid = align;
                Put(1, { { 4, 9 } });
                CopyPort0({ { 5, 2 }, { 6, 2 }, { 7, 3 } });
                // The copy dragged to its place: cell and normalised corner
                // (the cell's centre, so half a cell left of the grid still
                // truncates onto column 0 without grid alignment).
                view.m_copyBuffer.m_left = c.left;
                view.m_copyBuffer.m_top = c.top;
                view.m_copyBuffer.m_leastNormX = (c.left + 0.5) / 20;
                view.m_copyBuffer.m_leastNormY = (c.top + 0.5) / 16;
                const std::vector<CPoint> before = Cells(1);
                const int steps = model.m_currentStep;
                if (!c.fits)
                    ui.ExpectMessageBox(IDOK, GetLangText(L"LAYOUT", 982));
                view.PasteBars(1, mode);
                EXPECT_EQ(ui.PendingCount(), 0u) << align << mode << " " << c.name;
                if (c.fits) {
                    // A fitting paste only has to contain the three moved cells; other tests cover
                    // what each mode does with the port's own lamps.
                    const std::vector<CPoint> copied
                        = { { c.left, c.top }, { c.left + 1, c.top }, { c.left + 2, c.top + 1 } };
                    for (const CPoint& cell : copied)
                        EXPECT_NE(std::find(Cells(1).begin(), Cells(1).end(), cell), Cells(1).end())
                            << align << mode << " " << c.name;
                    continue;
                }
                EXPECT_EQ(Cells(1), before) << align << mode << " " << c.name;
                EXPECT_EQ(model.m_currentStep, steps) << align << mode << " " << c.name;
                EXPECT_FALSE(model.IsModified()) << align << mode << " " << c.name;
            }
        }
    }
}

// Three ports are copied; pasted from port 2 of four, the third would need port 4. Yes adds a
// second controller, eight ports in all, and No keeps four ports and drops that copied port's
// lamps.
TEST_F(ClipboardTest, PastingBeyondTheLastPortAsksForControllers)
{
    AllowOverlap();
    for (const bool yes : { true, false }) {
        Setup(20, 16, 4, 64);
        Put(0, { { 0, 0 } });
        Put(1, { { 1, 1 } });
        Put(2, { { 2, 2 } });
        for (int p = 0; p < 3; ++p)
            SelectPort(model, p);
        view.CopySelection(false);
        ui.ExpectMessageBox(yes ? IDYES : IDNO, GetLangText(L"LAYOUT", 173));
        // Port 2 of 4: three copied ports need one port more.
        view.PasteBars(2, 1);
        EXPECT_EQ(model.GetPortCount(), yes ? 8 : 4) << yes;
        EXPECT_EQ(view.m_settings.m_controllers.GetSize(), yes ? 2 : 1) << yes;
        EXPECT_EQ(view.m_settings.m_controllerCount, yes ? 2 : 1) << yes;
        // Appended in both answers: port 2's own (2, 2), then copied port 0's (0, 0).
        EXPECT_EQ(Cells(2), (std::vector<CPoint> { { 2, 2 }, { 0, 0 } })) << yes;
        EXPECT_EQ(Cells(3), (std::vector<CPoint> { { 1, 1 } })) << yes;
        if (yes) {
            EXPECT_EQ(Cells(4), (std::vector<CPoint> { { 2, 2 } }));
        }
    }
}

// The copy is (0, 0), (1, 0), (2, 0) and (0, 1) in a 3 x 2 box. Clockwise maps (x, y) to (1 - y,
// x), so (0, 1) goes to (0, 0) and the box turns 2 x 3. The vertical flip maps y to 1 - y and the
// mirror maps x to 2 - x.
TEST_F(ClipboardTest, TemplateMenuTurnsAndMirrorsTheCopy)
{
    CopyPort0({ { 2, 3 }, { 3, 3 }, { 4, 3 }, { 2, 4 } });
    const std::vector<CPoint> original = TemplateCells();
    struct Case {
        const char* name;
        std::vector<UINT> commands;
        std::vector<CPoint> cells;
        int width, height;
    };
    const Case cases[] = {
        { "vertical flip", { ID_TEMPLATE_MIRROR_TB }, { { 0, 1 }, { 1, 1 }, { 2, 1 }, { 0, 0 } }, 3, 2 },
        { "vertical flip twice", { ID_TEMPLATE_MIRROR_TB, ID_TEMPLATE_MIRROR_TB }, original, 3, 2 },
        { "clockwise", { ID_TEMPLATE_ROTATE_CW }, { { 1, 0 }, { 1, 1 }, { 1, 2 }, { 0, 0 } }, 2, 3 },
        { "clockwise and back", { ID_TEMPLATE_ROTATE_CW, ID_TEMPLATE_ROTATE_CCW }, original, 3, 2 },
        { "half turn twice", { ID_TEMPLATE_ROTATE_180, ID_TEMPLATE_ROTATE_180 }, original, 3, 2 },
        { "mirror", { ID_TEMPLATE_MIRROR_LR }, { { 2, 0 }, { 1, 0 }, { 0, 0 }, { 2, 1 } }, 3, 2 },
    };
    for (const Case& c : cases) {
        for (UINT id : c.commands)
            view.OnTemplateCommand(id);
        EXPECT_EQ(TemplateCells(), c.cells) << c.name;
        EXPECT_EQ(view.m_copyBuffer.m_width, c.width) << c.name;
        EXPECT_EQ(view.m_copyBuffer.m_height, c.height) << c.name;
        // Back to the original for the next row.
        view.m_copyBuffer.Clear();
        CopyPort0({});
    }
    // Closing the template only hides it; the buffer is kept for a later paste.
    view.OnTemplateCommand(ID_TEMPLATE_CLOSE);
    EXPECT_EQ(view.m_templateShown, 0);
    EXPECT_FALSE(view.m_copyBuffer.m_ports.empty());
}

TEST_F(ClipboardTest, PositionDialogShowsAndMovesTheReferencePoint)
{
    CopyPort0({ { 0, 0 }, { 3, 3 } });
    // The copy is 4 x 4 at (0, 0); reference point 8 is shown at (4, 4), and entering (10, 10)
    // moves the corner to (10 - 4, 10 - 4) = (6, 6).
    view.m_copyBuffer.m_referencePoint = 8;
    CString shownX;
    CString shownY;
    {
        fwtest::CDialogDriver drive([&](CDialog& dlg) {
            shownX = fwtest::GetItemText(dlg, IDC_TEMPLATE_X);
            shownY = fwtest::GetItemText(dlg, IDC_TEMPLATE_Y);
            EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_TEMPLATE_REF_FIRST + 8), BST_CHECKED);
            fwtest::SetItemText(dlg, IDC_TEMPLATE_X, L"10");
            fwtest::SetItemText(dlg, IDC_TEMPLATE_Y, L"10");
            fwtest::ClickButton(dlg, IDOK);
        });
        view.OnTemplateCommand(ID_TEMPLATE_LOCATE);
    }
    EXPECT_EQ(shownX, L"4");
    EXPECT_EQ(shownY, L"4");
    EXPECT_EQ(view.m_copyBuffer.m_left, 6);
    EXPECT_EQ(view.m_copyBuffer.m_top, 6);
    EXPECT_DOUBLE_EQ(view.m_copyBuffer.m_leastNormX, 6.5 / 20);
    // The normalised corner follows the cell corner to its centre on the 20 x 16 grid.
    EXPECT_DOUBLE_EQ(view.m_copyBuffer.m_leastNormY, 6.5 / 16);

    // Every reference point of a 4 x 4 copy at (6, 6), and negative places.
    struct Case {
        int r;
        CPoint shown;
        CPoint entered;
        CPoint corner;
    };
    // For this 4 x 4 copy each reference point is a fixed offset from the corner: showing adds it
    // and placing subtracts it. Point 4's offset (2, 2) shows (8, 8) for the corner (6, 6), and
    // entering (2, 2) puts the corner at (0, 0). The placement may give a negative corner, as
    // point 0 does with (-4, -1).
    const Case cases[] = {
        { 0, { 7, 7 }, { -3, 0 }, { -4, -1 } },
        { 1, { 8, 7 }, { 8, 1 }, { 6, 0 } },
        { 4, { 8, 8 }, { 2, 2 }, { 0, 0 } },
        { 5, { 10, 8 }, { 4, 2 }, { 0, 0 } },
        { 7, { 8, 10 }, { 2, 4 }, { 0, 0 } },
    };
    for (const Case& c : cases) {
        view.m_copyBuffer.m_left = 6;
        view.m_copyBuffer.m_top = 6;
        EXPECT_EQ(view.TemplateReferencePosition(c.r), c.shown) << c.r;
        view.PlaceTemplateReference(c.r, c.entered.x, c.entered.y);
        EXPECT_EQ(CPoint(view.m_copyBuffer.m_left, view.m_copyBuffer.m_top), c.corner) << c.r;
        EXPECT_EQ(view.m_copyBuffer.m_referencePoint, c.r);
    }
}

// Four lamps in a row give a 4 x 1 copy. The height arrow cannot go below 1, and four clicks up
// take the width from 4 to 8.
TEST_F(ClipboardTest, SizeDialogResizesAndItsArrowsStopAtOne)
{
    CopyPort0({ { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 } });
    {
        fwtest::CDialogDriver drive([&](CDialog& dlg) {
            EXPECT_EQ(fwtest::GetItemText(dlg, IDC_TEMPLATE_X), L"4");
            EXPECT_EQ(fwtest::GetItemText(dlg, IDC_TEMPLATE_Y), L"1");
            fwtest::ClickSpinArrow(dlg, IDC_TEMPLATE_Y_SPIN, 1); // down at 1: stays
            EXPECT_EQ(fwtest::GetItemText(dlg, IDC_TEMPLATE_Y), L"1");
            for (int k = 0; k < 4; ++k)
                fwtest::ClickSpinArrow(dlg, IDC_TEMPLATE_X_SPIN, -1); // up: 8
            fwtest::ClickButton(dlg, IDOK);
        });
        view.OnTemplateCommand(ID_TEMPLATE_SIZE);
    }
    // Doubling the width scales each column by 8 / 4: 0, 1, 2, 3 become 0, 2, 4, 6.
    EXPECT_EQ(view.m_copyBuffer.m_height, 1);
    // Twice the width: every lamp's column doubled.
    EXPECT_EQ(TemplateCells(), (std::vector<CPoint> { { 0, 0 }, { 2, 0 }, { 4, 0 }, { 6, 0 } }));
}

// Every text the template and paste code looks up must exist in each of the four language files,
// not only in the one loaded by default.
TEST(PannexTemplateTexts, EveryLanguageFileHoldsTheTemplateTexts)
{
    for (int id : { 1, 2, 3, 4 }) {
        SetLangTextLanguage(id);
        for (int key : { 64, 65, 66, 67, 68, 69, 70, 71, 103, 104, 160, 161, 163, 168, 173, 174, 175, 176, 190, 191,
                 192, 981, 982, 983 })
            EXPECT_FALSE(GetLangText(L"LAYOUT", key).IsEmpty()) << id << " " << key;
        EXPECT_FALSE(GetLangText(L"SHOW", 167).IsEmpty()) << id;
        EXPECT_FALSE(GetLangText(L"TITLE", 3).IsEmpty()) << id;
        EXPECT_FALSE(GetLangText(L"TITLE", 4).IsEmpty()) << id;
        // The formatted texts take the numbers they are given.
        EXPECT_TRUE(FormatConversionsAre(GetLangText(L"LAYOUT", 175), "dd")) << id;
        EXPECT_TRUE(FormatConversionsAre(GetLangText(L"LAYOUT", 176), "d")) << id;
    }
    SetLangTextLanguage(2);
}

// Dragging from (11, 6) to (14, 9) moves only the floating copy by (3, 3): its corner goes from
// (10, 5) to (13, 8) and its normalised corner by 3 / 20. The model, its lamps and its undo
// history stay untouched.
TEST_F(ClipboardTest, TheFloatingTemplateIsDraggedAndHiddenByEscOrADoubleClick)
{
    CopyPort0({ { 10, 5 }, { 12, 7 } });
    const int steps = model.m_currentStep;
    Drag(11, 6, 14, 9);
    EXPECT_EQ(view.m_copyBuffer.m_left, 13);
    EXPECT_EQ(view.m_copyBuffer.m_top, 8);
    EXPECT_DOUBLE_EQ(view.m_copyBuffer.m_leastNormX, 10.5 / 20 + 3.0 / 20);
    // Only the copy moved.
    EXPECT_EQ(Cells(0), (std::vector<CPoint> { { 10, 5 }, { 12, 7 } }));
    EXPECT_EQ(model.m_currentStep, steps);
    // A paste now lands where the copy floats.
    view.PasteBars(1, 1);
    // Each copied lamp lands shifted by the drag: (10, 5) on (13, 8) and (12, 7) on (15, 10).
    EXPECT_EQ(Cells(1), (std::vector<CPoint> { { 13, 8 }, { 15, 10 } }));

    KeyDown(VK_ESCAPE);
    KeyUp(VK_ESCAPE);
    EXPECT_EQ(view.m_templateShown, 0);
    // Shown again by setting the flag, so the double click alone is what hides it.
    view.m_templateShown = 1;
    view.OnLButtonDblClk(0, At(0, 0));
    EXPECT_EQ(view.m_templateShown, 0);
}

// Runs with grid alignment on, then off, each time on a fresh layout.
TEST_F(ClipboardTest, TheDraggedCopysOutlineFollowsAZoomDuringTheDrag)
{
    for (int align = 1; align >= 0; --align) {
        Setup(20, 16, 4, 64);
        AlignToGrid = align;
        CopyPort0({ { 10, 5 }, { 12, 7 } });
        Press(11, 6);
        view.OnMouseMove(MK_LBUTTON, At(14, 9));
        ASSERT_TRUE(view.m_dragRectShown) << align;
        // Before the zoom the 3-cell-wide copy's outline is 30 pixels wide.
        EXPECT_EQ(view.m_prevDragRect.Width(), 3 * 10) << align;
        // The wheel turns while the copy is dragged: the paint covers the
        // old outline, and the one shown is the copy's at the new zoom.
        view.ZoomAt(120, At(14, 9).x, At(14, 9).y);
        // The zoom must have grown, or the size checks below could not tell a new outline from the
        // old one.
        const double z = view.m_zoom;
        ASSERT_GT(z, 10.0);
        EXPECT_TRUE(view.m_dragRectShown) << align;
        EXPECT_EQ(view.m_prevDragRect, view.TemplateDragOutline()) << align;
        EXPECT_EQ(view.m_prevDragRect.Width(), static_cast<int>(3 * z)) << align;
        EXPECT_EQ(view.m_prevDragRect.Height(), static_cast<int>(3 * z)) << align;
        // The layout's rectangle in client pixels; with alignment the outline starts at the
        // dragged corner (13, 8) scaled by the new zoom.
        const CRect L = view.LayoutRectInClient();
        if (align != 0) {
            EXPECT_EQ(view.m_prevDragRect.TopLeft(),
                CPoint(static_cast<int>(L.left + 13 * z), static_cast<int>(L.top + 8 * z)));
        }
        // A paint without a drag leaves no outline to erase later.
        view.OnLButtonUp(0, view.m_lastMouse);
        EXPECT_FALSE(view.m_dragRectShown) << align;
    }
}

} // namespace
