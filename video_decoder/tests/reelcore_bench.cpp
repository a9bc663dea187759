// Decoding speed of the library against a plain FFmpeg loop in the same
// process doing the library's work (decode, convert to BGRA, draw each
// picture into a 1920x1080 DC as the library draws it), on a generated
// 1920x1080 MJPEG AVI. The library run opens the clip, forwards every frame
// and draws into a 1920x1080 DC.
// The time of one Forward at 50 pictures a second with every processor busy,
// beside plain FFmpeg decoding and converting one picture at that pace.
// (The seeks and steps in long clips of every kind: reelcore_seek_bench.cpp.)
#include "bench.h"

#include "JpegEncoder.h"
#include "PlainClip.h"
#include "Reelcore.h"
#include "TestSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

using namespace clipgen;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFrames = 300;
// The throughput benchmarks forward as fast as the library decodes and draw
// every picture: they wait for each one, as an export does.
constexpr int kEveryPictureWaitMs = 10000;

// Draws a BGRA picture (rows top-down) of the canvas's size onto it, as the
// library draws a picture at its own size: a plain copy.
void DrawAsTheLibraryDoes(const CCanvas& canvas, const std::vector<uint8_t>& bgra)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = canvas.Width();
    info.bmiHeader.biHeight = -canvas.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const HDC dc = canvas.DC();
    const int saved = SaveDC(dc);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, 0, 0, canvas.Width(), canvas.Height(), 0, 0, canvas.Width(), canvas.Height(), bgra.data(), &info,
        DIB_RGB_COLORS, SRCCOPY);
    RestoreDC(dc, saved);
}

// Decodes and converts every frame to BGRA, as an application would without
// the library, and with a canvas draws each onto it as the library does.
// Returns the frames converted.
int PlainLoop(const std::string& path, std::vector<uint8_t>& bgra, const CCanvas* canvas = nullptr)
{
    plainclip::CPlainClip clip(path);
    if (!clip.Open())
        return 0;
    SwsContext* scaler = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int converted = 0;
    auto drain = [&] {
        while (avcodec_receive_frame(clip.context, frame) == 0) {
            plainclip::ConvertToBgra(frame, scaler, bgra);
            if (canvas != nullptr)
                DrawAsTheLibraryDoes(*canvas, bgra);
            ++converted;
        }
    };
    while (av_read_frame(clip.format, packet) >= 0) {
        if (packet->stream_index == clip.index) {
            avcodec_send_packet(clip.context, packet);
            drain();
        }
        av_packet_unref(packet);
    }
    avcodec_send_packet(clip.context, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    sws_freeContext(scaler);
    return converted;
}

// A 1920x1080 MJPEG AVI of busy pictures, frame i carrying FrameColour(i)
// at its top-left corner.
void WriteTexturedMjpeg(const std::wstring& path, int frames, int rate)
{
    CJpegEncoder encoder;
    AviStream stream { StreamKind::Mjpeg, kWidth, kHeight, {} };
    for (int i = 0; i < frames; ++i)
        stream.chunks.push_back(encoder.Encode(TexturedPicture(kWidth, kHeight, i), 85));
    WriteFileBytes(path, BuildAvi({ stream }, rate));
}

} // namespace

