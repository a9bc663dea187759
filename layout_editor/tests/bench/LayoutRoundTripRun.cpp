// The long run of the layout round-trip property test: random editing
// through the layout view's commands from every seed layout, each step saved
// and read back, for LEDSUITE_ROUNDTRIP_SECONDS seconds (180 by default).
// Reports the steps made and fails with the seed and the commands of the
// first run whose layout did not read back the same.
#include "bench.h"

#include <cstdlib>

#include "RoundTripHarness.h"

LS_BENCHMARK(layout_roundtrip_long_run)
{
    double seconds = 180;
    if (const char* env = std::getenv("LEDSUITE_ROUNDTRIP_SECONDS"))
        seconds = std::max(1.0, std::atof(env));
    constexpr int kSteps = 200;
    const double start = bench::Now();
    long long steps = 0;
    long long runs = 0;
    for (unsigned seed = 1u; bench::Now() - start < seconds; ++seed) {
        roundtrip::CRoundTrip trip;
        const int layout = static_cast<int>(seed % roundtrip::kSeedLayouts);
        trip.Start(seed * 7919u, layout);
        std::string why = trip.Opened() ? trip.Check() : "the seed layout did not open";
        for (int step = 0; step < kSteps && why.empty(); ++step) {
            trip.Step();
            ++steps;
            why = trip.Check();
        }
        ++runs;
        if (!why.empty()) {
            bench::Fail((why + " after " + trip.Log()).c_str());
            break;
        }
    }
    bench::Report("runs", static_cast<double>(runs), "runs");
    bench::Report("steps saved and read back", static_cast<double>(steps), "steps");
}
