// 3-D corrections as pure functions: empty lists change nothing, band
// semantics, step stretches, the vertical crops and their guards.
#include <gtest/gtest.h>

#include <limits>

#include "LayoutAddPoints.h"
#include "LayoutEditCommands.h"
#include "ThreeDReset.h"

namespace {

using ResetCells = std::vector<std::pair<int, int>>;

// One used port holding the lamps at the cells, in a 100 x 20 layout.
void MakeLayout(CLayoutData& model, const ResetCells& cells)
{
    ASSERT_TRUE(model.ResetPorts(1, 64, L"RGB", 0));
    model.m_width = 100;
    model.m_height = 20;
    std::vector<CLPoint> lamps;
    for (const auto& [x, y] : cells) {
        CLPoint p(x, y);
        p.m_normX = 0.25;
        p.m_normY = 0.75;
        lamps.push_back(p);
    }
    model.GetPort(0).InsertPoints(lamps.data(), static_cast<int>(lamps.size()));
    model.RebuildUsedPorts();
}

ResetCells CellsOf(const CLayoutData& model)
{
    ResetCells out;
    const LayoutPort& port = model.GetPort(0);
    for (int i = 0; i < port.GetCount(); ++i)
        out.emplace_back(port.GetPoint(i).x, port.GetPoint(i).y);
    return out;
}

// An entry naming lamp i of the first used port with weight w.
CLPoint Ref(int lamp, double w)
{
    CLPoint entry(0, lamp);
    entry.m_normX = w;
    return entry;
}

} // namespace

TEST(ThreeDResetTest, EmptyListsChangeNothing)
{
    CLayoutData model;
    const ResetCells cells = { { 10, 0 }, { 20, 5 }, { 30, 19 } };
    MakeLayout(model, cells);
    const std::vector<CLPoint> none;
    ShiftBand(model, none, none, 1, 20, 5);
    StretchBand(model, none, none, 1, 20, 3.0, false);
    StretchBand(model, none, none, 1, 20, 3.0, true);
    StepStretchBand(model, none, none, 1, 20, 0.5);
    ApplyPresetStretch(model, ThreeDReferenceLists {});
    EXPECT_EQ(CellsOf(model), cells);
    EXPECT_DOUBLE_EQ(model.GetPort(0).GetPoint(0).m_normX, 0.25);
}

TEST(ThreeDResetTest, HorizontalCorrectionsActOnTheBandOnly)
{
    struct Case {
        const char* name;
        int from;
        int to;
        int op; // 0 shift, 1 stretch, 2 scale, 3 step
        ResetCells expected;
    };
    // Lamps at rows 0, 1, 2, 3; lamps 0 and 2 in the first list (weight
    // 10), lamps 1 and 3 in the second (weight 10).
    const ResetCells start = { { 50, 0 }, { 50, 1 }, { 50, 2 }, { 50, 3 } };
    const Case cases[] = {
        { "shift rows 2..3", 2, 3, 0, { { 50, 0 }, { 53, 1 }, { 53, 2 }, { 50, 3 } } },
        { "shift a single row", 3, 3, 0, { { 50, 0 }, { 50, 1 }, { 53, 2 }, { 50, 3 } } },
        { "shift from > to: no row", 3, 2, 0, start },
        { "stretch", 1, 4, 1, { { 45, 0 }, { 55, 1 }, { 45, 2 }, { 55, 3 } } },
        { "scale", 1, 4, 2, { { 55, 0 }, { 45, 1 }, { 55, 2 }, { 45, 3 } } },
        // Row 0 is the base; row 1 moves by 10 * (0.2 + 0.1) = 3, row 2 by 4,
        // row 3 by 5, outward.
        { "step stretch", 1, 4, 3, { { 50, 0 }, { 53, 1 }, { 46, 2 }, { 55, 3 } } },
        { "step stretch from == to", 2, 2, 3, start },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLayoutData model;
        MakeLayout(model, start);
        const std::vector<CLPoint> first = { Ref(0, 10), Ref(2, 10) };
        const std::vector<CLPoint> second = { Ref(1, 10), Ref(3, 10) };
        switch (c.op) {
        case 0:
            ShiftBand(model, first, second, c.from, c.to, 3);
            break;
        case 1:
        case 2:
            StretchBand(model, first, second, c.from, c.to, 0.5, c.op == 2);
            break;
        default:
            StepStretchBand(model, first, second, c.from, c.to, 0.1);
            break;
        }
        EXPECT_EQ(CellsOf(model), c.expected);
    }
}

