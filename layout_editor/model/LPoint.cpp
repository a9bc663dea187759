// Lamp point of the layout editor.
#include "LPoint.h"

#include <cmath>

namespace {

bool InCell(double normalised, LONG cell, int side)
{
    // For side 10 and normalised 0.35, v is 3.5, which lies in cell 3 because 3 <= 3.5 < 4.
    const double v = side * normalised; // NaN and infinities fail both tests
    return v >= cell && v < cell + 1.0;
}

} // namespace

bool CLPoint::NormalisedInCell(int width, int height) const
{
    return width > 0 && height > 0 && InCell(m_normX, x, width) && InCell(m_normY, y, height);
}

void CLPoint::FitNormalisedToCell(int width, int height)
{
    // A grid without cells has no cell to fit into, so the point is left as it is.
    if (width < 1 || height < 1)
        return;
    if (!InCell(m_normX, x, width))
        m_normX = (x + 0.5) / width;
    if (!InCell(m_normY, y, height))
        m_normY = (y + 0.5) / height;
}

void CLPoint::Set(int cellX, int cellY, double normX, double normY, BYTE spare, int placeMark, int flags)
{
    x = cellX;
    y = cellY;
    m_normX = normX;
    m_normY = normY;
    m_spare = spare;
    m_placeMark = placeMark;
    // Flags 0x020105 give a lamp format of 5, a masked value of 1 and layer 2; bits above the
    // third byte are ignored.
    m_lampFormat = static_cast<BYTE>(flags & 0xFF);
    m_masked = static_cast<BYTE>((flags >> 8) & 0xFF);
    m_layer = static_cast<BYTE>((flags >> 16) & 0xFF);
}
