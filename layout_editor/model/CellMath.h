// Cell arithmetic of the layout model: a position in cells (a double) made a
// cell, held inside the int range, so that far-off or broken positions give
// a far-off cell instead of undefined behaviour.
#pragma once

#include <climits>
#include <cmath>

// int(v) truncated toward zero, held inside the int range (NaN gives 0).
inline int TruncToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return INT_MAX;
    if (v <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(v);
}
