// Free processors of the machine (see FreeProcessors.h).
#include "FreeProcessors.h"

#include <atomic>
#include <cwchar>

namespace {

#ifdef LEDSUITE_TEST_SETTINGS
std::atomic<double> g_fixed { -2 }; // -2: not read from the environment yet
#else
std::atomic<double> g_fixed { -1 };
#endif

double Fixed()
{
    double fixed = g_fixed.load();
#ifdef LEDSUITE_TEST_SETTINGS
    if (fixed == -2) {
        wchar_t text[32] = {};
        const DWORD length = GetEnvironmentVariableW(L"LEDSUITE_FREE_PROCESSORS", text, 32);
        // The environment is read once. A value outside 0..4096 becomes -1, and so does NaN, since
        // every comparison with it is false.
        fixed = length > 0 && length < 32 ? std::wcstod(text, nullptr) : -1;
        if (!(fixed >= 0 && fixed <= 4096)) // a hostile value counts as none
            fixed = -1;
        double expected = -2;
        // If another thread or SetForTests stored a value first, that value wins and is the one
        // returned.
        g_fixed.compare_exchange_strong(expected, fixed);
        fixed = g_fixed.load();
    }
#endif
    return fixed;
}

} // namespace

void CFreeProcessors::SetForTests(double free)
{
    // Any negative value is stored as -1, which lifts the fixed answer.
    g_fixed = free >= 0 ? free : -1;
}

double CFreeProcessors::Sample()
{
    const double fixed = Fixed();
    if (fixed >= 0)
        return fixed;
    LARGE_INTEGER now {};
    LARGE_INTEGER frequency {};
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    // Within 0.1 s of the last sample, the previous result is returned without reading the system
    // times.
    if (m_lastTicks != 0 && now.QuadPart - m_lastTicks < frequency.QuadPart / 10)
        return m_free < 0 ? 1e9 : m_free;
    FILETIME idle {};
    FILETIME kernel {};
    FILETIME user {};
    if (!GetSystemTimes(&idle, &kernel, &user))
        return 1e9;
    const unsigned long long idleTime
        = (static_cast<unsigned long long>(idle.dwHighDateTime) << 32) | idle.dwLowDateTime;
    // The first call only records a baseline. An idle time that went backwards keeps the previous
    // result.
    if (m_lastTicks != 0 && idleTime >= m_lastIdle) {
        // Idle time in 100 ns units over the wall time in the same units.
        const double wall = double(now.QuadPart - m_lastTicks) * 1e7 / double(frequency.QuadPart);
        // GetSystemTimes sums idle time over all processors. An idle growth of 3e6 units over 0.1
        // s of wall time (1e6 units) gives 3 free processors.
        m_free = double(idleTime - m_lastIdle) / wall;
    }
    m_lastTicks = now.QuadPart;
    m_lastIdle = idleTime;
    return m_free < 0 ? 1e9 : m_free;
}
