// FFmpeg's decoders compute with the MMX registers, which are the x87
// floating point registers, and some of their error paths return without
// handing them back (an MJPEG scan cut short by a marker inside it):
// floating point code run after them on the same thread then gets nothing
// but NaN, and the system's drawing of a picture draws nothing. Every
// decode is followed by this, on the thread that made it.
#pragma once

#include <mmintrin.h>

inline void HandBackMmxRegisters()
{
    _mm_empty();
}