LS_BENCHMARK(reelcore_vs_plain_ffmpeg_1080p_mjpeg)
{
    av_log_set_level(AV_LOG_QUIET);
    CTempFolder folder;
    const std::wstring path = folder.File(L"bench1080.avi");
    WriteTexturedMjpeg(path, kFrames, 25);

    CCanvas canvas(kWidth, kHeight);
    // The plain loop draws into a canvas of the same size, as the library
    // draws each picture into its caller's.
    CCanvas plainCanvas(kWidth, kHeight);
    const std::string utf8 = plainclip::Utf8(path);
    std::vector<uint8_t> bgra;
    int drawn = 0;
    int counted = 0;
    bool everyFrame = true;
    bench::Times library;
    bench::Times plain;
    // Alternating runs, best of three each: the two share the machine's
    // state alike, and the best run shows each path's speed with least noise.
    for (int run = 0; run < 3; ++run) {
        const bench::Stopwatch libraryWatch;
        const int handle = FFmpegFileOpen(path.c_str(), canvas.DC(), 0, 0, kWidth, kHeight, 0, 0, 0, 0);
        if (!bench::Check(handle >= 0, "the library did not open the clip"))
            return;
        int last = -1;
        drawn = 0;
        while (FFmpegFileGetFrame(handle) < FFmpegFileGetFrames(handle)) {
            FFmpegFileForwardWait(handle, kEveryPictureWaitMs);
            const int shown = FrameIndexOf(canvas.At(16, 16));
            if (shown != last) {
                ++drawn;
                last = shown;
            }
        }
        counted = FFmpegFileGetFrame(handle);
        FFmpegFileClose(handle);
        const bench::Times libraryRun = libraryWatch.Elapsed() / kFrames;
        if (run == 0 || libraryRun.wall < library.wall)
            library = libraryRun;

        const bench::Stopwatch plainWatch;
        const int converted = PlainLoop(utf8, bgra, &plainCanvas);
        const bench::Times plainRun = plainWatch.Elapsed() / kFrames;
        if (run == 0 || plainRun.wall < plain.wall)
            plain = plainRun;
        everyFrame = everyFrame && drawn == kFrames && counted == kFrames && converted == kFrames
            && FrameIndexOf(plainCanvas.At(16, 16)) == (kFrames - 1) % 512;
    }

    bench::Report("frames counted by the library", counted, "frames");
    bench::Report("frames drawn by the library", drawn, "frames");
    bench::Report("library: open, forward all, draw 1920x1080", 1 / library.wall, "fps");
    bench::Report("plain FFmpeg decode + convert to BGRA + draw 1920x1080", 1 / plain.wall, "fps");
    // Frames per second of the library over the plain loop's: the plain
    // loop's time per frame over the library's.
    bench::ReportRatio("library / plain", plain, library, "x");
    bench::Check(everyFrame, "a run did not decode and draw every frame");
}

// What the library adds to each frame beyond decoding it: a clip of small
// raw frames decodes in microseconds, so its Forward is nearly all handing
// the picture from the decoding thread to the caller and drawing it.
LS_BENCHMARK(reelcore_forward_of_small_frames_vs_plain_ffmpeg)
{
    av_log_set_level(AV_LOG_QUIET);
    constexpr int kSmallFrames = 3000;
    CTempFolder folder;
    const std::wstring path = folder.File(L"small.avi");
    WriteFileBytes(path, FlatRawAvi(32, 32, kSmallFrames, 25));
    CCanvas canvas(32, 32);
    int counted = 0;
    bool lastDrawn = false;
    const bench::Times library = bench::MeasureTimes([&] {
        const int handle = FFmpegFileOpen(path.c_str(), canvas.DC(), 0, 0, 32, 32, 0, 0, 0, 0);
        for (int i = 0; i < kSmallFrames; ++i)
            FFmpegFileForwardWait(handle, kEveryPictureWaitMs);
        counted = FFmpegFileGetFrame(handle);
        lastDrawn = FrameIndexOf(canvas.At(16, 16)) == (kSmallFrames - 1) % 512;
        FFmpegFileClose(handle);
    });
    std::vector<uint8_t> bgra;
    int converted = 0;
    const bench::Times plain = bench::MeasureTimes([&] { converted = PlainLoop(plainclip::Utf8(path), bgra); });
    bench::Report("frames counted by the library", counted, "frames");
    bench::Report("library: open, forward and draw, per 32x32 frame", library.wall / kSmallFrames * 1e6, "us");
    bench::Report("plain FFmpeg decode + convert, per 32x32 frame", plain.wall / kSmallFrames * 1e6, "us");
    bench::ReportRatio("library / plain, time per frame", library, plain, "x");
    bench::Check(counted == kSmallFrames && lastDrawn && converted == kSmallFrames,
        "the library did not draw every frame, or the plain loop did not convert them");
}

// Threads that spin, one per processor, while the object lives: every
// processor has other work, as on a machine whose other programs are busy.
class CBusyProcessors {
public:
    CBusyProcessors()
    {
        SYSTEM_INFO info {};
        GetSystemInfo(&info);
        const unsigned count = std::max<unsigned>(1, info.dwNumberOfProcessors);
        for (unsigned i = 0; i < count; ++i) {
            m_threads.emplace_back([this] {
                unsigned spins = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    m_spins.store(++spins, std::memory_order_relaxed);
            });
        }
    }
    ~CBusyProcessors()
    {
        m_stop = true;
        for (std::thread& thread : m_threads)
            thread.join();
    }
    CBusyProcessors(const CBusyProcessors&) = delete;
    CBusyProcessors& operator=(const CBusyProcessors&) = delete;
    int Count() const { return int(m_threads.size()); }

private:
    std::atomic<bool> m_stop { false };
    std::atomic<unsigned> m_spins { 0 };
    std::vector<std::thread> m_threads;
};

