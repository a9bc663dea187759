// Runs every registered benchmark, or those whose name contains argv[1];
// after each, its whole wall and processor time.
#include "bench.h"
#include "crash_guard.h"

#include <windows.h>

#include <cstdint>
#include <cwchar>

namespace bench {

std::vector<Case>& Registry()
{
    // A function-local static, so each Registrar's static initialiser can add its case before
    // main, whatever the order in which translation units initialise.
    static std::vector<Case> cases;
    return cases;
}

double Now()
{
    // The counter's frequency is read only once; each call divides the counter's ticks by ticks
    // per second.
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(freq.QuadPart);
}

double ProcessSeconds()
{
    FILETIME created {}, exited {}, kernel {}, user {};
    // On failure both readings are 0, so a Stopwatch then reports 0 processor time.
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0;
    // FILETIME counts 100-nanosecond units, so 25,000,000 units give 2.5 seconds.
    auto seconds
        = [](const FILETIME& t) { return double((std::uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) * 1e-7; };
    return seconds(kernel) + seconds(user);
}

void Stopwatch::Restart()
{
    m_cpu = ProcessSeconds();
    m_wall = Now();
}

Times Stopwatch::Elapsed() const
{
    const double wall = Now() - m_wall;
    return { wall, ProcessSeconds() - m_cpu };
}

Times MeasureTimes(const std::function<void()>& body, double minSeconds)
{
    int calls = 0;
    const Stopwatch watch;
    Times elapsed;
    // The body always runs at least once. The million-call cap stops very short bodies: one of 100
    // ns stops after 0.1 s, before minSeconds.
    do {
        body();
        ++calls;
        elapsed = watch.Elapsed();
    } while (elapsed.wall < minSeconds && calls < 1000000);
    // Both times are per call: 0.6 s of wall time over 3 calls gives 0.2 s.
    return elapsed / calls;
}

double Measure(const std::function<void()>& body, double minSeconds)
{
    return MeasureTimes(body, minSeconds).wall;
}

void Report(const char* name, double value, const char* unit)
{
    std::printf("%-48s %14.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

void ReportTimes(const char* name, Times times, double scale, const char* unit)
{
    Report(name, times.wall * scale, unit);
    Report("  processor time", times.cpu * scale, unit);
}

void ReportRatio(const char* name, Times numerator, Times denominator, const char* unit)
{
    // A zero denominator reports 0 rather than dividing by it.
    Report(name, denominator.wall > 0 ? numerator.wall / denominator.wall : 0, unit);
    char cpu[96];
    std::snprintf(cpu, sizeof cpu, "  processor time %.3f / %.3f ms", numerator.cpu * 1000, denominator.cpu * 1000);
    Report(cpu, denominator.cpu > 0 ? numerator.cpu / denominator.cpu : 0, unit);
}

namespace {
int g_failures = 0;
} // namespace

void Fail(const char* what)
{
    ++g_failures;
    std::printf("FAILED: %s\n", what);
    std::fflush(stdout);
}

bool Check(bool ok, const char* what)
{
    if (!ok)
        Fail(what);
    return ok;
}

bool AllPassed()
{
    return g_failures == 0;
}

} // namespace bench

int wmain(int argc, wchar_t** argv)
{
    // No context is given, so a crash report names no benchmark; the "==" line printed before each
    // body shows which one ran.
    lstest::InstallCrashGuard();
    for (const auto& c : bench::Registry()) {
        if (argc > 1) {
            // This is a case-sensitive substring match against the name, widened one char at a
            // time.
            std::wstring filter = argv[1];
            std::wstring wname(c.name.begin(), c.name.end());
            if (wname.find(filter) == std::wstring::npos)
                continue;
        }
        std::printf("== %s\n", c.name.c_str());
        std::fflush(stdout);
        const bench::Stopwatch watch;
        c.body();
        const bench::Times times = watch.Elapsed();
        std::printf("(%s: %.2f s, processor time %.2f s)\n", c.name.c_str(), times.wall, times.cpu);
        std::fflush(stdout);
    }
    // Any Fail or failed Check gives status 1, even when every benchmark ran to its end.
    return bench::AllPassed() ? 0 : 1;
}
