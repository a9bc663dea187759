// The check of where an edit puts lamps.
#include "LayoutEditCheck.h"

LampPlacement CheckLampPlacement(const CLPoint& lamp, int width, int height, bool keepOnGrid)
{
    if (!IsStorableLampCell(lamp.x, lamp.y))
        return LampPlacement::BadCell;
    if (keepOnGrid && !lamp.IsOnGrid(width, height))
        return LampPlacement::OffGrid;
    return LampPlacement::Ok;
}
