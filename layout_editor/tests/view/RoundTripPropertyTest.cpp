// Every layout the editor can reach saves and opens again: from small seed
// layouts (lamps centred, outside the grid, with odd normalised positions or
// unset markers; the grid aligned or not), random sequences of the view's
// editing commands - adding, lines, rectangles, moves, turns with their
// preview, mirrored pastes, deletes, delete all, cut, paste in every mode,
// grid drops, project settings with and without scaling, undo, redo,
// straightening - are saved and read back after every step, and the read
// must give the same layout with every lamp on a cell a file can hold.
// Seeded and bounded; bench_layout_roundtrip runs the same for minutes.
#include <gtest/gtest.h>

#include "RoundTripHarness.h"

TEST(LayoutRoundTrip, EveryStepOfRandomEditingSavesAndReadsBackTheSame)
{
    constexpr int kRunsPerSeedLayout = 3;
    constexpr int kSteps = 40;
    for (int layout = 0; layout < roundtrip::kSeedLayouts; ++layout) {
        for (int run = 0; run < kRunsPerSeedLayout; ++run) {
            roundtrip::CRoundTrip trip;
            const unsigned seed = 1000u * static_cast<unsigned>(layout) + static_cast<unsigned>(run);
            trip.Start(seed, layout);
            ASSERT_TRUE(trip.Opened()) << trip.Log();
            ASSERT_EQ(trip.Check(), "") << trip.Log();
            for (int step = 0; step < kSteps; ++step) {
                trip.Step();
                const std::string why = trip.Check();
                ASSERT_EQ(why, "") << trip.Log();
            }
        }
    }
}
