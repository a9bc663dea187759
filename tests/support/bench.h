// A small timed-tool harness for the benchmarks: each LS_BENCHMARK body runs
// once per call; the harness repeats it until it has run for a while and
// prints the time per call. Bodies may report their own figures with
// Report. A figure counts only when the work it times was done: each body
// checks what its timed calls produced with Check (or Fail), and the
// program then ends with a failure status.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Case {
    std::string name;
    std::function<void()> body;
};

std::vector<Case>& Registry();

struct Registrar {
    Registrar(const char* name, std::function<void()> body) { Registry().push_back({ name, std::move(body) }); }
};

// Seconds on a monotonic clock.
double Now();
// Processor seconds (user and kernel) of every thread of this process so
// far: on a busy machine the wall time of a job swings with the other
// processes, its processor time much less.
double ProcessSeconds();

// Wall and processor seconds of one piece of work (or per call).
struct Times {
    double wall = 0;
    double cpu = 0;
    Times operator/(double n) const { return { wall / n, cpu / n }; }
};

// Times the work between its start (or Restart) and Elapsed.
class Stopwatch {
public:
    Stopwatch() { Restart(); }
    void Restart();
    Times Elapsed() const;

private:
    double m_wall = 0;
    double m_cpu = 0;
};

// Runs body repeatedly (at least once, at most until minSeconds passed) and
// returns the mean seconds per call.
double Measure(const std::function<void()>& body, double minSeconds = 0.5);
// The same with the processor time per call beside the wall time.
Times MeasureTimes(const std::function<void()>& body, double minSeconds = 0.5);

// Prints "name: value unit" in the common report format.
void Report(const char* name, double value, const char* unit);
// Prints the wall time (times scale, in unit) in the report format and
// under it the processor time.
void ReportTimes(const char* name, Times times, double scale, const char* unit);
// Prints the ratio of two timed jobs' wall times in the report format, and
// under it their processor times per call and the same ratio of those.
void ReportRatio(const char* name, Times numerator, Times denominator, const char* unit);

// Prints "FAILED: what" and makes the program end with a failure status.
void Fail(const char* what);
// Fails with `what` unless ok; returns ok.
bool Check(bool ok, const char* what);
// True when nothing failed so far.
bool AllPassed();

} // namespace bench

#define LS_BENCH_CAT2(a, b) a##b
#define LS_BENCH_CAT(a, b) LS_BENCH_CAT2(a, b)
#define LS_BENCHMARK(name)                                                                                             \
    static void LS_BENCH_CAT(bench_fn_, name)();                                                                       \
    static bench::Registrar LS_BENCH_CAT(bench_reg_, name)(#name, &LS_BENCH_CAT(bench_fn_, name));                     \
    static void LS_BENCH_CAT(bench_fn_, name)()
