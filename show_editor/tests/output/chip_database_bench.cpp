// Opens a chip database of 30,000 chip sections in one category and builds
// the chip menu; beside it reads the same file's bytes, the least any
// reading of the file costs on the same machine.
#include "bench.h"

#include "ChipDatabase.h"

#include <string>
#include <vector>

namespace {

// GetTempPathW returns the temp folder with a trailing backslash, so the name is simply appended
// to it.
CString TempPath(const wchar_t* name)
{
    WCHAR folder[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH, folder);
    return CString(folder) + name;
}

// CREATE_ALWAYS creates or truncates the file. The text goes out in one WriteFile call, and the
// result counts as success only if every byte was written.
bool WriteAll(const CString& path, const std::string& text)
{
    HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok = ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(file);
    return ok && written == text.size();
}

// Returns an empty vector when the file can't be opened. Otherwise the vector is sized from
// GetFileSize and filled by one ReadFile, and the caller checks the size against what was written.
std::vector<BYTE> ReadAll(const CString& path)
{
    std::vector<BYTE> bytes;
    HANDLE file = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(::GetFileSize(file, nullptr));
    DWORD read = 0;
    ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    ::CloseHandle(file);
    return bytes;
}

} // namespace

LS_BENCHMARK(ChipMenuOf30000Sections)
{
    const CString path = TempPath(L"bench_chip.ini");
    // One category line, then 30,000 chip sections from C_1 to C_30000, each with the same three
    // keys.
    std::string text = "[CHIPS]\r\n1=C\r\n";
    for (int k = 1; k <= 30000; ++k)
        text += "[C_" + std::to_string(k) + "]\r\nName=C" + std::to_string(k) + "\r\nChipChannel=3\r\nGray=4096\r\n";
    if (!bench::Check(WriteAll(path, text), "the chip database could not be written"))
        return;
    std::size_t items = 0;
    // The database is constructed, opened and turned into a menu inside the lambda, so every timed
    // run pays for opening the file as well as building the menu.
    const bench::Times menu = bench::MeasureTimes(
        [&] {
            CChipDatabase db;
            db.Open(path);
            const std::vector<ChipMenuCategory> categories = db.BuildMenu();
            // An empty menu counts as zero items, so the count check below fails instead of
            // calling front() on an empty vector.
            items = categories.empty() ? 0 : categories.front().chips.size();
        },
        1.0);
    std::size_t read = 0;
    // The baseline: the same file read straight into memory with no parsing.
    const bench::Times raw = bench::MeasureTimes([&] { read = ReadAll(path).size(); }, 1.0);
    bench::Report("chip menu items", static_cast<double>(items), "");
    // As many chips as the 16-bit command ids number.
    bench::Check(items == kLastChipCommand - kFirstChipCommand + 1, "the menu does not list every chip it can");
    // A read that matches the written size shows the baseline really read the whole file, so the
    // ratio compares like with like.
    bench::Check(read == text.size(), "the raw read did not read the file");
    bench::Report("open and build the menu", menu.wall * 1000.0, "ms");
    bench::Report("read the file's bytes", raw.wall * 1000.0, "ms");
    bench::ReportRatio("ratio", menu, raw, "x");
    ::DeleteFileW(path);
}
