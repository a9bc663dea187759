// Undoable edits of the lamp tools on chosen lamps: copies of lamps laid
// on them (overlap points) and the lamps' own flags (hidden, layer, lamp
// type). Each call is one undo step, its commands made before anything
// changes, so a call that cannot have them (std::bad_alloc) leaves the
// layout and its history as they were.
#pragma once

#include <vector>

#include "LayoutData.h"

// Lamps of one port by their indexes, ascending.
struct PortLamps {
    int port = 0;
    std::vector<int> indexes;
};

// Puts n copies of each listed lamp into its port, on its cell, just
// before it; a port takes only as many copies as it has room for, the
// lamps nearest its end first. One undo step; returns the copies added.
int DuplicateLamps(CLayoutData& model, const std::vector<PortLamps>& lamps, int n);

// The flags of a lamp that the lamp tools set.
enum class LampFlag { Masked, Layer, LampFormat };

// Sets the flag of every listed lamp to the value given for its port (one
// value per entry of `lamps`) as one undo step; lamps that already have it
// take no part. Marks the layout modified when a lamp changed; returns the
// number changed.
int SetLampFlags(
    CLayoutData& model, const std::vector<PortLamps>& lamps, LampFlag flag, const std::vector<BYTE>& values);
