// Lamps of three channel bytes taken from side-by-side 4-byte pixels, four
// lamps at a time by one 16-byte byte shuffle where the processor has one
// (checked when the shuffle is made: 32-bit builds may run where it is
// missing).
#pragma once

#include <cstddef>
#include <cstdint>

// The shuffle of one run of lamps, made once with the run: lamp u takes the
// bytes pixel[step x u + order[k]], k = 0..2, into out[3 u + k].
struct LampShuffle {
    std::int8_t mask[16] = {};
    int step = 0; // 4 or -4; 0 for no shuffle
};

// The shuffle for lamps `step` bytes apart; no shuffle unless the step is
// 4 or -4, every order[k] <= 3 and the processor has the instruction.
LampShuffle MakeLampShuffle(int step, const std::uint8_t order[3]);

// Maps whole groups of four of `units` lamps from `pixel` (lamp 0) on; the
// 4-byte pixels of all `units` lamps must be readable. Writes nothing past
// the last group's 12 bytes. Returns the number of lamps mapped: a multiple
// of 4, 0 without a shuffle.
std::uint32_t MapLampTriplesWide(
    std::uint8_t* out, const std::uint8_t* pixel, const LampShuffle& shuffle, std::uint32_t units);
