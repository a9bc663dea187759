// A small layout the controller library takes, for tests that record
// through it.
#pragma once

#include <windows.h>

#include <vector>

namespace showtest {

// One controller with two ports of two RGB lamps each, 4 x 2 lamps, as the
// layout editor writes it.
std::vector<BYTE> TinyLayoutBytes();

} // namespace showtest
