// Powers and tangents with the same bits on the 32-bit and the 64-bit build,
// for values that reach a file, a packet or a picture.
//
// The runtime's double pow is compiled once per target, and the 64-bit one
// takes a shortcut for whole exponents that is one unit in the last place
// off for some bases (a cube of i / 255, say); tan is not in the static
// runtime at all but in each target's own msvcrt.dll. The long-double forms
// run the same x87 instructions on both targets, and the result is rounded
// to a double once.
#pragma once

#include <cmath>

inline double PortablePow(double base, double exponent)
{
    return static_cast<double>(std::pow(static_cast<long double>(base), static_cast<long double>(exponent)));
}

inline double PortableTan(double radians)
{
    return static_cast<double>(std::tan(static_cast<long double>(radians)));
}