// Calls `tick` every 20 ms (50 times a second, as the preview's timer steps
// a show) `ticks` times, timing each call; the milliseconds of each.
template <class Tick> std::vector<double> AtFiftyPerSecond(int ticks, Tick tick)
{
    std::vector<double> took;
    const auto period = std::chrono::milliseconds(20);
    auto next = std::chrono::steady_clock::now() + period;
    for (int i = 0; i < ticks; ++i) {
        while (std::chrono::steady_clock::now() < next)
            Sleep(1);
        next += period;
        const double start = bench::Now();
        tick(i);
        took.push_back((bench::Now() - start) * 1e3);
    }
    return took;
}

double Percentile99(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t rank = size_t(std::ceil(0.99 * double(values.size())));
    return values[std::max<size_t>(rank, 1) - 1];
}

// The shipped wait of one Forward or seek for its picture.
constexpr double kShippedWaitMs = 12;

// The picture's copy and stretch, all that a step does beyond its wait: a
// BGRA picture of the clip's size stretched onto the canvas as the library
// draws it, at the same pace under the same load; the milliseconds of each.
std::vector<double> StretchesAtFiftyPerSecond(CCanvas& canvas, int width, int height, int ticks, int& drawn)
{
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    const BITMAPINFO info = TopDownBgraInfo(width, height);
    std::vector<double> took;
    AtFiftyPerSecond(ticks, [&](int tick) {
        // A new picture each time, in the colour of frame `tick`.
        const Rgb colour = FrameColour(tick);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = static_cast<uint8_t>(colour.b);
            pixels[i + 1] = static_cast<uint8_t>(colour.g);
            pixels[i + 2] = static_cast<uint8_t>(colour.r);
        }
        const double start = bench::Now();
        SetStretchBltMode(canvas.DC(), COLORONCOLOR);
        StretchDIBits(canvas.DC(), 0, 0, canvas.Width(), canvas.Height(), 0, 0, width, height, pixels.data(), &info,
            DIB_RGB_COLORS, SRCCOPY);
        took.push_back((bench::Now() - start) * 1e3);
        drawn += FrameIndexOf(canvas.At(16, 16)) == tick ? 1 : 0;
    });
    return took;
}

