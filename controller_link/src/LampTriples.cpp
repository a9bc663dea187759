// Four lamps per byte shuffle (see LampTriples.h).
#include "LampTriples.h"

#include "CpuFeatures.h"

#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <tmmintrin.h>
#define LAMP_TRIPLES_SHUFFLE 1
#endif

#ifdef LAMP_TRIPLES_SHUFFLE

namespace {

// The last group is stored as its 12 bytes alone, the others 16 bytes
// wide.
__attribute__((target("ssse3"))) void ShuffleGroups(
    std::uint8_t* out, const std::uint8_t* pixel, const LampShuffle& lamps, std::uint32_t groups)
{
    const __m128i shuffle = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lamps.mask));
    // A group read backwards starts 12 bytes lower.
    const std::uint8_t* p = lamps.step > 0 ? pixel : pixel - 12;
    const std::ptrdiff_t move = lamps.step > 0 ? 16 : -16;
    for (std::uint32_t g = 1; g < groups; ++g, p += move, out += 12) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(pixels, shuffle));
    }
    const __m128i last = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), shuffle);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), last);
    const std::uint32_t high = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(last, 8)));
    std::memcpy(out + 8, &high, 4);
}

} // namespace

LampShuffle MakeLampShuffle(int step, const std::uint8_t order[3])
{
    LampShuffle lamps;
    if ((step != 4 && step != -4) || order[0] > 3 || order[1] > 3 || order[2] > 3 || !CpuHasSsse3())
        return lamps;
    // Output byte 3 j + k of a group is byte order[k] of its lamp j; the
    // last 4 bytes are 0.
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 3; ++k)
            lamps.mask[3 * j + k] = static_cast<std::int8_t>((step > 0 ? 4 * j : 12 - 4 * j) + order[k]);
    for (int i = 12; i < 16; ++i)
        lamps.mask[i] = -128;
    lamps.step = step;
    return lamps;
}

std::uint32_t MapLampTriplesWide(
    std::uint8_t* out, const std::uint8_t* pixel, const LampShuffle& shuffle, std::uint32_t units)
{
    const std::uint32_t groups = units / 4;
    if (shuffle.step == 0 || groups == 0)
        return 0;
    ShuffleGroups(out, pixel, shuffle, groups);
    return groups * 4;
}

#else

LampShuffle MakeLampShuffle(int, const std::uint8_t[3])
{
    return {};
}

std::uint32_t MapLampTriplesWide(std::uint8_t*, const std::uint8_t*, const LampShuffle&, std::uint32_t)
{
    return 0;
}

#endif
