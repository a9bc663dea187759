// Records off-line show frames of a large screen: 64 ports (8 controllers of
// 8 ports) of 16 outputs of 170 RGB lamps (174,080 lamps, 384 packet slots
// and 590 KB per frame) into a file in the temporary folder, with and
// without a white mode, beside a raw write of the same bytes; the port maps
// alone beside the same maps looked up byte by byte; and the close with its
// layout copy.
#include "bench.h"

#include <string>
#include <vector>

#include "BenchLayout.h"
#include "ControllerTable.h"
#include "CorvaneLibrary.h"
#include "OfflineRecorder.h"

namespace {

constexpr int kPorts = 64;
constexpr int kOutputs = 16;
constexpr int kLamps = 170;
constexpr int kWidth = 1088;
constexpr int kHeight = 160;

LS_BENCHMARK(CorvaneRecorder)
{
    const std::wstring layoutPath = corvane_bench::TempPath(L"corvane_rec_bench.lpx");
    const std::wstring showPath = corvane_bench::TempPath(L"corvane_rec_bench.arm");
    if (!bench::Check(corvane_bench::WriteGridLayout(layoutPath, { kPorts, kOutputs, kLamps, kWidth, kHeight }),
            "the layout could not be written"))
        return;
    Library().screens.Resize(1);
    CLEDScreen& screen = Library().screens[0];
    if (!bench::Check(screen.ReadLayout(layoutPath.c_str()) == 1, "the layout could not be read"))
        return;
    screen.m_groupMode = 1;
    screen.m_portsPerController = 8;
    BuildControllerTable(screen);
    LocalSender sender;
    sender.ipv4 = 0x0A01A8C0; // 192.168.1.10
    for (int i = 0; i < 6; ++i)
        sender.mac[i] = std::uint8_t(0x10 * i);

    std::vector<BYTE> frame(static_cast<size_t>(kWidth) * kHeight * 4 + 4, 0);
    for (size_t i = 0; i + 4 < frame.size(); ++i)
        frame[i] = static_cast<BYTE>(i * 31);
    std::vector<BYTE> work(frame);

    // Each round writes a fresh file of kRoundFrames frames from empty and
    // deletes it: files of gigabytes would make the system throttle the
    // writer for its write-back, and which of the two it throttles depends
    // on the machine's disk, not on the work measured. The recording and the
    // raw write of the same bytes are timed in alternating rounds, and each
    // keeps its best round. A recording round is timed from its first frame
    // until the writer thread has written its last one (Flush), so the
    // frames' writes are all inside the time, overlapped with the mapping.
    constexpr int kRoundFrames = 300;
    const std::uint64_t frameBytes = std::uint64_t(384) * 1536 + 512;
    COfflineRecorder recorder;
    double size = 0;
    auto recordRound = [&](bool scramble) {
        const bench::Times failed { -1.0, -1.0 };
        if (recorder.CreateFile(showPath.c_str()) != 0
            || recorder.Begin(screen, screen.m_controllers, sender, 25, 0, scramble) != 0)
            return failed;
        const bench::Stopwatch watch;
        for (int i = 0; i < kRoundFrames; ++i) {
            work = frame; // the maps may derive pixels in place: a fresh copy each frame
            if (recorder.RecordFrame(screen, screen.m_controllers, sender, work.data(), 4, scramble, &size) != 0)
                return failed;
        }
        const int flushed = recorder.Flush();
        const bench::Times perFrame = watch.Elapsed() / kRoundFrames;
        // Every frame was written whole: the frame header and 384 slots.
        const bool whole = flushed == 0 && recorder.Frames() == kRoundFrames
            && recorder.TotalBytes() == offline::kFramesOffset + kRoundFrames * frameBytes;
        recorder.Abandon();
        return whole ? perFrame : failed;
    };
    const std::wstring rawPath = corvane_bench::TempPath(L"corvane_rec_bench.raw");
    const std::vector<BYTE> rawBytes(static_cast<size_t>(frameBytes), 7);
    auto rawRound = [&] {
        HANDLE raw
            = CreateFileW(rawPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        const bench::Times failed { -1.0, -1.0 };
        if (raw == INVALID_HANDLE_VALUE)
            return failed;
        const bench::Stopwatch watch;
        std::uint64_t total = 0;
        for (int i = 0; i < kRoundFrames; ++i) {
            work = frame; // the recorder's frame copy, for fairness
            DWORD written = 0;
            WriteFile(raw, rawBytes.data(), DWORD(rawBytes.size()), &written, nullptr);
            total += written;
        }
        const bench::Times perFrame = watch.Elapsed() / kRoundFrames;
        LARGE_INTEGER size {};
        const bool whole
            = total == kRoundFrames * frameBytes && GetFileSizeEx(raw, &size) && std::uint64_t(size.QuadPart) == total;
        CloseHandle(raw);
        DeleteFileW(rawPath.c_str());
        return whole ? perFrame : failed;
    };
    // A round that did not write every frame whole fails the benchmark.
    bool allWhole = true;
    // The wall time of the best round; the processor time of all rounds
    // (the process's times count in ticks of 10 ms or so: one round's
    // would be too coarse).
    auto best = [&](bench::Times& kept, bench::Times round) {
        allWhole = allWhole && round.wall > 0;
        const double keptCpu = kept.cpu;
        kept.wall = kept.wall <= 0 || (round.wall > 0 && round.wall < kept.wall) ? round.wall : kept.wall;
        kept.cpu = keptCpu + round.cpu;
    };
    auto meanCpu = [](bench::Times& kept, int rounds) { kept.cpu /= rounds; };
    bench::Times plain;
    bench::Times rawWrite;
    bench::Times white;
    for (int round = 0; round < 5; ++round) {
        best(rawWrite, rawRound());
        best(plain, recordRound(false));
    }
    if (!bench::Check(allWhole && plain.wall > 0 && rawWrite.wall > 0, "a round did not write its frames whole"))
        return;
    meanCpu(plain, 5);
    meanCpu(rawWrite, 5);
    bench::Report("record one frame (384 slots, 590 KB)", plain.wall * 1000, "ms");
    bench::Report("raw write of the frame's bytes (reference)", rawWrite.wall * 1000, "ms");
    bench::ReportRatio("raw write / record", rawWrite, plain, "ratio");

    // Where the time goes: the port maps alone.
    int mapped = 0;
    const bench::Times maps = bench::MeasureTimes(
        [&] {
            mapped = 0;
            for (ControllerLayout& port : screen.m_ports)
                for (PortOutput& output : port.m_outputs)
                    mapped += output.ExtractOutput(frame.data(), 0, nullptr, 0, screen.m_curves) != nullptr ? 1 : 0;
        },
        0.3);
    bench::Report("port maps alone", maps.wall * 1000, "ms");
    bench::Report("  processor time of the maps alone", maps.cpu * 1000, "ms");
    // What a recorded frame costs the machine, against what it cannot do
    // without: its bytes made by the maps, and written.
    bench::Report("processor time: record / (raw write + maps)", plain.cpu / (rawWrite.cpu + maps.cpu), "ratio");
    bench::Check(mapped == kPorts * kOutputs, "an output was not mapped");
    // For scale: the same maps looked up one byte at a time.
    const double lookups = bench::Measure(
        [&] {
            for (ControllerLayout& port : screen.m_ports)
                for (PortOutput& output : port.m_outputs)
                    for (int i = output.m_dataOffset; i < output.m_mapLength; ++i)
                        output.m_output[size_t(i)] = frame[output.m_map[size_t(i)]];
        },
        0.3);
    bench::Report("the maps byte by byte", lookups * 1000, "ms");
    const PortOutput& lastOutput = screen.m_ports.back().m_outputs.back();
    const int lastByte = lastOutput.m_mapLength - 1;
    bench::Check(lastOutput.m_output[size_t(lastByte)] == frame[lastOutput.m_map[size_t(lastByte)]],
        "the lookups did not map the outputs");

    screen.m_colour.whiteMode = 3;
    for (int round = 0; round < 3; ++round)
        best(white, recordRound(true));
    meanCpu(white, 3);
    bench::Report("white mode 3, scrambled, record one frame", white.wall * 1000, "ms");
    bench::Report("  its processor time", white.cpu * 1000, "ms");
    bench::Check(allWhole, "a white-mode round did not write its frames whole");

    // The close of a short recording: block A, the layout copy, the rename.
    DeleteFileW(showPath.c_str());
    if (!bench::Check(recorder.CreateFile(showPath.c_str()) == 0
                && recorder.Begin(screen, screen.m_controllers, sender, 25, 0, false) == 0,
            "the show file could not be opened"))
        return;
    int recorded = 0;
    for (int i = 0; i < 10; ++i) {
        work = frame;
        recorded += recorder.RecordFrame(screen, screen.m_controllers, sender, work.data(), 4, false, &size) == 0;
    }
    CStringArray cards;
    RecordingSettings settings {};
    settings.cardStrings = &cards;
    const double start = bench::Now();
    const int closed = recorder.Close(settings, layoutPath.c_str());
    bench::Report("close with the layout copy", (bench::Now() - start) * 1000, "ms");
    WIN32_FILE_ATTRIBUTE_DATA layoutFile = {};
    WIN32_FILE_ATTRIBUTE_DATA showFile = {};
    // Header blocks, ten frames, the layout and its 10-byte trailer.
    bench::Check(recorded == 10 && closed == 0
            && GetFileAttributesExW(layoutPath.c_str(), GetFileExInfoStandard, &layoutFile)
            && GetFileAttributesExW(showPath.c_str(), GetFileExInfoStandard, &showFile)
            && showFile.nFileSizeLow
                == offline::kFramesOffset + 10 * frameBytes + layoutFile.nFileSizeLow + offline::kTrailerSize,
        "the closed show file does not hold its frames and the layout");

    Library().screens.Resize(0);
    DeleteFileW(layoutPath.c_str());
    DeleteFileW(showPath.c_str());
}

} // namespace
