// Writes and reads a layout of 1,000,000 lamps (400 ports of 2,500) in the
// archive format, in memory, and opens it through the layout document from
// a scrambled file, to compare with the current format's benchmark.
#include "bench.h"

#include <memory>
#include <vector>

#include "ByteBufferFile.h"
#include "EditorSettings.h"
#include "FileScrambler.h"
#include "LayoutArchive.h"
#include "PannexDoc.h"

namespace {

// 400 ports of 2,500 lamps make the 1,000,000 lamps the reports name; kPorts must divide by 8,
// since SetControllers below shares the ports among controllers of 8 ports each.
constexpr int kPorts = 400;
constexpr int kLampsPerPort = 2500;

// The view the archive reader and the document call back into: GetLayoutSettings hands out
// m_settings for the read to fill, and ResizeLayout stores the new size in the editor-wide
// LayoutWidth and LayoutHeight; drawing and the loaded notice do nothing.
class CBenchView : public CView, public ILayoutDocView {
public:
    void OnDraw(CDC*) override { }
    CLayoutProjectSettings& GetLayoutSettings() override { return m_settings; }
    void ResizeLayout(int width, int height) override
    {
        LayoutWidth = width;
        LayoutHeight = height;
    }
    void OnLayoutLoaded() override { }
    CLayoutProjectSettings m_settings;
};

// Port p's lamps all sit in column (p * 5) % 2000 on rows i % 1000, each positioned at its cell's
// centre; port 3, lamp 1200 lies at (15, 200) with position (15.5 / 2000, 200.5 / 1000).
std::unique_ptr<CLayoutData> BuildLayout(CLayoutProjectSettings& settings)
{
    auto layout = std::make_unique<CLayoutData>();
    layout->ResetPorts(kPorts, kLampsPerPort, CString(L"RGB"), 0);
    layout->m_width = 2000;
    layout->m_height = 1000;
    // One buffer serves every port: each pass overwrites all kLampsPerPort entries before
    // InsertPoints takes them.
    std::vector<CLPoint> points(kLampsPerPort);
    for (int p = 0; p < kPorts; ++p) {
        for (int i = 0; i < kLampsPerPort; ++i) {
            points[i] = CLPoint((p * 5) % 2000, i % 1000);
            points[i].m_normX = (points[i].x + 0.5) / 2000;
            points[i].m_normY = (points[i].y + 0.5) / 1000;
        }
        layout->GetPort(p).InsertPoints(points.data(), kLampsPerPort);
    }
    layout->RebuildUsedPorts();
    // 400 / 8 gives 50 controllers of 8 ports, which together cover every port of the layout.
    settings.SetControllers(kPorts / 8, 8);
    return layout;
}

// Sums the lamp counts of all ports; the build, the read and the open are each checked against
// kLamps with it.
long long LampsOf(const CLayoutData& layout)
{
    long long lamps = 0;
    for (int p = 0; p < layout.GetPortCount(); ++p)
        lamps += layout.GetPort(p).GetCount();
    return lamps;
}

// The archive is closed before the buffer's bytes are taken, because CArchive buffers what it
// stores and only Close flushes the rest into the file.
std::vector<BYTE> Write(const CLayoutData& layout, const CLayoutProjectSettings& settings)
{
    CByteBufferFile file;
    CArchive ar(&file, CArchive::store);
    WriteLayoutArchive(layout, ar, settings);
    ar.Close();
    return file.Bytes();
}

} // namespace

LS_BENCHMARK(LayoutArchiveMillionLamps)
{
    CLayoutProjectSettings settings;
    const std::unique_ptr<CLayoutData> layout = BuildLayout(settings);
    std::vector<BYTE> bytes;
    // The layout is checked before anything is timed, so a short build stops the benchmark instead
    // of timing a smaller layout.
    if (!bench::Check(LampsOf(*layout) == static_cast<long long>(kPorts) * kLampsPerPort, "the layout lacks lamps"))
        return;
    const bench::Times write = bench::MeasureTimes([&] { bytes = Write(*layout, settings); });
    bench::ReportTimes("archive write 1,000,000 lamps to memory", write, 1000, "ms");
    bench::Report("archive size", static_cast<double>(bytes.size()) / (1024 * 1024), "MiB");
    constexpr long long kLamps = static_cast<long long>(kPorts) * kLampsPerPort;
    // Every lamp takes at least its cell's two numbers.
    if (!bench::Check(bytes.size() > static_cast<size_t>(kLamps) * 8, "the archive does not hold the lamps"))
        return;

    CBenchView view;
    long long readLamps = 0;
    // Each measured pass reads into a fresh target from a fresh buffer over the same bytes, so
    // readLamps holds the count from the last pass.
    const bench::Times read = bench::MeasureTimes([&] {
        CLayoutData target;
        CByteBufferFile file(bytes);
        CArchive ar(&file, CArchive::load);
        ReadLayoutArchive(&view, ar, target);
        readLamps = LampsOf(target);
    });
    bench::Check(readLamps == kLamps, "the archive read did not load every lamp");
    bench::ReportTimes("archive read 1,000,000 lamps from memory", read, 1000, "ms");

    // GetTempPathW returns the folder with a trailing backslash, so the file name follows %s
    // directly; the process id keeps runs in separate processes on separate files.
    WCHAR folder[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH, folder);
    CString path;
    path.Format(L"%slayoutarchive_bench_%lu.lpx", folder, ::GetCurrentProcessId());
    bool opened = true;
    long long openedLamps = 0;
    // Each pass writes the archive bytes to disk, scrambles the file in place and opens it through
    // the document, so the time covers the write and the scramble as well as the open.
    const bench::Times open = bench::MeasureTimes([&] {
        HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        opened = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)
            && written == bytes.size() && opened;
        ::CloseHandle(file);
        ScrambleFileInPlace(path);
        CPannexDoc doc;
        // With m_bAutoDelete off, removing the view does not make the document delete itself,
        // which a stack object must not do; the view is removed each pass so the next pass can add
        // it again.
        doc.m_bAutoDelete = FALSE;
        doc.AddView(&view);
        // The && opened keeps a failure from an earlier pass or from the write, so a single bad
        // pass fails the check after the loop.
        opened = doc.OnOpenDocument(path) && opened;
        openedLamps = LampsOf(doc.GetLayout());
        doc.RemoveView(&view);
    });
    bench::Check(opened && openedLamps == kLamps, "an open of the scrambled archive did not load every lamp");
    ::DeleteFileW(path);
    bench::ReportTimes("scramble and open a scrambled archive file (1,000,000 lamps)", open, 1000, "ms");
}
