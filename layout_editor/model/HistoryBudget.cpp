// How much memory the undo history may keep (see HistoryBudget.h).
#include "HistoryBudget.h"

#include <afx.h>

#include <algorithm>
#include <atomic>

#include "LayoutReadLimits.h"

namespace {

// A test budget set through SetHistoryBudgetForTests; 0 means none is set and the address space
// decides.
std::atomic<size_t> g_testBudget { 0 };

} // namespace

size_t HistoryBudgetFor(unsigned long long addressBytes, long long lamps)
{
    const unsigned long long layout = kOpenLayoutBytesPerLamp * static_cast<unsigned long long>(std::max(lamps, 0LL));
    const unsigned long long used = kProgramAddressBytes + layout;
    const unsigned long long left = addressBytes > used ? addressBytes - used : 0;
    // Only a quarter of what is left goes to the history. When the program and the layout need
    // more than the address space, left is 0 and the floor kMinHistoryBudget applies; 1 GB left
    // gives 256 MB.
    const unsigned long long budget = std::max<unsigned long long>(left / 4, kMinHistoryBudget);
    // The cap keeps the narrowing cast in range where size_t is 32 bits.
    return static_cast<size_t>(std::min<unsigned long long>(budget, static_cast<size_t>(-1)));
}

size_t HistoryBudget(long long lamps)
{
    const size_t test = g_testBudget.load();
    if (test > 0)
        return test;
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof(status);
    if (!::GlobalMemoryStatusEx(&status))
        return HistoryBudgetFor(2ULL << 30, lamps);
    return HistoryBudgetFor(status.ullTotalVirtual, lamps);
}

void SetHistoryBudgetForTests(size_t bytes)
{
    g_testBudget.store(bytes);
}
