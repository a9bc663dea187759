// Processor features asked once (see CpuFeatures.h).
#include "CpuFeatures.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>

namespace {

// The feature bits of leaf 1 (edx, ecx); none where the leaf is missing.
struct FeatureBits {
    unsigned edx = 0;
    unsigned ecx = 0;
};

const FeatureBits& Features()
{
    static const FeatureBits bits = [] {
        FeatureBits f;
        unsigned a = 0, b = 0;
        if (__get_cpuid(1, &a, &b, &f.ecx, &f.edx) == 0)
            f = FeatureBits();
        return f;
    }();
    return bits;
}

} // namespace

bool CpuHasSse2()
{
#if defined(__SSE2__)
    return true; // the build requires it
#else
    return (Features().edx & bit_SSE2) != 0;
#endif
}

bool CpuHasSsse3()
{
    return (Features().ecx & bit_SSSE3) != 0;
}

#else

bool CpuHasSse2()
{
    return false;
}

bool CpuHasSsse3()
{
    return false;
}

#endif
