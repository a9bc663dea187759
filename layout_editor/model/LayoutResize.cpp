// Where the lamps go when the layout's grid changes its size: scaled to the
// new page or kept on their cells.
#include "CellMath.h"
#include "LayoutData.h"

namespace {

// The lamp on a grid of width x height cells after one of oldWidth x
// oldHeight.
CLPoint ResizedLamp(const CLPoint& lamp, int oldWidth, int oldHeight, int width, int height, bool scale)
{
    CLPoint moved = lamp;
    if (scale) {
        // The cell is the lamp's place: a normalised position that does not
        // lie in it (an unset one) is taken from its centre.
        CLPoint source = lamp;
        source.FitNormalisedToCell(oldWidth, oldHeight);
        if (width != oldWidth)
            moved.x = TruncToInt(width * source.m_normX);
        if (height != oldHeight)
            moved.y = TruncToInt(height * source.m_normY);
    } else {
        if (width != oldWidth)
            moved.m_normX = lamp.m_normX * oldWidth / width;
        if (height != oldHeight)
            moved.m_normY = lamp.m_normY * oldHeight / height;
    }
    // A normalised position that no longer names the lamp's cell (the unset
    // marker, rescaled) is the cell's centre again.
    moved.FitNormalisedToCell(width, height);
    return moved;
}

} // namespace

LampPlacement CLayoutData::CheckResizeLamps(int width, int height, bool scale) const
{
    if (width < 1 || height < 1 || width > kMaxLayoutSide || height > kMaxLayoutSide)
        return LampPlacement::BadCell;
    LampPlacementCheck check;
    if (!scale || (width == m_width && height == m_height))
        return check.verdict; // every lamp keeps its cell
    for (const LayoutPort& port : m_ports)
        for (int i = 0; i < port.GetCount(); ++i) {
            const CLPoint& lamp = port.GetPoint(i);
            // Lamps outside the old grid (kept from old files) may stay
            // outside the new one, but on cells a file can hold.
            check.Add(ResizedLamp(lamp, m_width, m_height, width, height, true), width, height,
                lamp.IsOnGrid(m_width, m_height));
        }
    return check.verdict;
}

LampPlacement CLayoutData::ResizeLamps(int width, int height, bool scale)
{
    const LampPlacement verdict = CheckResizeLamps(width, height, scale);
    if (verdict != LampPlacement::Ok || (width == m_width && height == m_height))
        return verdict;
    // The history's cells and normalised offsets belong to the old grid:
    // undone or redone on the new one they would put lamps elsewhere, even
    // on cells no layout can hold.
    ClearUndoHistory();
    for (LayoutPort& port : m_ports) {
        bool moved = false;
        for (int i = 0; i < port.GetCount(); ++i) {
            const CLPoint& lamp = port.GetPoint(i);
            const CLPoint resized = ResizedLamp(lamp, m_width, m_height, width, height, scale);
            if (resized.SameCell(lamp) && resized.m_normX == lamp.m_normX && resized.m_normY == lamp.m_normY)
                continue;
            moved = moved || !resized.SameCell(lamp);
            port.EditPoint(i) = resized;
        }
        if (moved)
            port.UpdateBounds();
    }
    return verdict;
}
