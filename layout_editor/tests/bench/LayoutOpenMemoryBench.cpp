// Memory an opened layout costs per lamp: a layout of 1024 ports of 3072
// lamps (3,145,728 lamps, a fifth of the largest the format holds) is saved
// and opened beside the model it was saved from, and the process's
// committed bytes are read before the open, after it, once every port's
// cell index is built, and once the room for the first edits is set aside.
// The open's peak adds the file's bytes, held while the layout is built.
// The figures per lamp are those the open limit (LayoutReadLimits.h) is
// worked out from; the limits they give for a 2 GB and a 4 GB address
// space are printed beside them.
#include "bench.h"

#include <windows.h>

#include <psapi.h>

#include <memory>
#include <vector>

#include "LayoutBenchFiles.h"
#include "LampTypeList.h"
#include "LayoutFile.h"
#include "LayoutReadLimits.h"

namespace {

constexpr int kPorts = 1024;
constexpr int kLampsPerPort = kMaxPortPoints;
constexpr long long kLamps = static_cast<long long>(kPorts) * kLampsPerPort;

struct Memory {
    double committedBytes = 0;
};

Memory Now()
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    ::GetProcessMemoryInfo(
        ::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters));
    return { static_cast<double>(counters.PagefileUsage) };
}

} // namespace

LS_BENCHMARK(layout_open_memory_per_lamp)
{
    ResetLampTypeList();
    const CString path = BenchTempPath(L"layoutmemory_bench", L"layout", L".lpx");
    // The source stays while the layout is opened, so that the open takes
    // fresh memory rather than what the source gave back.
    std::unique_ptr<CLayoutData> source = BuildFullPortsLayout(kPorts, 4096, 768);
    CLayoutProjectSettings settings;
    settings.SetControllers(kPorts / 8, 8);
    const BYTE key[kLayoutKeyBytes] = { 1, 2, 3, 4, 5 };
    if (!bench::Check(
            WriteLayoutFile(*source, path, settings, key) == LayoutWriteResult::Ok, "the layout was not saved"))
        return;

    CBenchLayoutView view;
    auto opened = std::make_unique<CLayoutData>();
    const Memory before = Now();
    const bool read = ReadLayoutFile(&view, path, *opened) == LayoutReadResult::Ok;
    const Memory afterOpen = Now();
    std::vector<BYTE> file;
    const bool sized = ReadWholeFile(path, file);
    const size_t fileSize = file.size();
    file = std::vector<BYTE>();
    ::DeleteFileW(path);
    bench::Check(sized && fileSize > 0, "the saved file could not be read");
    if (!bench::Check(read && LampsOf(*opened) == kLamps, "the layout was not read whole"))
        return;

    // Every port's cell index, as the look-ups of the editor build them.
    int found = 0;
    for (int p = 0; p < opened->GetPortCount(); ++p) {
        const CLPoint& first = opened->GetPort(p).GetPoint(0);
        found += opened->GetPort(p).HasPointAt(first.x, first.y) ? 1 : 0;
    }
    const Memory afterIndex = Now();
    bench::Check(found == kPorts, "the cell look-ups did not find the lamps");
    opened->ReserveForEdits();
    const Memory afterReserve = Now();
    bench::Check(opened->Spares().GetBytes() >= static_cast<size_t>(kLamps) * (sizeof(CLPoint) + sizeof(int)),
        "no room was set aside for the first edits");

    const double n = static_cast<double>(kLamps);
    const double held = (afterOpen.committedBytes - before.committedBytes) / n;
    const double fileBytes = static_cast<double>(fileSize) / n;
    const double peak = held + fileBytes;
    const double index = (afterIndex.committedBytes - afterOpen.committedBytes) / n;
    const double reserve = (afterReserve.committedBytes - afterIndex.committedBytes) / n;
    bench::Report("lamps opened", n, "lamps");
    bench::Report("lamp record (sizeof CLPoint, the same in the 32-bit build)", sizeof(CLPoint), "bytes");
    bench::Report("open layout per lamp", held, "bytes");
    bench::Report("file bytes per lamp", fileBytes, "bytes");
    bench::Report("peak of the open per lamp (new layout and file bytes)", peak, "bytes");
    bench::Report("cell index per lamp", index, "bytes");
    bench::Report("room for the first edits per lamp (idle time)", reserve, "bytes");
    bench::Report(
        "held per lamp once indexed, the limit's figure", static_cast<double>(kOpenLayoutBytesPerLamp), "bytes");
    bench::Report("open limit in a 2 GB address space", static_cast<double>(MaxOpenLampsFor(2ULL << 30)), "lamps");
    bench::Report("open limit in a 4 GB address space", static_cast<double>(MaxOpenLampsFor(4ULL << 30)), "lamps");
    bench::Check(held + index <= static_cast<double>(kOpenLayoutBytesPerLamp) + 1,
        "an open layout costs more than the open limit allows for");
    bench::Check(held <= static_cast<double>(kBuiltLayoutBytesPerLamp) + 1
            && fileBytes <= static_cast<double>(kReadFileBytesPerLamp) + 1,
        "the open's peak costs more than the open limit allows for");
}
