// The largest layout grid the suite works with, in one place. The show
// editor's project is as large as its layout's grid (each frame of that size
// is mapped through the layout to the controllers), so the largest project
// is the largest grid: the layout editor makes no larger grid, the
// controller library takes none into a screen, and the show editor holds no
// larger project. Every program builds this header in.
#pragma once

// Widest and tallest grid, in cells: the show editor's largest project side.
constexpr int kMaxSuiteGridSide = 4096;
// The most cells such a grid has: the preview draws each frame into a
// picture of this many pixels at most.
constexpr long long kMaxSuiteGridCells = static_cast<long long>(kMaxSuiteGridSide) * kMaxSuiteGridSide;

// Whether a grid of width x height cells is one the whole suite works with:
// 1 to kMaxSuiteGridSide cells a side.
constexpr bool IsSuiteGrid(long long width, long long height)
{
    return width >= 1 && height >= 1 && width <= kMaxSuiteGridSide && height <= kMaxSuiteGridSide;
}
