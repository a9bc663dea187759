// The word sums of the stored datagrams' checksums: the little-endian sums
// of any run of bytes, placed at any offset, add up to the big-endian word
// sum taken byte by byte, whether the processor sums sixteen bytes at a time
// or not; and a copy that sums copies exactly its bytes.
#include <gtest/gtest.h>

#include "WordSums.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using stored::BigEndianSumAt;
using stored::CopyAndSumLittleWords;
using stored::FoldWordSum;
using stored::SumLittleWords;

// Byte by byte: even offsets are the high bytes of big-endian words.
std::uint32_t BigEndianSum(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to)
{
    std::uint64_t sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += (i % 2 == 0) ? std::uint32_t(bytes[i]) << 8 : bytes[i];
    return FoldWordSum(sum);
}

TEST(WordSums, PiecesAtAnyOffsetAddUpToTheBigEndianSum)
{
    std::mt19937 random(7);
    std::vector<std::uint8_t> bytes(4096 + 64);
    for (std::uint8_t& b : bytes)
        b = std::uint8_t(random());
    bytes[100] = bytes[101] = 0xFF; // carries round the fold
    for (std::size_t length : { 0u, 1u, 2u, 3u, 15u, 16u, 17u, 31u, 33u, 255u, 1472u, 4096u }) {
        for (std::size_t offset = 0; offset < 8; ++offset) {
            SCOPED_TRACE(testing::Message() << length << " bytes at " << offset);
            const std::uint8_t* start = bytes.data() + offset;
            // The run split at an odd point: both pieces where they stand.
            const std::size_t split = length / 3 | 1;
            const std::size_t first = split < length ? split : length;
            const std::uint64_t pieces = BigEndianSumAt(SumLittleWords(start, first), offset)
                + BigEndianSumAt(SumLittleWords(start + first, length - first), offset + first);
            EXPECT_EQ(FoldWordSum(pieces), BigEndianSum(bytes, offset, offset + length));

            std::vector<std::uint8_t> copy(length + 2, 0xA5);
            const std::uint64_t copied = CopyAndSumLittleWords(copy.data() + 1, start, length);
            EXPECT_EQ(FoldWordSum(BigEndianSumAt(copied, offset)), BigEndianSum(bytes, offset, offset + length));
            EXPECT_TRUE(std::equal(start, start + length, copy.begin() + 1));
            EXPECT_EQ(copy.front(), 0xA5);
            EXPECT_EQ(copy.back(), 0xA5);
        }
    }
}

TEST(WordSums, OnlyNothingFoldsToZero)
{
    const std::vector<std::uint8_t> zeros(64, 0);
    EXPECT_EQ(FoldWordSum(SumLittleWords(zeros.data(), zeros.size())), 0u);
    const std::vector<std::uint8_t> ones(64, 0xFF);
    EXPECT_EQ(FoldWordSum(SumLittleWords(ones.data(), ones.size())), 0xFFFFu);
}

} // namespace
