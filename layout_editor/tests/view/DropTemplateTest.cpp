// Dropping the generated grid of lamps (edit mode 2): the start corner, the
// repeat directions with their gaps, filling to the end with the wrap to
// the next column, the message naming the first port left without the
// grid, the drop as one undo step, and grids, drop cells and gaps of any
// size placing nothing off the layout.
#include "EditFixture.h"

#include <climits>

#include "FormatCheck.h"
#include "LayoutAddPoints.h"
#include "LayoutEditCommands.h"
#include "LayoutLangText.h"
#include "fw_testing.h"

using edittest::EditFixture;

namespace {

// Adds helpers that float a grid, read a port's first lamp and build the exact not-placed message;
// the looping tests call Setup for each case, so lamps dropped in one case never occupy the ports
// of the next.
struct DropTest : EditFixture {
    // Message boxes raised by a drop are matched against ExpectMessageBox calls: Transcript lists
    // what was shown, and PendingCount counts expectations not yet met, so a count of 0 proves an
    // expected box came up.
    fwtest::CScriptedUiHost ui;

    // The generated grid: cells relative to (0, 0), normalised x / size.
    void Grid(std::initializer_list<CPoint> cells)
    {
        // The order is kept, and the expected cell lists in the tests come out of the drop in this
        // same order.
        std::vector<CLPoint> points;
        for (const CPoint& c : cells) {
            CLPoint p(c.x, c.y);
            // Divided by the current model's size, so the model must already have its size; with a
            // width of 20, x 1 gives 0.05.
            p.m_normX = static_cast<double>(c.x) / model.m_width;
            p.m_normY = static_cast<double>(c.y) / model.m_height;
            points.push_back(p);
        }
        // Counted before the call because the evaluation order of two arguments is unspecified,
        // and reading the size inside the call could see the moved-from vector.
        const int n = static_cast<int>(points.size());
        model.SetFloatingPoints(std::move(points), n);
    }
    // A 2 x 2 grid starting in a corner.
    void TopLeft() { Grid({ { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } }); }
    // All four corner grids hold the same 2 x 2 cells and differ only in order. The first cell
    // sits in the named corner, and that cell decides where a drop in each direction puts the
    // square.
    void BottomLeft() { Grid({ { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 0 } }); }
    void TopRight() { Grid({ { 1, 0 }, { 0, 0 }, { 0, 1 }, { 1, 1 } }); }
    void BottomRight() { Grid({ { 1, 1 }, { 0, 1 }, { 0, 0 }, { 1, 0 } }); }

