// Word sums of the Internet checksum (see WordSums.h).
#include "WordSums.h"

#include "CpuFeatures.h"

#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <emmintrin.h>
#define WORD_SUMS_WIDE 1
#endif

namespace stored {

namespace {

#ifdef WORD_SUMS_WIDE
// Sixteen bytes a round (length a multiple of 16), copied when kCopy. Each
// 32-bit lane takes at most 2 x 65535 a round: 16384 rounds cannot
// overflow it.
template <bool kCopy>
__attribute__((target("sse2"))) std::uint64_t SumWide(std::uint8_t* to, const std::uint8_t* from, std::size_t length)
{
    constexpr std::size_t kRoundsPerLaneSum = 16384;
    const __m128i low = _mm_set1_epi32(0xFFFF);
    std::uint64_t total = 0;
    while (length > 0) {
        const std::size_t n = length < 16 * kRoundsPerLaneSum ? length : 16 * kRoundsPerLaneSum;
        // Two sums, so that no round waits for the previous round's
        // addition.
        __m128i lows = _mm_setzero_si128();
        __m128i highs = _mm_setzero_si128();
        for (std::size_t i = 0; i < n; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
            if (kCopy)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), v);
            lows = _mm_add_epi32(lows, _mm_and_si128(v, low));
            highs = _mm_add_epi32(highs, _mm_srli_epi32(v, 16));
        }
        const __m128i lanes = _mm_add_epi32(lows, highs);
        std::uint32_t lane[4];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lane), lanes);
        total += std::uint64_t(lane[0]) + lane[1] + lane[2] + lane[3];
        from += n;
        to += kCopy ? n : 0;
        length -= n;
    }
    return total;
}
#endif

// Four bytes at a time as one 32-bit word (two 16-bit words with the
// carry between them kept), then the last two or one.
std::uint64_t SumNarrow(const std::uint8_t* bytes, std::size_t length)
{
    std::uint64_t total = 0;
    std::size_t i = 0;
    for (; i + 4 <= length; i += 4) {
        std::uint32_t v = 0;
        std::memcpy(&v, bytes + i, sizeof v);
        total += v;
    }
    for (; i + 1 < length; i += 2)
        total += std::uint32_t(bytes[i]) | (std::uint32_t(bytes[i + 1]) << 8);
    if (i < length)
        total += bytes[i];
    return total;
}

} // namespace

std::uint64_t SumLittleWords(const std::uint8_t* bytes, std::size_t length)
{
#ifdef WORD_SUMS_WIDE
    if (length >= 16 && CpuHasSse2()) {
        const std::size_t wide = length & ~std::size_t(15);
        return SumWide<false>(nullptr, bytes, wide) + SumNarrow(bytes + wide, length - wide);
    }
#endif
    return SumNarrow(bytes, length);
}

std::uint64_t CopyAndSumLittleWords(std::uint8_t* to, const std::uint8_t* from, std::size_t length)
{
#ifdef WORD_SUMS_WIDE
    if (length >= 16 && CpuHasSse2()) {
        const std::size_t wide = length & ~std::size_t(15);
        const std::uint64_t sum = SumWide<true>(to, from, wide);
        std::memcpy(to + wide, from + wide, length - wide);
        return sum + SumNarrow(from + wide, length - wide);
    }
#endif
    std::memcpy(to, from, length);
    return SumNarrow(from, length);
}

std::uint32_t FoldWordSum(std::uint64_t sum)
{
    sum = (sum & 0xFFFFFFFFu) + (sum >> 32);
    sum = (sum & 0xFFFFFFFFu) + (sum >> 32);
    sum = (sum & 0xFFFFu) + (sum >> 16);
    sum = (sum & 0xFFFFu) + (sum >> 16);
    return std::uint32_t(sum);
}

} // namespace stored
