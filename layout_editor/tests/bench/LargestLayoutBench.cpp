// Saves the largest layout the format holds: every one of the 5120 ports
// full with 3072 lamps (15,728,640 lamps, one a cell on a 4096 x 3840 grid).
// Only a large-address-aware editor on a 64-bit system has the address space
// to open it: the 32-bit build of this tool, with 2 GB, must refuse it from
// the file's size before it reads anything, and name its limit; the 64-bit
// build (the benchmarks of a machine that cannot run 32-bit programs) has
// the address space, and must open it whole.
// The file is deleted afterwards, unless LEDSUITE_KEEP_LARGEST_LAYOUT names
// where to write it: then it stays there, for opening it in the editor.
#include "bench.h"

#include <windows.h>

#include <memory>

#include "LayoutBenchFiles.h"
#include "LampTypeList.h"
#include "LayoutFile.h"
#include "LayoutReadLimits.h"

namespace {

constexpr int kWidth = 4096;
constexpr int kHeight = static_cast<int>(kMaxLayoutLamps / kWidth);
static_assert(static_cast<long long>(kWidth) * kHeight == kMaxLayoutLamps);

// The path LEDSUITE_KEEP_LARGEST_LAYOUT names, or empty.
CString KeptPath()
{
    WCHAR path[MAX_PATH + 1] = {};
    const DWORD n = ::GetEnvironmentVariableW(L"LEDSUITE_KEEP_LARGEST_LAYOUT", path, MAX_PATH + 1);
    return n > 0 && n <= MAX_PATH ? CString(path) : CString();
}

} // namespace

LS_BENCHMARK(layout_largest_save)
{
    ResetLampTypeList();
    const CString kept = KeptPath();
    const CString path = kept.IsEmpty() ? BenchTempPath(L"layoutlargest_bench", L"layout", L".lpx") : kept;

    double start = bench::Now();
    std::unique_ptr<CLayoutData> layout = BuildFullPortsLayout(kMaxLayoutPorts, kWidth, kHeight);
    bench::Report("build the model", bench::Now() - start, "s");
    CLayoutProjectSettings settings;
    settings.SetControllers(kMaxLayoutPorts / 8, 8);
    start = bench::Now();
    const bool saved = WriteLayoutFile(*layout, path, settings) == LayoutWriteResult::Ok;
    bench::Report("save", bench::Now() - start, "s");
    layout.reset();
    if (!bench::Check(saved, "the layout was not saved"))
        return;

    WIN32_FILE_ATTRIBUTE_DATA attributes = {};
    const bool sized = ::GetFileAttributesExW(path, GetFileExInfoStandard, &attributes) != FALSE;
    const double bytes = static_cast<double>(
        (static_cast<unsigned long long>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow);
    bench::Check(sized && bytes > static_cast<double>(kMaxLayoutLamps) * kLayoutLampRecordSize,
        "the file is smaller than its lamp records");
    bench::Report("lamps", static_cast<double>(kMaxLayoutLamps), "lamps");
    bench::Report("file size", bytes / (1 << 20), "MiB");

    CBenchLayoutView view;
    CLayoutData opened;
    LayoutReadDetails details;
    start = bench::Now();
    const LayoutReadResult read = ReadLayoutFile(&view, path, opened, &details);
    const double openSeconds = bench::Now() - start;
    bench::Report("open limit of this process", static_cast<double>(MaxOpenLamps()), "lamps");
    if constexpr (sizeof(void*) == 4) {
        // This tool is not large-address-aware.
        bench::Check(read == LayoutReadResult::TooLarge && details.lampLimit == MaxOpenLamps()
                && details.lampLimit < kMaxLayoutLamps,
            "a 2 GB process did not refuse the largest layout with its limit");
    } else {
        bench::Report("open", openSeconds, "s");
        bench::Check(MaxOpenLamps() == kMaxLayoutLamps && read == LayoutReadResult::Ok
                && opened.GetPortCount() == kMaxLayoutPorts && LampsOf(opened) == kMaxLayoutLamps,
            "a 64-bit process did not open the largest layout whole");
    }
    if (kept.IsEmpty())
        ::DeleteFileW(path);
}