TEST(ThreeDResetTest, ZeroWeightAndStaleEntriesChangeNothing)
{
    CLayoutData model;
    const ResetCells cells = { { 50, 0 }, { 50, 1 } };
    MakeLayout(model, cells);
    StretchBand(model, { Ref(0, 0) }, { Ref(1, 0) }, 1, 2, 9.0, false);
    // Entries past the lamps or the used ports name nothing.
    CLPoint stale(5, 0);
    StretchBand(model, { Ref(7, 10), stale }, {}, 1, 2, 9.0, false);
    ShiftBand(model, { Ref(-1, 1) }, {}, 1, 2, 4);
    EXPECT_EQ(CellsOf(model), cells);
}

TEST(ThreeDResetTest, VerticalStretchesCropToTheLampsAndRefuseUndefinedCases)
{
    struct Case {
        const char* name;
        int from;
        int to;
        int angle;
        bool step;
        int height; // -1: refused
        ResetCells expected;
    };
    const ResetCells start = { { 1, 5 }, { 2, 9 }, { 3, 12 } };
    const Case cases[] = {
        { "angle 0 crops", 1, 20, 0, false, 8, { { 1, 0 }, { 2, 4 }, { 3, 7 } } },
        { "r0 = dr = 0 crops", 1, 20, 0, true, 8, { { 1, 0 }, { 2, 4 }, { 3, 7 } } },
        { "from == to", 4, 4, 0, false, -1, start },
        { "from > to", 9, 4, 0, true, -1, start },
        { "angle 90", 1, 20, 90, false, -1, start },
        { "angle 180", 1, 20, 180, false, -1, start },
        // cos 60 = 0.5: rows double inside the band.
        { "angle 60", 1, 20, 60, false, 15, { { 1, 0 }, { 2, 8 }, { 3, 14 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLayoutData model;
        MakeLayout(model, start);
        const int h = c.step ? VerticalStepStretch(model, 100, 20, c.from, c.to, 0.0, 0.0)
                             : VerticalProportionalStretch(model, 100, 20, c.from, c.to, c.angle);
        EXPECT_EQ(h, c.height);
        EXPECT_EQ(CellsOf(model), c.expected);
        EXPECT_EQ(model.m_height, c.height < 0 ? 20 : c.height);
    }
}

TEST(ThreeDResetTest, VerticalStretchesPastTheLargestGridOfTheSuiteChangeNothing)
{
    // Lamps on the first and the last row of rows 1 to 20: the step stretch
    // takes the last to 19 x (1 + r0) below the first, so the height becomes
    // that + 1. The largest height is taken; one row more, a ratio past any
    // grid, or a layout wider than the suite's grid leaves the layout as it
    // was.
    struct Case {
        const char* name;
        int width;
        double r0;
        int height; // kStretchGridTooLarge: refused
    };
    const Case cases[] = {
        { "the largest height", 100, 4095.0 / 19 - 1, 4096 },
        { "one row more", 100, 4096.0 / 19 - 1, kStretchGridTooLarge },
        { "a ratio past every grid", 100, 1e300, kStretchGridTooLarge },
        { "no ratio at all", 100, std::numeric_limits<double>::quiet_NaN(), kStretchGridTooLarge },
        { "a layout wider than the suite's grid", 4097, 0.0, kStretchGridTooLarge },
    };
    const ResetCells start = { { 1, 0 }, { 2, 19 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLayoutData model;
        MakeLayout(model, start);
        model.m_width = c.width;
        EXPECT_EQ(VerticalStepStretch(model, c.width, 20, 1, 20, c.r0, 0.0), c.height);
        if (c.height == kStretchGridTooLarge) {
            EXPECT_EQ(CellsOf(model), start);
            EXPECT_EQ(model.m_height, 20);
            continue;
        }
        EXPECT_EQ(CellsOf(model), (ResetCells { { 1, 0 }, { 2, c.height - 1 } }));
        EXPECT_EQ(model.m_height, c.height);
    }
    // The proportional stretch the same way: at 89 degrees the 99 rows
    // between the two lamps become about 5672.
    CLayoutData model;
    const ResetCells tall = { { 1, 0 }, { 2, 99 } };
    MakeLayout(model, tall);
    EXPECT_EQ(VerticalProportionalStretch(model, 100, 100, 1, 100, 89), kStretchGridTooLarge);
    EXPECT_EQ(CellsOf(model), tall);
    EXPECT_EQ(model.m_height, 20);
}

TEST(ThreeDResetTest, VerticalStretchWithoutLampsIsRefused)
{
    CLayoutData model;
    MakeLayout(model, {});
    EXPECT_EQ(VerticalProportionalStretch(model, 100, 20, 1, 20, 0), -1);
    EXPECT_EQ(VerticalStepStretch(model, 100, 20, 1, 20, 0.1, 0.01), -1);
    EXPECT_EQ(model.m_height, 20);
}

TEST(ThreeDResetTest, PresetStretchMovesListedLampsOnly)
{
    CLayoutData model;
    MakeLayout(model, { { 10, 0 }, { 10, 1 }, { 10, 2 } });
    ThreeDReferenceLists lists;
    lists.left1.push_back(Ref(1, 0)); // weight 0: only the shift moves it
    lists.right2.push_back(Ref(2, 0));
    ApplyPresetStretch(model, lists);
    EXPECT_EQ(CellsOf(model), (ResetCells { { 10, 0 }, { 309, 1 }, { 645, 2 } }));
}

TEST(ThreeDResetTest, AVerticalStretchIsOneUndoStepThatUndoAllAndRedoAllGiveBackExactly)
{
    const struct {
        const char* name;
        bool proportional;
    } cases[] = { { "proportional", true }, { "step", false } };
    for (const auto& c : cases) {
        CLayoutData model;
        MakeLayout(model, {});
        // Eleven lamps, each added as its own step.
        for (int i = 0; i < 11; ++i) {
            CLPoint lamp(5 + i, 2 + i % 9);
            lamp.m_normX = (lamp.x + 0.5) / model.m_width;
            lamp.m_normY = (lamp.y + 0.5) / model.m_height;
            ASSERT_EQ(AddPointToPort(model, 0, false, lamp), 1) << c.name;
        }
        const ResetCells original = CellsOf(model);
        ASSERT_EQ(original.size(), 11u);
        const int steps = model.GetStepCount();
        const int height = c.proportional ? VerticalProportionalStretch(model, 100, 20, 3, 8, 40)
                                          : VerticalStepStretch(model, 100, 20, 3, 8, 0.2, 0.05);
        ASSERT_GT(height, 0) << c.name;
        const ResetCells stretched = CellsOf(model);
        ASSERT_NE(stretched, original) << c.name;
        EXPECT_EQ(model.m_height, height) << c.name;
        EXPECT_EQ(model.GetStepCount(), steps + 1) << c.name;

        while (model.UndoStep()) { }
        EXPECT_TRUE(CellsOf(model).empty()) << c.name;
        EXPECT_EQ(model.m_height, 20) << c.name;
        while (model.RedoStep()) { }
        EXPECT_EQ(CellsOf(model), stretched) << c.name;
        EXPECT_EQ(model.m_height, height) << c.name;
        EXPECT_EQ(model.m_width, 100) << c.name;
        // One undo gives the layout before the stretch.
        ASSERT_TRUE(model.UndoStep());
        EXPECT_EQ(CellsOf(model), original) << c.name;
        EXPECT_EQ(model.m_height, 20) << c.name;
        EXPECT_EQ(model.GetPort(0).GetBounds(), CRect(4, 1, 16, 11)) << c.name;
        ASSERT_TRUE(model.RedoStep());
        EXPECT_EQ(CellsOf(model), stretched) << c.name;
    }
}

TEST(ThreeDResetTest, AVerticalStretchWhoseStepCannotBeKeptEmptiesTheHistory)
{
    CLayoutData model;
    MakeLayout(model, {});
    for (int i = 0; i < 3; ++i) {
        CLPoint lamp(5, 2 + 3 * i);
        lamp.m_normX = 5.5 / model.m_width;
        lamp.m_normY = (lamp.y + 0.5) / model.m_height;
        ASSERT_EQ(AddPointToPort(model, 0, false, lamp), 1);
    }
    SetEditMemoryFailureForTests(true);
    const int height = VerticalProportionalStretch(model, 100, 20, 1, 20, 0);
    SetEditMemoryFailureForTests(false);
    EXPECT_EQ(height, 7);
    EXPECT_EQ(CellsOf(model), (ResetCells { { 5, 0 }, { 5, 3 }, { 5, 6 } }));
    // No older step is left to undo onto the moved lamps.
    EXPECT_EQ(model.GetStepCount(), 0);
    EXPECT_FALSE(model.UndoStep());
    EXPECT_EQ(CellsOf(model), (ResetCells { { 5, 0 }, { 5, 3 }, { 5, 6 } }));
}
