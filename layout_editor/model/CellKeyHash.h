// Hash of a cell key: a cell's two 32-bit coordinates in one 64-bit number.
// The standard hash of a 64-bit number is the number itself cut to size_t,
// which on the 32-bit build keeps one coordinate only: every cell of a row
// (or a column) would share one bucket there, and finding a cell in a long
// row would walk them all. This one mixes both halves on every build.
#pragma once

#include <cstddef>
#include <cstdint>

struct CellKeyHash {
    std::size_t operator()(std::uint64_t key) const noexcept
    {
        key ^= key >> 32;
        key *= 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(key ^ (key >> 29));
    }
};
