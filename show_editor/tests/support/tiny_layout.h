// Small layouts the controller library takes, written as the layout editor
// writes them, for tests that import, edit or record through them.
#pragma once

#include <windows.h>

#include <vector>

namespace showtest {

// One controller whose ports (at most four lamps each) hold RGB lamps on the
// given cells of a width x height grid.
std::vector<BYTE> LayoutBytes(int width, int height, const std::vector<std::vector<POINT>>& ports);

// One controller with two ports of two RGB lamps each, 4 x 2 lamps.
std::vector<BYTE> TinyLayoutBytes();

} // namespace showtest
