// Fixed limits of the layout model, shared by the model, its file formats and
// the editor's dialogs. Ports per controller are the suite's
// (IsSuitePortsPerController, SuitePorts.h) wherever they are entered,
// imported or made; a file whose controllers have more still opens.
#pragma once

#include "SuiteGrid.h"
#include "SuitePorts.h"

// Most ports a layout can hold: the used-port list and the block-selected
// flags have this many entries.
constexpr int kMaxLayoutPorts = 5120;

// Widest and tallest grid a layout file can hold, in cells. The editor makes
// no grid larger than the suite's (IsSuiteGrid, SuiteGrid.h) where a size is
// entered, imported or changed; a file that holds one still opens in it.
constexpr int kMaxLayoutSide = 65535;

// Most channels one port can carry (one brightness and gamma entry each).
constexpr int kMaxPortChannels = 6000;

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
