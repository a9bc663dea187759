// The most ports one controller may have anywhere in the suite, in one
// place. The controller library keeps the lamps of a controller's ports in
// that many places (one output each) and the preview reads layouts with the
// library's records, so a layout whose controller has more ports loads in
// neither: the layout editor makes no such controller. Every program builds
// this header in.
#pragma once

// Most ports of one controller.
constexpr int kMaxSuitePortsPerController = 16;

// Whether controllers of `ports` ports each are ones the whole suite works
// with: 1 to kMaxSuitePortsPerController.
constexpr bool IsSuitePortsPerController(long long ports)
{
    return ports >= 1 && ports <= kMaxSuitePortsPerController;
}
