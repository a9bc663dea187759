// Reads a layout of 960,000 lamps (40 controllers of 16 ports of 1,500
// lamps, "RGB", on a 1200 x 800 grid) into a screen, maps frames through
// every port's byte map (with and without a white mode first), and writes
// the screen's pixel map.
#include "bench.h"

#include <string>
#include <vector>

#include "BenchLayout.h"
#include "ColourProcessing.h"
#include "CorvaneLibrary.h"
#include "PixelMapFile.h"

namespace {

// The counts multiply to 960,000 lamps (40 x 16 x 1,500) on 640 outputs, and at three bytes a lamp
// to 2,880,000 frame bytes.
constexpr int kControllers = 40;
constexpr int kPortsPerController = 16;
constexpr int kLampsPerPort = 1500;
constexpr int kWidth = 1200;
constexpr int kHeight = 800;

// Maps the frame through every output; the bytes the outputs produced.
std::size_t MapFrame(CLEDScreen& screen, const std::vector<BYTE>& frame)
{
    // An output whose ExtractOutput returns null adds nothing, so a failed output shows as a short
    // total rather than an error.
    std::size_t bytes = 0;
    for (ControllerLayout& controller : screen.m_ports)
        for (PortOutput& output : controller.m_outputs) {
            const BYTE* out
                = output.ExtractOutput(frame.data(), screen.m_colour.whiteMode, nullptr, 0, screen.m_curves);
            if (out != nullptr)
                bytes += static_cast<std::size_t>(output.m_mapLength - output.m_dataOffset);
        }
    return bytes;
}

// An output's bytes are the frame's bytes its map names.
bool MapsMatch(CLEDScreen& screen, const std::vector<BYTE>& frame)
{
    for (ControllerLayout& controller : screen.m_ports)
        for (PortOutput& output : controller.m_outputs) {
            // White mode 0 is passed whatever the screen's setting, so the output can be compared
            // with the untouched frame.
            const BYTE* out = output.ExtractOutput(frame.data(), 0, nullptr, 0, screen.m_curves);
            if (out == nullptr)
                return false;
            // Bytes before m_dataOffset are skipped; from there, byte i must be the frame byte
            // m_map[i] names, e.g. m_map[i] = 10 needs frame[10] = 310 mod 256 = 54.
            for (int i = output.m_dataOffset; i < output.m_mapLength; ++i)
                if (out[i] != frame[output.m_map[static_cast<std::size_t>(i)]])
                    return false;
        }
    return true;
}

LS_BENCHMARK(CorvaneLayout)
{
    const std::wstring layoutPath = corvane_bench::TempPath(L"corvane_bench.lpx");
    const std::wstring pixPath = corvane_bench::TempPath(L"corvane_bench.pix");
    if (!bench::Check(corvane_bench::WriteGridLayout(
                          layoutPath, { kControllers, kPortsPerController, kLampsPerPort, kWidth, kHeight }),
            "the layout could not be written"))
        return;
    Library().screens.Resize(1);
    CLEDScreen& screen = Library().screens[0];

    // Each timed read is ANDed in, so read stays 1 only while every read's result has its low bit
    // set.
    int read = 1;
    const bench::Times readTime
        = bench::MeasureTimes([&] { read = screen.ReadLayout(layoutPath.c_str()) & read; }, 2.0);
    bench::ReportTimes("read 960,000-lamp layout", readTime, 1000, "ms");
    std::size_t outputs = 0;
    for (const ControllerLayout& controller : screen.m_ports)
        outputs += controller.m_outputs.size();
    // 640 outputs are expected, one per port of every controller.
    if (!bench::Check(read == 1 && outputs == kControllers * kPortsPerController, "a read did not load the layout"))
        return;
    // Every lamp's three bytes.
    constexpr std::size_t kFrameBytes = std::size_t(kControllers) * kPortsPerController * kLampsPerPort * 3;

    // Four bytes per grid cell (3,840,000), plus four trailing bytes that the fill loop leaves
    // zero.
    std::vector<BYTE> frame(static_cast<size_t>(kWidth) * kHeight * 4 + 4, 0);
    // Byte i gets i * 31 cut to a byte, e.g. byte 9 = 279 mod 256 = 23, so neighbouring bytes
    // differ.
    for (size_t i = 0; i + 4 < frame.size(); ++i)
        frame[i] = static_cast<BYTE>(i * 31);
    std::size_t mapped = 0;
    const bench::Times map = bench::MeasureTimes([&] { mapped = MapFrame(screen, frame); }, 2.0);
    bench::ReportTimes("map one frame to 640 outputs (2,880,000 bytes)", map, 1000, "ms");
    bench::Check(mapped == kFrameBytes && MapsMatch(screen, frame), "the maps did not map the frame");

    screen.m_colour.whiteMode = 1;
    std::vector<BYTE> work(frame);
    const bench::Times white = bench::MeasureTimes(
        [&] {
            // Each run restarts from the original frame, so the white pass never works on its own
            // output.
            work = frame;
            // The size excludes the four trailing bytes.
            ApplyWhiteChannel(1, work.data(), screen, work.size() - 4);
            mapped = MapFrame(screen, work);
        },
        2.0);
    bench::ReportTimes("white mode 1 and map one frame", white, 1000, "ms");
    // A changed work buffer shows the white pass altered at least one byte.
    bench::Check(mapped == kFrameBytes && work != frame, "white mode 1 did not derive and map the frame");

    ::DeleteFileW(pixPath.c_str());
    int written = 0;
    // Each run's result is ORed in, so written stays 0 only if every write returned 0.
    const bench::Times pix = bench::MeasureTimes([&] { written |= WritePixFile(pixPath.c_str(), 1); }, 2.0);
    bench::ReportTimes("write the pixel map", pix, 1000, "ms");
    // Only the low 32 bits of the size are checked, against 960,000 bytes.
    WIN32_FILE_ATTRIBUTE_DATA pixFile = {};
    // At least a byte per lamp.
    bench::Check(written == 0 && ::GetFileAttributesExW(pixPath.c_str(), GetFileExInfoStandard, &pixFile)
            && pixFile.nFileSizeLow > kFrameBytes / 3,
        "the pixel map was not written");

    // The screen is released before its layout file is deleted.
    Library().screens.Resize(0);
    DeleteFileW(layoutPath.c_str());
    DeleteFileW(pixPath.c_str());
}

} // namespace
