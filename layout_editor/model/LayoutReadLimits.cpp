// How large a layout this process can open (see LayoutReadLimits.h).
#include "LayoutReadLimits.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "LayoutFileFormat.h"

namespace {

std::atomic<long long> g_testLimit { 0 };
std::atomic<int> g_failAtPort { -1 };

// What a current-format file holds besides its lamp records, at most: the
// header with every text and list at its largest, each port's block and
// both tables full, and the curves.
constexpr unsigned long long kMaxCurrentHeaderBytes = kLayoutHeaderOffset + 0xFFFF;
constexpr unsigned long long kMaxCurrentPortBytes = (2 + 2 + 2 + 2 + kMaxLayoutAnsiBytes + 1 + 2 + 4 + 1)
    + 2 * (2 + 2 + static_cast<unsigned long long>(kPortTableSize));
constexpr unsigned long long kMaxCurrentCurveBytes = 1 + kMaxUserCurves * kCurveEntries;

// The archive stores a lamp in 16 bytes (cell and normalised position);
// its header, settings and per-port texts take at most this much besides.
constexpr unsigned long long kArchiveBytesPerLamp = 16;
constexpr unsigned long long kMaxArchiveOtherBytes = 64ULL << 20;

// The figures per lamp count this lamp record; the 32-bit build's is as
// large (its virtual table pointer is smaller, its doubles are aligned to 8).
static_assert(sizeof(CLPoint) == 48);

} // namespace

long long MaxOpenLampsFor(unsigned long long addressBytes)
{
    if (addressBytes <= kProgramAddressBytes)
        return 0;
    const unsigned long long perLamp = kOpenLayoutBytesPerLamp + kBuiltLayoutBytesPerLamp + kReadFileBytesPerLamp;
    const unsigned long long lamps = (addressBytes - kProgramAddressBytes) / perLamp;
    if (lamps >= static_cast<unsigned long long>(kMaxLayoutLamps))
        return kMaxLayoutLamps;
    return static_cast<long long>(lamps / 100000 * 100000);
}

long long MaxOpenLamps()
{
    const long long test = g_testLimit.load();
    if (test > 0)
        return test;
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof(status);
    if (!::GlobalMemoryStatusEx(&status))
        return MaxOpenLampsFor(2ULL << 30);
    return MaxOpenLampsFor(status.ullTotalVirtual);
}

void SetMaxOpenLampsForTests(long long lamps)
{
    g_testLimit.store(std::max(lamps, 0LL));
}

unsigned long long MaxLayoutFileBytesFor(long long lamps, bool archive)
{
    const unsigned long long n = static_cast<unsigned long long>(std::max(lamps, 0LL));
    if (archive)
        return n * kArchiveBytesPerLamp + kMaxArchiveOtherBytes;
    return n * kLayoutLampRecordSize + kMaxCurrentHeaderBytes + kMaxLayoutPorts * kMaxCurrentPortBytes
        + kMaxCurrentCurveBytes;
}

LayoutReadResult JudgeKeptLamps(const KeptLampCheck& kept, LayoutReadDetails* details)
{
    if (kept.badCell)
        return LayoutReadResult::BadLampCell;
    const long long limit = MaxOpenLamps();
    if (kept.lamps > limit) {
        if (details != nullptr) {
            details->lamps = kept.lamps;
            details->lampLimit = limit;
        }
        return LayoutReadResult::TooLarge;
    }
    return LayoutReadResult::Ok;
}

void SetLayoutReadFailureForTests(int port)
{
    g_failAtPort.store(port);
}

void CheckLayoutReadMemory(int port)
{
    const int failAt = g_failAtPort.load();
    if (failAt >= 0 && port == failAt)
        throw std::bad_alloc();
}
