// Undoable changes of the order of lamps and ports: reversing runs of a
// port's lamps and exchanging ports. Each call is one undo step; its
// commands are made before anything changes, so a call that cannot have
// them (std::bad_alloc) leaves the layout and its history as they were.
#pragma once

#include <utility>
#include <vector>

#include "LayoutData.h"

// Lamps first..last of a port, counted from 1.
struct LampRun {
    int port = 0;
    int first = 1;
    int last = 0;
};

// Reverses every run that holds at least two lamps of an existing port
// (other runs are passed over), as one undo step; marks the layout
// modified. Returns the number of runs reversed (0: no step, nothing
// changed).
int ReverseLampRuns(CLayoutData& model, const std::vector<LampRun>& runs);
// Every lamp of each port, as runs for ReverseLampRuns.
std::vector<LampRun> WholePortRuns(const CLayoutData& model, const std::vector<int>& ports);

// Exchanges each pair of existing, different ports (CLayoutData::SwapPorts)
// in order, as one undo step; marks the layout modified. Returns the number
// of pairs exchanged.
int SwapPortPairs(CLayoutData& model, const std::vector<std::pair<int, int>>& pairs);
