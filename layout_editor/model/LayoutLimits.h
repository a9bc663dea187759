// Fixed limits of the layout model, shared by the model, its file formats and
// the editor's dialogs.
#pragma once

// Most ports a layout can hold: the used-port list and the block-selected
// flags have this many entries.
constexpr int kMaxLayoutPorts = 5120;

// Widest and tallest grid a layout can have, in cells.
constexpr int kMaxLayoutSide = 65535;

// The largest grid the whole suite loads, in cells: the preview draws each
// frame into a picture of the grid's size and takes no more pixels than
// this; the controller library's frames of such a grid are 64 MB (its
// reader holds them to its own larger limit). The editor makes no larger
// grid, where a size is entered or imported; a file that holds one still
// opens in it.
constexpr long long kMaxSuiteGridCells = 4096LL * 4096;
// The side of a square grid of that many cells, for the messages that name
// the largest.
constexpr int kSuiteGridSquareSide = 4096;
static_assert(static_cast<long long>(kSuiteGridSquareSide) * kSuiteGridSquareSide == kMaxSuiteGridCells);

// Whether every program of the suite loads a grid of width x height cells:
// 1 to kMaxLayoutSide cells a side and kMaxSuiteGridCells in all.
constexpr bool IsSuiteGrid(long long width, long long height)
{
    return width >= 1 && height >= 1 && width <= kMaxLayoutSide && height <= kMaxLayoutSide
        && width * height <= kMaxSuiteGridCells;
}

// Most channels one port can carry (one brightness and gamma entry each).
constexpr int kMaxPortChannels = 6000;

// Most ports one controller can have: the layout file stores each
// controller's port count in one byte.
constexpr int kMaxPortsPerController = 255;

// Most lamps one port can hold.
constexpr int kMaxPortPoints = 3072;

// Entries of a port's brightness and gamma tables (one per output channel).
constexpr int kPortTableSize = 6000;

// Whether a lamp may lie on the cell (x, y) at all: a cell of the largest
// grid, 0..kMaxLayoutSide - 1 in both directions. Every reader of the suite
// refuses a lamp elsewhere, and no edit may put one there.
constexpr bool IsStorableLampCell(long long x, long long y)
{
    return x >= 0 && y >= 0 && x < kMaxLayoutSide && y < kMaxLayoutSide;
}

// Normalised coordinate that marks a lamp position as unset.
constexpr double kUnsetNormalised = 65536.0;
