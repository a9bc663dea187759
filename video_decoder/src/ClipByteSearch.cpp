// FindByte: see ClipByteSearch.h.
#include "ClipByteSearch.h"

#include <emmintrin.h>

namespace {
constexpr size_t kLane = 16;
// Four lanes a turn: one test of the four compares' union, the bytes
// found only then told apart.
constexpr size_t kTurn = 4 * kLane;

// A 0xFF followed by 0x00, by 0xFF or by 0xD0 to 0xD7 (the top five bits 11010) stays inside an
// entropy-coded scan.
bool InScan(uint8_t after)
{
    return after == 0 || after == 0xFF || (after & 0xF8) == 0xD0;
}

const uint8_t* FirstIn(const uint8_t* from, const uint8_t* end, uint8_t value)
{
    for (; from < end; ++from) {
        if (*from == value)
            return from;
    }
    return end;
}
} // namespace

const uint8_t* FindByte(const uint8_t* from, const uint8_t* end, uint8_t value)
{
    // An empty or reversed range gives `end` without reading anything.
    if (from >= end)
        return end;
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(value));
    const auto lanes = [&wanted](const uint8_t* at) {
        return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), wanted);
    };
    for (; size_t(end - from) >= kTurn; from += kTurn) {
        const __m128i a = lanes(from);
        const __m128i b = lanes(from + kLane);
        const __m128i c = lanes(from + 2 * kLane);
        const __m128i d = lanes(from + 3 * kLane);
        // A single mask test of the four compares' union covers 64 bytes; the lanes are told apart
        // only on a hit.
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) == 0)
            continue;
        const int masks[4] = { _mm_movemask_epi8(a), _mm_movemask_epi8(b), _mm_movemask_epi8(c), _mm_movemask_epi8(d) };
        // Lanes are tried in memory order, and the lowest set mask bit is the earliest byte, so
        // the first match is returned.
        for (size_t lane = 0; lane < 4; ++lane) {
            if (masks[lane] != 0)
                return from + lane * kLane + size_t(__builtin_ctz(unsigned(masks[lane])));
        }
    }
    // Whole lanes left after the turns come next, and the last 0 to 15 bytes go byte by byte.
    for (; size_t(end - from) >= kLane; from += kLane) {
        const int mask = _mm_movemask_epi8(lanes(from));
        if (mask != 0)
            return from + size_t(__builtin_ctz(unsigned(mask)));
    }
    return FirstIn(from, end, value);
}

const uint8_t* FindScanMarker(const uint8_t* from, const uint8_t* end)
{
    const __m128i marker = _mm_set1_epi8(static_cast<char>(0xFF));
    const __m128i zero = _mm_setzero_si128();
    const __m128i restartBits = _mm_set1_epi8(static_cast<char>(0xF8));
    const __m128i restart = _mm_set1_epi8(static_cast<char>(0xD0));
    const auto load = [](const uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    // Each 0xFF of the lane whose next byte (the lane read one byte on) is
    // none of those a scan holds after one.
    const auto ending = [&](const uint8_t* at) {
        const __m128i after = load(at + 1);
        const __m128i held = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(after, zero), _mm_cmpeq_epi8(after, marker)),
            _mm_cmpeq_epi8(_mm_and_si128(after, restartBits), restart));
        // Only 0xFF bytes whose next byte is not one a scan holds after 0xFF are kept.
        return _mm_movemask_epi8(_mm_andnot_si128(held, _mm_cmpeq_epi8(load(at), marker)));
    };
    // A turn reads one byte past its lanes.
    for (; from < end && size_t(end - from) > kTurn; from += kTurn) {
        const __m128i any
            = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(load(from), marker), _mm_cmpeq_epi8(load(from + kLane), marker)),
                _mm_or_si128(
                    _mm_cmpeq_epi8(load(from + 2 * kLane), marker), _mm_cmpeq_epi8(load(from + 3 * kLane), marker)));
        // The quick test looks for any 0xFF; most of these lie inside the scan, and `ending` then
        // drops them.
        if (_mm_movemask_epi8(any) == 0)
            continue;
        for (size_t lane = 0; lane < 4; ++lane) {
            const int mask = ending(from + lane * kLane);
            if (mask != 0)
                return from + lane * kLane + size_t(__builtin_ctz(unsigned(mask)));
        }
    }
    // The loop stops with one byte left, so a 0xFF in the last place, which has no following byte,
    // is never returned.
    for (; from < end && size_t(end - from) > 1; ++from) {
        if (*from == 0xFF && !InScan(from[1]))
            return from;
    }
    return end;
}
