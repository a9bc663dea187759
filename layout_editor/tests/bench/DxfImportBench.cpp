// Imports generated DXF drawings of 10,000, 50,000 and 200,000 lamps (ports
// of 2,000 lamps wired in serpentines) in the endpoint and the circle mode,
// and exports the imported layout again, so the growth with the drawing's
// size can be read off.
#include "bench.h"

#include <cstdio>
#include <string>

#include "DxfExporter.h"
#include "DxfReader.h"
#include "EditorSettings.h"
#include "LampTypeList.h"

namespace {

// Builds a DXF entity section as text, with one label, one label wire, lamp circles and the wires
// between consecutive lamps for each port. It writes that text to a temporary file and imports the
// file in both reader modes, timing each import and checking that every lamp was placed. It then
// parses the file once more in endpoint mode and times the export of that layout. The output file
// and the drawing are deleted at the end.
constexpr int kLampsPerPort = 2000;
// With 2,000 lamps per port this gives 40 rows per port.
constexpr int kColumns = 50; // lamps per serpentine row

// Callers pass formats with two or four %f; snprintf ignores unused trailing arguments.
void Add(std::string& out, const char* format, double a, double b, double c = 0, double d = 0)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    out += buffer;
}

// Ports side by side, each a block of 50 x 40 lamps one unit apart; every
// entity carries the groups a CAD program writes.
std::string Drawing(int lamps)
{
    std::string out = "  0\nSECTION\n  2\nENTITIES\n";
    const int ports = lamps / kLampsPerPort;
    for (int p = 0; p < ports; ++p) {
        // Ten ports fit in each row of ports, each 55 units wide (50 columns plus a gap of 5) and
        // 45 high (40 rows plus 5). For example, p = 13 gives left = 165 and bottom = 45.
        const double left = (p % 10) * (kColumns + 5);
        const double bottom = (p / 10) * 45.0;
        auto at = [&](int i, double& x, double& y) {
            const int row = i / kColumns;
            // Even rows run left to right and odd rows right to left, so i = 50 lands on row 1,
            // column 49, directly above i = 49.
            const int col = row % 2 == 0 ? i % kColumns : kColumns - 1 - i % kColumns;
            x = left + col;
            y = bottom + row;
        };
        char label[32];
        // For example, p = 9 gives "C2P2".
        std::snprintf(label, sizeof label, "C%dP%d", p / 8 + 1, p % 8 + 1);
        double x = 0;
        double y = 0;
        at(0, x, y);
        // The label sits 0.6 left of and 0.2 below the port's first lamp, and the next line wires
        // that lamp to the label point.
        Add(out, "  0\nTEXT\n  8\nLabels\n 10\n%f\n 20\n%f\n 30\n0.0\n 40\n0.2\n", x - 0.6, y - 0.2);
        out += "  1\n";
        out += label;
        out += "\n";
        Add(out, "  0\nLINE\n  8\nWires\n 10\n%f\n 20\n%f\n 30\n0.0\n 11\n%f\n 21\n%f\n 31\n0.0\n", x, y, x - 0.6,
            y - 0.2);
        for (int i = 0; i < kLampsPerPort; ++i) {
            double nx = 0;
            double ny = 0;
            at(i, nx, ny);
            Add(out, "  0\nCIRCLE\n  8\nLamps\n 10\n%f\n 20\n%f\n 30\n0.0\n 40\n0.4\n", nx, ny);
            // The values x and y still hold the previous lamp here, so each port gets 1,999
            // lamp-to-lamp wires.
            if (i > 0)
                Add(out, "  0\nLINE\n  8\nWires\n 10\n%f\n 20\n%f\n 30\n0.0\n 11\n%f\n 21\n%f\n 31\n0.0\n", x, y, nx,
                    ny);
            x = nx;
            y = ny;
        }
    }
    out += "  0\nENDSEC\n  0\nEOF\n";
    return out;
}

CString WriteDrawing(int lamps)
{
    wchar_t folder[MAX_PATH];
    ::GetTempPathW(MAX_PATH, folder);
    CString path;
    path.Format(L"%sdxf_bench_%d.dxf", folder, lamps);
    const std::string text = Drawing(lamps);
    // CREATE_ALWAYS overwrites a file left by an earlier run; the write results are not checked
    // here, and Run checks that the file exists.
    HANDLE h = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD done = 0;
    ::WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
    ::CloseHandle(h);
    return path;
}

void Run(int lamps)
{
    // Both resets run before each size, so every run starts from the same settings and lamp types.
    ResetEditorSettings();
    ResetLampTypeList();
    const CString path = WriteDrawing(lamps);
    if (!bench::Check(::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES, "the drawing could not be written"))
        return;
    for (int mode : { DxfReader::kEndpointMode, DxfReader::kCircleMode }) {
        int imported = 0;
        const bench::Times seconds = bench::MeasureTimes(
            [&] {
                // Each repetition builds a fresh layout and controller list, so their construction
                // is part of the measured time.
                CLayoutData layout;
                layout.ResetPorts(1, kMaxPortPoints, CString(L"RGB"), 0);
                CControllerList controllers;
                controllers.Add(8);
                DxfReader reader;
                bench::Check(reader.Parse(path, layout, controllers, mode, nullptr, 1.0) == 0, "an import failed");
                imported = 0;
                // Only the used ports are counted; the value of the last repetition is reported
                // and checked.
                for (int u = 0; u < layout.GetUsedCount(); ++u)
                    imported += layout.GetPort(layout.GetUsedPort(u)).GetCount();
            },
            0.2);
        char name[96];
        std::snprintf(name, sizeof name, "import %d lamps, %s mode (%d placed)", lamps,
            mode == DxfReader::kEndpointMode ? "endpoint" : "circle", imported);
        bench::ReportTimes(name, seconds, 1000.0, "ms");
        bench::Check(imported == lamps, "an import did not place every lamp");
    }
    // Export of what the endpoint import gives.
    CLayoutData layout;
    layout.ResetPorts(1, kMaxPortPoints, CString(L"RGB"), 0);
    CControllerList controllers;
    controllers.Add(8);
    DxfReader reader;
    // This parse is untimed; only the export below is measured.
    reader.Parse(path, layout, controllers, DxfReader::kEndpointMode, nullptr, 1.0);
    const CString out = path + L".out.dxf";
    ::DeleteFileW(out);
    const bench::Times seconds = bench::MeasureTimes([&] { ExportDxf(out, layout, controllers, true, nullptr); }, 0.2);
    // The size joins the high and low halves; for 10,000 lamps it must exceed 500,000 bytes.
    WIN32_FILE_ATTRIBUTE_DATA exported = {};
    // Every lamp is at least a circle of a few lines in the drawing.
    bench::Check(::GetFileAttributesExW(out, GetFileExInfoStandard, &exported)
            && (static_cast<unsigned long long>(exported.nFileSizeHigh) << 32 | exported.nFileSizeLow)
                > 50ull * static_cast<unsigned long long>(lamps),
        "the export wrote no drawing of the lamps");
    char name[96];
    std::snprintf(name, sizeof name, "export %d lamps with numbers", lamps);
    bench::ReportTimes(name, seconds, 1000.0, "ms");
    ::DeleteFileW(out);
    ::DeleteFileW(path);
}

} // namespace

LS_BENCHMARK(DxfImport10k)
{
    Run(10000);
}

LS_BENCHMARK(DxfImport50k)
{
    Run(50000);
}

LS_BENCHMARK(DxfImport200k)
{
    // 200,000 lamps make 100 ports, laid out in ten rows of ten.
    Run(200000);
}
