// The undo history is bounded by memory as well as by steps: a layout of
// 100,000 lamps whose selection is moved many times (each step keeps the
// places of every moved lamp) keeps at most its budget, the oldest steps
// going first, with the user told once; every move is made, and the steps
// kept are undone to the layouts they were. The budget is the one this
// 32-bit process has.
#include <gtest/gtest.h>

#include "EditTestUtil.h"
#include "HistoryBudget.h"
#include "LayoutSelection.h"

namespace {

TEST(LayoutHistoryBudget, AQuarterOfTheAddressSpaceLeftBesideTheProgramAndTheLayout)
{
    constexpr unsigned long long kMB = 1ULL << 20;
    // 2 GB, 100,000 lamps of 64 bytes each and 512 MB for the program.
    EXPECT_EQ(HistoryBudgetFor(2048 * kMB, 100000), static_cast<size_t>((2048 * kMB - 512 * kMB - 6400000) / 4));
    EXPECT_EQ(HistoryBudgetFor(4096 * kMB, 0), static_cast<size_t>((4096 - 512) * kMB / 4));
    // A layout that fills the address space still leaves the history its least.
    EXPECT_EQ(HistoryBudgetFor(2048 * kMB, 30000000), kMinHistoryBudget);
    EXPECT_EQ(HistoryBudgetFor(256 * kMB, 0), kMinHistoryBudget);
}

TEST(LayoutHistoryMemory, AHundredThousandLampsMovedManyTimesKeepTheHistoryWithinItsBudget)
{
    ResetEditorSettings();
    CLayoutData layout;
    layout.m_width = LayoutWidth = 1000;
    layout.m_height = LayoutHeight = 1000;
    constexpr int kPorts = 40;
    constexpr int kPerPort = 2500;
    ASSERT_TRUE(layout.ResetPorts(kPorts, kPerPort, CString(L"RGB"), 0));
    for (int p = 0; p < kPorts; ++p) {
        std::vector<CLPoint> lamps;
        for (int k = 0; k < kPerPort; ++k)
            lamps.push_back(Lamp(1 + k % 500, p * 5 + k / 500, layout.m_width, layout.m_height));
        layout.GetPort(p).InsertPoints(lamps.data(), kPerPort);
    }
    layout.RebuildUsedPorts();
    ASSERT_EQ(SelectPointsInRect(CRect(0, 0, 1000, 1000), layout), kPorts * kPerPort);
    int told = 0;
    layout.SetTrimmedHandler([&told] { ++told; });

    const size_t budget = HistoryBudget(kPorts * kPerPort);
    // Right and back again: each step moves every lamp.
    const CLPoint left = Lamp(0, 0, layout.m_width, layout.m_height);
    const CLPoint right = Lamp(1, 0, layout.m_width, layout.m_height);
    ASSERT_TRUE(layout.MoveSelectedPoints(left, right));
    const size_t step = layout.GetHistoryBytes();
    ASSERT_GE(step, static_cast<size_t>(kPorts) * kPerPort * 48);
    // Twice as many moves as the budget holds: the history without its
    // bound would keep twice its budget (each budget a quarter of what the
    // address space leaves).
    const long long moves = 2 * static_cast<long long>(budget / step) + 10;
    for (long long m = 1; m < moves; ++m) {
        ASSERT_TRUE(m % 2 == 0 ? layout.MoveSelectedPoints(left, right) : layout.MoveSelectedPoints(right, left))
            << "move " << m;
        ASSERT_LE(layout.GetHistoryBytes(), budget) << "move " << m;
    }
    EXPECT_EQ(told, 1) << "the user is told once that the oldest steps went";
    const int kept = layout.GetStepCount();
    EXPECT_GE(static_cast<size_t>(kept), budget / step - 1);
    EXPECT_LT(kept, moves);
    // The lamps stand right after an odd number of moves; each Undo moves
    // them the other way, back to the layout of the oldest step kept.
    const LONG last = layout.GetPort(7).GetPoint(1234).x;
    for (int k = 1; k <= kept; ++k) {
        ASSERT_TRUE(layout.UndoStep());
        EXPECT_EQ(layout.GetPort(7).GetPoint(1234).x, k % 2 == 1 ? last + (last % 2 == 0 ? -1 : 1) : last) << k;
    }
    EXPECT_FALSE(layout.UndoStep());
    // A new history is told about again.
    layout.ClearUndoHistory();
    EXPECT_EQ(layout.GetHistoryBytes(), 0u);
    ResetEditorSettings();
}

} // namespace
