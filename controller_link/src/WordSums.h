// The word sums of the Internet checksum (one's complement sums of 16-bit
// big-endian words) over the stored datagrams of off-line show files. The
// sum does not depend on the order of its additions, nor on the order of
// the bytes in its words once folded (a sum of byte-swapped words is the
// byte-swapped sum): bytes are summed as little-endian words, sixteen at a
// time where the processor can, and turned into big-endian order by where
// they stand.
#pragma once

#include <cstddef>
#include <cstdint>

namespace stored {

// The bytes as little-endian 16-bit words (a last odd byte is the low byte
// of a word of its own), added up without folding.
std::uint64_t SumLittleWords(const std::uint8_t* bytes, std::size_t length);
// The same while copying the bytes to `to` (which may not overlap them).
std::uint64_t CopyAndSumLittleWords(std::uint8_t* to, const std::uint8_t* from, std::size_t length);

// A sum folded to 16 bits with its carries brought round: 0 only for 0.
std::uint32_t FoldWordSum(std::uint64_t sum);

// What bytes with the little-endian sum `littleSum` add to the big-endian
// sum of the bytes they stand among, `offset` bytes from its start: at an
// odd offset their little-endian words are its big-endian ones.
inline std::uint32_t BigEndianSumAt(std::uint64_t littleSum, std::size_t offset)
{
    const std::uint32_t folded = FoldWordSum(littleSum);
    return (offset & 1) != 0 ? folded : ((folded & 0xFFu) << 8) | (folded >> 8);
}

} // namespace stored