// One Forward at 50 pictures a second with every processor busy, as a
// user's preview steps a show on a loaded machine (goal: under 5 ms at the
// 99th percentile), beside plain FFmpeg decoding and converting one picture
// at the same pace under the same load; the clip's frame i shows
// FrameColour(i) at (16, 16). The longest Forward and the longest seek that
// draws its picture stand beside their bound: the shipped wait and the
// longest copy and stretch of such a picture in the same run.
void ForwardAtFiftyPerSecond(const char* size, const std::wstring& path, int width, int height, int frames)
{
    CCanvas canvas(width, height);
    const CBusyProcessors busy;
    const int handle = FFmpegFileOpen(path.c_str(), canvas.DC(), 0, 0, width, height, 0, 0, 0, 0);
    if (!bench::Check(handle > 0, "the library did not open the clip"))
        return;
    int own = 0;
    int last = -1;
    int pictures = 0;
    bool neverBack = true;
    bool neverAhead = true;
    const std::vector<double> forward = AtFiftyPerSecond(frames, [&](int step) {
        FFmpegFileForward(handle);
        const int shown = FrameIndexOf(canvas.At(16, 16));
        own += shown == step ? 1 : 0;
        // A late step shows the newest picture before its own; none shows
        // an earlier one than the step before, nor a later step's.
        neverBack = neverBack && shown >= last;
        neverAhead = neverAhead && shown <= step;
        pictures += shown > last ? 1 : 0;
        last = std::max(last, shown);
    });
    const int counted = FFmpegFileGetFrame(handle);
    // Seeks that draw their picture, each to a picture not decoded before.
    constexpr int kSeeks = 20;
    int seekDrawn = 0;
    const std::vector<double> seeks = AtFiftyPerSecond(kSeeks, [&](int seek) {
        const int target = 1 + (seek * 7) % frames;
        FFmpegFileSeekTo(handle, target, TRUE);
        seekDrawn += FrameIndexOf(canvas.At(16, 16)) == target - 1 ? 1 : 0;
    });
    const int afterSeeks = FFmpegFileGetFrame(handle);
    FFmpegFileClose(handle);
    int stretched = 0;
    const std::vector<double> stretches = StretchesAtFiftyPerSecond(canvas, width, height, frames, stretched);
    const double stretchLongest = *std::max_element(stretches.begin(), stretches.end());

    plainclip::CPlainClip plain(plainclip::Utf8(path));
    if (!bench::Check(plain.Open(), "plain FFmpeg did not open the clip"))
        return;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    std::vector<uint8_t> bgra;
    int converted = 0;
    const std::vector<double> reference = AtFiftyPerSecond(
        frames, [&](int) { converted += plainclip::PlainNextPicture(plain, packet, frame, scaler, bgra) ? 1 : 0; });
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);

    const std::string prefix = std::string(size) + ": ";
    bench::Report((prefix + "busy threads beside the run, one per processor").c_str(), busy.Count(), "");
    bench::Report((prefix + "steps counted").c_str(), counted, "steps");
    bench::Report((prefix + "steps that showed their own picture").c_str(), own, "steps");
    bench::Report(
        (prefix + "library: one Forward at 50/s, 99th percentile (goal < 5 ms)").c_str(), Percentile99(forward), "ms");
    bench::Report((prefix + "library: one Forward at 50/s, longest").c_str(),
        *std::max_element(forward.begin(), forward.end()), "ms");
    bench::Report((prefix + "library: one seek that draws, at 50/s, longest").c_str(),
        *std::max_element(seeks.begin(), seeks.end()), "ms");
    bench::Report((prefix + "seeks whose picture came within the wait").c_str(), seekDrawn, "seeks");
    bench::Report(
        (prefix + "reference: copy and stretch of one picture at 50/s, longest").c_str(), stretchLongest, "ms");
    bench::Report((prefix + "bound of one call: shipped wait + longest copy and stretch").c_str(),
        kShippedWaitMs + stretchLongest, "ms");
    bench::Report((prefix + "pictures the steps showed").c_str(), pictures, "pictures");
    bench::Report((prefix + "plain FFmpeg: decode + convert one picture at 50/s, 99th percentile").c_str(),
        Percentile99(reference), "ms");
    bench::Check(counted == frames, "the library did not count every step");
    // How many steps find their own picture in time is a figure of the
    // load (a decoder slower than the pace lets every picture go), not a
    // check.
    bench::Check(neverBack, "the library drew an earlier step's picture");
    bench::Check(neverAhead, "the library drew a later step's picture");
    bench::Check(pictures > 1, "the steps showed no moving pictures");
    bench::Check(afterSeeks == (1 + ((kSeeks - 1) * 7) % frames) - 1, "the seeks did not reach their targets");
    bench::Check(stretched == frames, "the reference did not draw every picture");
    bench::Check(converted == frames, "plain FFmpeg did not convert every picture");
}

LS_BENCHMARK(reelcore_forward_at_50_per_second_with_every_processor_busy)
{
    av_log_set_level(AV_LOG_QUIET);
    CTempFolder folder;
    // At most 512 frames: each one's colour stands for it alone.
    const std::wstring small = folder.File(L"paced32.avi");
    WriteFileBytes(small, FlatRawAvi(32, 32, 250, 50));
    ForwardAtFiftyPerSecond("32x32", small, 32, 32, 250);

    constexpr int kLargeFrames = 150;
    const std::wstring large = folder.File(L"paced1080.avi");
    WriteTexturedMjpeg(large, kLargeFrames, 50);
    ForwardAtFiftyPerSecond("1920x1080", large, kWidth, kHeight, kLargeFrames);
}

// What every export pays before it reaches its player: the handle lookup
// under the map lock.
LS_BENCHMARK(reelcore_handle_lookup)
{
    CTempFolder folder;
    const std::wstring path = folder.File(L"small.avi");
    WriteFileBytes(path, FlatRawAvi(32, 32, 10, 25));
    CCanvas canvas(32, 32);
    const int handle = FFmpegFileOpen(path.c_str(), canvas.DC(), 0, 0, 32, 32, 0, 0, 0, 0);
    if (!bench::Check(handle >= 0, "the library did not open the clip"))
        return;
    constexpr int kCalls = 1000;
    int frames = 0;
    const double seconds = bench::Measure([&] {
        for (int i = 0; i < kCalls; ++i)
            frames = FFmpegFileGetFrames(handle);
    });
    FFmpegFileClose(handle);
    bench::Report("frames of the open video", frames, "frames");
    bench::Check(frames == 10, "the lookup did not find the video");
    bench::Report("FFmpegFileGetFrames call", seconds / kCalls * 1e6, "us");
}
