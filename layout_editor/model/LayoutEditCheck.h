// The one check of where an edit puts lamps. Every edit that places or moves
// lamps works out their places first and makes no change unless each of them
// passes; a refused edit leaves the layout, its history and its selection as
// they were, and says why through CLayoutData::GetEditRefusal.
#pragma once

#include "LPoint.h"

// Where a lamp would lie, worst first.
enum class LampPlacement {
    Ok,
    OffGrid, // outside the layout's own grid, where the edit keeps lamps on it
    BadCell, // outside 0..kMaxLayoutSide - 1: no layout file can hold it
};

// The verdict on one lamp's place on a grid of width x height cells. With
// keepOnGrid false a lamp may lie outside the grid (as old files keep
// lamps), but never on a cell no layout can hold.
LampPlacement CheckLampPlacement(const CLPoint& lamp, int width, int height, bool keepOnGrid);

// The worst verdict over many lamps.
struct LampPlacementCheck {
    LampPlacement verdict = LampPlacement::Ok;
    void Add(const CLPoint& lamp, int width, int height, bool keepOnGrid)
    {
        Note(CheckLampPlacement(lamp, width, height, keepOnGrid));
    }
    void Note(LampPlacement v)
    {
        if (static_cast<int>(v) > static_cast<int>(verdict))
            verdict = v;
    }
    bool Ok() const { return verdict == LampPlacement::Ok; }
};