    // (-1, -1) stands for an empty port, so one expected list can mix placed and unplaced ports.
    CPoint FirstCell(int port) const
    {
        const LayoutPort& p = model.GetPort(port);
        return p.GetCount() > 0 ? CPoint(p.GetPoint(0).x, p.GetPoint(0).y) : CPoint(-1, -1);
    }
    // Built as the view is expected to build it: language text 174, a line break, then text 175
    // filled with the 1-based controller and port. With four ports a controller, port index 4 is
    // controller 2, port 1.
    CString NotPlacedMessage(int controller, int port) const
    {
        return GetLangText(L"LAYOUT", 174) + L"\r\n"
            + FormatCheckedText(GetLangText(L"LAYOUT", 175), L"Controller %d, port %d", "dd", controller, port);
    }
};

TEST_F(DropTest, TheFirstLampGoesToTheDropCellFromItsCorner)
{
    struct Case {
        const char* name;
        void (DropTest::*grid)();
        // Direction as the case names use it: 1 down, 2 up, 3 right, 4 left.
        int style;
        CPoint drop;
        std::vector<CPoint> cells;
    };
    // For "bottom right, upwards" the first cell (1, 1) lands on (5, 5), which shifts the grid by
    // (4, 4), so (0, 1), (0, 0) and (1, 0) go to (4, 5), (4, 4) and (5, 4). In "one cell too far"
    // the second column would be x 20 on a 20-wide layout, and the empty list means no part of the
    // grid is placed.
    const Case cases[] = {
        { "top left", &DropTest::TopLeft, 1, { 5, 5 }, { { 5, 5 }, { 6, 5 }, { 6, 6 }, { 5, 6 } } },
        { "bottom right, upwards", &DropTest::BottomRight, 2, { 5, 5 }, { { 5, 5 }, { 4, 5 }, { 4, 4 }, { 5, 4 } } },
        // Downwards the bottom corner is not taken: the grid hangs from the row.
        { "bottom right, downwards", &DropTest::BottomRight, 1, { 5, 5 }, { { 5, 6 }, { 4, 6 }, { 4, 5 }, { 5, 5 } } },
        // To the right the right corner is not taken.
        { "top right, rightwards", &DropTest::TopRight, 3, { 5, 5 }, { { 6, 5 }, { 5, 5 }, { 5, 6 }, { 6, 6 } } },
        { "top right, leftwards", &DropTest::TopRight, 4, { 5, 5 }, { { 5, 5 }, { 4, 5 }, { 4, 6 }, { 5, 6 } } },
        { "right edge", &DropTest::TopLeft, 1, { 18, 14 }, { { 18, 14 }, { 19, 14 }, { 19, 15 }, { 18, 15 } } },
        { "one cell too far", &DropTest::TopLeft, 1, { 19, 5 }, {} },
        { "above the layout", &DropTest::BottomRight, 2, { 5, 0 }, {} },
    };
    for (const Case& c : cases) {
        // A fresh 20 x 16 layout of four ports for each case, so port 0 starts empty every time.
        Setup(20, 16, 4, 64);
        (this->*c.grid)();
        GridDropOptions options;
        options.style = c.style;
        // DropTemplate returns 1 even in the two cases that place nothing. The first argument is
        // false, so no message box is raised.
        EXPECT_EQ(view.DropTemplate(false, c.drop, options), 1) << c.name;
        EXPECT_EQ(Cells(0), c.cells) << c.name;
        const LayoutPort& port = model.GetPort(0);
        // Dropped lamps take their normalised x at the cell centre over the layout width, not the
        // grid's x / width: x 18 gives 18.5 / 20 = 0.925.
        for (int i = 0; i < port.GetCount(); ++i)
            EXPECT_NEAR(port.GetPoint(i).m_normX, (port.GetPoint(i).x + 0.5) / 20, 1e-9) << c.name;
    }
    // Nothing to drop: 0, mode 2 stays.
    model.ClearFloatingPoints();
    EXPECT_EQ(view.DropTemplate(false, CPoint(5, 5), GridDropOptions()), 0);
}

TEST_F(DropTest, RepeatFillsTheFollowingPortsOfTheController)
{
    struct Case {
        const char* name;
        void (DropTest::*grid)();
        int style, columnGap, rowGap;
        CPoint drop;
        std::vector<CPoint> firsts; // first lamp of ports 0 to 3
    };
    // Each following port starts one grid size plus the gap further on. Down with a row gap of 1
    // steps 2 + 1 = 3 rows (0, 3, 6, 9). Left from x 19 with a column gap of 1 steps 3 columns
    // (19, 16, 13, 10).
    const Case cases[] = {
        { "down with a row gap", &DropTest::TopLeft, 1, 0, 1, { 0, 0 }, { { 0, 0 }, { 0, 3 }, { 0, 6 }, { 0, 9 } } },
        { "up from the bottom", &DropTest::BottomLeft, 2, 0, 0, { 3, 15 },
            { { 3, 15 }, { 3, 13 }, { 3, 11 }, { 3, 9 } } },
        { "right with a column gap", &DropTest::TopLeft, 3, 2, 0, { 0, 4 },
            { { 0, 4 }, { 4, 4 }, { 8, 4 }, { 12, 4 } } },
        { "left from the right", &DropTest::TopRight, 4, 1, 0, { 19, 0 },
            { { 19, 0 }, { 16, 0 }, { 13, 0 }, { 10, 0 } } },
        // A direction the corner does not lead to places nothing.
        { "up from a top corner", &DropTest::TopLeft, 2, 0, 0, { 3, 8 },
            { { -1, -1 }, { -1, -1 }, { -1, -1 }, { -1, -1 } } },
        { "left from a left corner", &DropTest::TopLeft, 4, 0, 0, { 8, 3 },
            { { -1, -1 }, { -1, -1 }, { -1, -1 }, { -1, -1 } } },
    };
    for (const Case& c : cases) {
        Setup(20, 16, 4, 64);
        (this->*c.grid)();
        GridDropOptions options;
        options.style = c.style;
        options.columnGap = c.columnGap;
        options.rowGap = c.rowGap;
        // Without toEnd the repeat stays within the current controller, and the four ports from
        // Setup make ports 0 to 3 the whole run.
        options.repeat = true;
        // Messages are allowed here, so an empty transcript means the view found nothing to
        // report.
        EXPECT_EQ(view.DropTemplate(true, c.drop, options), 1) << c.name;
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(FirstCell(p), c.firsts[static_cast<size_t>(p)]) << c.name << " port " << p;
        // No message: the controller's ports were all filled (or none was due).
        EXPECT_TRUE(ui.Transcript().empty()) << c.name;
    }
}

TEST_F(DropTest, AGridThatNoLongerFitsNamesTheFirstPortLeftWithoutIt)
{
    // Six columns hold three 2-wide grids side by side at x 0, 2 and 4; a fourth grid would need
    // columns 6 and 7.
    Setup(6, 16, 8, 64);
    view.m_settings.SetControllers(2, 4);
    // Starting at port 1, three grids reach port 3, so the first port left without a grid is port
    // index 4.
    view.m_currentPort = 1;
    TopLeft();
    GridDropOptions options;
    options.style = 3;
    options.repeat = true;
    options.toEnd = true;
    // Ports 1, 2 and 3 fit at x 0, 2 and 4; port 4 is the first of
    // controller 2.
    ui.ExpectMessageBox(IDOK, NotPlacedMessage(2, 1));
    EXPECT_EQ(view.DropTemplate(true, CPoint(0, 0), options), 1);
    EXPECT_EQ(FirstCell(3), CPoint(4, 0));
    EXPECT_EQ(model.GetPort(4).GetCount(), 0);
    // The expected box was used up, so it really was shown.
    EXPECT_EQ(ui.PendingCount(), 0u);

    // Without the messages flag nothing is said.
    Setup(6, 16, 8, 64);
    view.m_settings.SetControllers(2, 4);
    view.m_currentPort = 0;
    TopLeft();
    // With messages off, the run from port 0 fills ports 0, 1 and 2, with port 2 at x 4, and no
    // box is raised.
    EXPECT_EQ(view.DropTemplate(false, CPoint(0, 0), options), 1);
    EXPECT_EQ(FirstCell(2), CPoint(4, 0));

    // A single drop that does not fit names the current port.
    Setup(6, 16, 8, 64);
    view.m_settings.SetControllers(2, 4);
    // Port index 5 is controller 2, port 2. A 2-wide grid dropped at x 5 would need column 6.
    view.m_currentPort = 5;
    TopLeft();
    ui.ExpectMessageBox(IDOK, NotPlacedMessage(2, 2));
    // Default options drop once into the current port. The drop still returns 1 and leaves port 5
    // empty.
    EXPECT_EQ(view.DropTemplate(true, CPoint(5, 0), GridDropOptions()), 1);
    EXPECT_EQ(model.GetPort(5).GetCount(), 0);
}

TEST_F(DropTest, FillingToTheEndWrapsToTheNextColumn)
{
    struct Case {
        const char* name;
        int height, rowGap;
        bool toEnd;
        std::vector<CPoint> firsts; // ports 0 to 5
    };
    // The grids go down and are 2 rows tall. Height 6 fits y 0, 2 and 4, then the run wraps to x
    // 2. Height 7 with a row gap of 1 fits y 0 and 3, since a third grid would need rows 6 and 7,
    // so each column at x 0, 2 and 4 holds two ports. Ports 4 and 5 belong to controller 2, which
    // only toEnd reaches.
    const Case cases[] = {
        { "flush with the bottom", 6, 0, true, { { 0, 0 }, { 0, 2 }, { 0, 4 }, { 2, 0 }, { 2, 2 }, { 2, 4 } } },
        { "a row gap that overshoots", 7, 1, true, { { 0, 0 }, { 0, 3 }, { 2, 0 }, { 2, 3 }, { 4, 0 }, { 4, 3 } } },
        // Only the controller's own four ports without the option.
        { "within the controller", 6, 0, false, { { 0, 0 }, { 0, 2 }, { 0, 4 }, { -1, -1 }, { -1, -1 }, { -1, -1 } } },
    };
    for (const Case& c : cases) {
        Setup(20, c.height, 8, 64);
        view.m_settings.SetControllers(2, 4);
        TopLeft();
        GridDropOptions options;
        options.style = 1;
        options.rowGap = c.rowGap;
        options.repeat = true;
        options.toEnd = c.toEnd;
        // Without toEnd nothing wraps: port 3 would need rows 6 and 7 of a 6-row layout, and the
        // box names it as controller 1, port 4.
        if (!c.toEnd)
            ui.ExpectMessageBox(IDOK, NotPlacedMessage(1, 4));
        EXPECT_EQ(view.DropTemplate(true, CPoint(0, 0), options), 1) << c.name;
        for (int p = 0; p < 6; ++p)
            EXPECT_EQ(FirstCell(p), c.firsts[static_cast<size_t>(p)]) << c.name << " port " << p;
    }
    // ui belongs to the fixture and is not reset between cases, so this checks that the one box
    // queued in the third case was shown.
    EXPECT_EQ(ui.PendingCount(), 0u);
}

TEST_F(DropTest, ADropIsOneUndoStepAndKeepsTheStepsBeforeIt)
{
    // Both a single drop and a repeat over the controller's four ports must form exactly one step.
    for (const bool repeat : { false, true }) {
        SCOPED_TRACE(repeat ? "to the next ports" : "one port");
        Setup(20, 16, 8, 64);
        view.m_settings.SetControllers(2, 4);
        // Two lamps added to port 7 give two earlier steps that the drop must keep. Port 7 is in
        // controller 2, away from the ports the drop fills.
        AddPointToPort(model, 7, false, CLPoint(10, 10));
        AddPointToPort(model, 7, false, CLPoint(11, 10));
        ASSERT_EQ(model.m_currentStep, 2);
        TopLeft();
        GridDropOptions options;
        options.repeat = repeat;
        // Otherwise default options. The repeat fills ports 0 to 3, the four ports of controller
        // 1.
        view.DropTemplate(false, CPoint(0, 0), options);
        EXPECT_EQ(model.GetPort(0).GetCount(), 4);
        EXPECT_EQ(model.GetPort(3).GetCount(), repeat ? 4 : 0);
        // Two additions plus one step for the drop, whether it filled one port or four.
        EXPECT_EQ(model.GetStepCount(), 3);
        EXPECT_TRUE(model.IsModified());
        // One Undo takes the whole drop back, the next the lamp before it.
        view.OnEditUndo();
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(model.GetPort(p).GetCount(), 0) << p;
        EXPECT_EQ(model.GetPort(7).GetCount(), 2);
        view.OnEditUndo();
        EXPECT_EQ(model.GetPort(7).GetCount(), 1);
        // The two redos bring back the lamp and then the whole drop, port 3 included in the repeat
        // case.
        view.OnEditRedo();
        view.OnEditRedo();
        EXPECT_EQ(model.GetPort(3).GetCount(), repeat ? 4 : 0);
    }
}

TEST_F(DropTest, ADropWhoseMemoryRunsOutAtALaterPortPlacesNothing)
{
    Setup(20, 16, 8, 64);
    view.m_settings.SetControllers(2, 4);
    // One earlier step, which must stay the current step after the failed drop.
    AddPointToPort(model, 7, false, CLPoint(10, 10));
    TopLeft();
    GridDropOptions options;
    options.repeat = true;
    // The first two ports are filled, the third runs out.
    SetEditMemoryFailureAfterForTests(2);
    // Text 1118 is the box expected when memory runs out, and DropTemplate then returns 0.
    ui.ExpectMessageBox(IDOK, GetLangText(L"LAYOUT", 1118));
    EXPECT_EQ(view.DropTemplate(true, CPoint(0, 0), options), 0);
    // -1 lifts the injected failure before anything else allocates, so the retry below succeeds
    // and no later test inherits the failure.
    SetEditMemoryFailureAfterForTests(-1);
    EXPECT_EQ(ui.PendingCount(), 0u);
    // Ports 0 and 1 were filled before the failure and are empty again, so the drop is undone as a
    // whole.
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(model.GetPort(p).GetCount(), 0) << p;
    // No step was recorded for the failed drop.
    EXPECT_EQ(model.GetStepCount(), 1);
    EXPECT_EQ(model.m_currentStep, 1);
    // The grid still floats and drops whole once the memory is there.
    EXPECT_EQ(view.DropTemplate(true, CPoint(0, 0), options), 1);
    EXPECT_EQ(model.GetPort(3).GetCount(), 4);
    // The successful retry adds one step to the earlier addition.
    EXPECT_EQ(model.GetStepCount(), 2);
}

TEST_F(DropTest, AClickInModeTwoDropsTheGridAndLeavesTheMode)
{
    TopLeft();
    view.m_currentPort = 2;
    view.SetEditMode(2);
    Move(7, 3);
    EXPECT_EQ(view.m_editMode, 2);
    // A click drops the grid at the clicked cell into the current port, port 2, and returns to
    // mode 0.
    Click(7, 3);
    EXPECT_EQ(view.m_editMode, 0);
    EXPECT_EQ(Cells(2), (std::vector<CPoint> { { 7, 3 }, { 8, 3 }, { 8, 4 }, { 7, 4 } }));

    // Locked, the click drops nothing and the mode stays.
    TopLeft();
    view.SetEditMode(2);
    // With LayoutLock set the click is ignored, so port 2 keeps just the four lamps of the first
    // drop.
    LayoutLock = 1;
    Click(1, 1);
    EXPECT_EQ(view.m_editMode, 2);
    EXPECT_EQ(model.GetPort(2).GetCount(), 4);
}

TEST_F(DropTest, HostileGridsAndGapsPlaceNothingOffTheLayout)
{
    // In the column-gap case the second port would start at 18 + 2 + INT_MAX, past any int, so
    // only port 0's lamps at x 18 and 19 are placed. The row-gap cases work the same way downwards
    // and upwards.
    struct Case {
        const char* name;
        std::vector<CPoint> grid;
        CPoint drop;
        int style, columnGap, rowGap;
        bool repeat;
        std::vector<int> placed; // lamps in ports 0 to 3 afterwards
    };
    // A 20 x 16 layout of four ports in one controller.
    const Case cases[] = {
        { "a grid reaching the largest cell", { { 0, 0 }, { INT_MAX, INT_MAX } }, { 5, 5 }, 1, 0, 0, false,
            { 0, 0, 0, 0 } },
        { "a grid starting at the largest cell", { { INT_MAX, INT_MAX }, { 0, 0 } }, { 19, 15 }, 2, 0, 0, false,
            { 0, 0, 0, 0 } },
        { "a lamp left of the grid's start", { { 0, 0 }, { INT_MIN, 0 } }, { 5, 5 }, 1, 0, 0, false, { 0, 0, 0, 0 } },
        { "a drop at the largest cell", { { 0, 0 }, { 1, 0 } }, { INT_MAX, INT_MAX }, 1, 0, 0, false, { 0, 0, 0, 0 } },
        { "a drop at the most negative cell", { { 0, 0 }, { 1, 0 } }, { INT_MIN, INT_MIN }, 1, 0, 0, false,
            { 0, 0, 0, 0 } },
        { "repeated with the largest column gap", { { 0, 0 }, { 1, 0 } }, { 18, 0 }, 3, INT_MAX, 0, true,
            { 2, 0, 0, 0 } },
        { "repeated with the largest row gap", { { 0, 0 }, { 0, 1 } }, { 0, 14 }, 1, 0, INT_MAX, true, { 2, 0, 0, 0 } },
        { "repeated up with the largest row gap", { { 0, 1 }, { 0, 0 } }, { 0, 1 }, 2, 0, INT_MAX, true,
            { 2, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        Setup(20, 16, 4, 64);
        std::vector<CLPoint> points;
        // Cells go in as given, with no normalised values, so extreme offsets reach the drop
        // unchanged.
        for (const CPoint& cell : c.grid)
            points.emplace_back(cell.x, cell.y);
        const int n = static_cast<int>(points.size());
        model.SetFloatingPoints(std::move(points), n);
        GridDropOptions options;
        options.style = c.style;
        options.columnGap = c.columnGap;
        options.rowGap = c.rowGap;
        options.repeat = c.repeat;
        // toEnd is on in every case, so each repeated run may go on past the controller's four
        // ports.
        options.toEnd = true;
        view.DropTemplate(false, c.drop, options);
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(model.GetPort(p).GetCount(), c.placed[static_cast<size_t>(p)]) << c.name << " port " << p;
            // Every lamp placed lies within columns 0 to 19 and rows 0 to 15.
            for (const CPoint& cell : Cells(p))
                EXPECT_TRUE(cell.x >= 0 && cell.x < 20 && cell.y >= 0 && cell.y < 16) << c.name << " port " << p;
        }
    }
}

} // namespace
