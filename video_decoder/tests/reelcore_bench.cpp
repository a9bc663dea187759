// Decoding speed of the library against a plain FFmpeg decode-and-convert
// loop in the same process, on a generated 1920x1080 MJPEG AVI. The library
// run opens the clip, forwards every frame and draws into a 1920x1080 DC.
// The time of one Forward at 50 pictures a second with every processor busy,
// beside plain FFmpeg decoding and converting one picture at that pace.
// The open and one seek of inter-coded 1080p clips of three minutes (groups
// of pictures closed, open, and refreshed bit by bit) against FFmpeg's own
// seek, and the first far seek and the length of the first against plain
// FFmpeg's decode of the same span, when tools/bench.sh could make them; in
// the first a step of one frame at rest against plain FFmpeg's decode of the
// same picture.
#include "bench.h"

#include "JpegEncoder.h"
#include "Reelcore.h"
#include "TestSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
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

std::string Utf8(const std::wstring& text)
{
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string result(size_t(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, result.data(), bytes, nullptr, nullptr);
    result.resize(size_t(bytes) - 1);
    return result;
}

// The decoded frame in BGRA, through a conversion context kept from call to
// call.
void ConvertToBgra(const AVFrame* frame, SwsContext*& scaler, std::vector<uint8_t>& bgra)
{
    scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
        frame->height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    bgra.resize(size_t(frame->width) * size_t(frame->height) * 4);
    uint8_t* planes[4] = { bgra.data(), nullptr, nullptr, nullptr };
    int strides[4] = { frame->width * 4, 0, 0, 0 };
    sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
}

// A clip opened by plain FFmpeg for decoding its video stream.
struct CPlainClip {
    AVFormatContext* format = nullptr;
    AVCodecContext* context = nullptr;
    int index = -1;

    explicit CPlainClip(const std::string& path)
    {
        if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) != 0
            || avformat_find_stream_info(format, nullptr) < 0)
            return;
        index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (index < 0)
            return;
        const AVCodec* codec = avcodec_find_decoder(format->streams[index]->codecpar->codec_id);
        context = avcodec_alloc_context3(codec);
        if (context == nullptr || avcodec_parameters_to_context(context, format->streams[index]->codecpar) < 0)
            return;
        context->thread_count = 1; // as the library decodes
        if (avcodec_open2(context, codec, nullptr) < 0)
            avcodec_free_context(&context);
    }
    ~CPlainClip()
    {
        avcodec_free_context(&context);
        avformat_close_input(&format);
    }
    CPlainClip(const CPlainClip&) = delete;
    CPlainClip& operator=(const CPlainClip&) = delete;
    bool Open() const { return context != nullptr; }

    // FFmpeg's own seek: to the key frame at or before picture `picture`
    // (0-based, at the stream's average rate), then decoding on to it; the
    // picture converted to BGRA. False when it was not reached.
    bool SeekTo(int64_t picture, std::vector<uint8_t>& bgra)
    {
        const AVStream* stream = format->streams[index];
        const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        const int64_t target = start + av_rescale_q(picture, av_inv_q(stream->avg_frame_rate), stream->time_base);
        if (av_seek_frame(format, index, target, AVSEEK_FLAG_BACKWARD) < 0)
            return false;
        avcodec_flush_buffers(context);
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        bool reached = false;
        while (!reached && av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == index && avcodec_send_packet(context, packet) >= 0) {
                while (!reached && avcodec_receive_frame(context, frame) == 0)
                    reached = frame->best_effort_timestamp >= target;
            }
            av_packet_unref(packet);
        }
        if (reached) {
            SwsContext* scaler = nullptr;
            ConvertToBgra(frame, scaler, bgra);
            sws_freeContext(scaler);
        }
        av_frame_free(&frame);
        av_packet_free(&packet);
        return reached;
    }

    // Decodes from the clip's start, converting nothing, until `pictures`
    // pictures have come or the clip ends; how many came.
    int64_t DecodeFromStart(int64_t pictures)
    {
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        int64_t decoded = 0;
        auto drain = [&] {
            while (decoded < pictures && avcodec_receive_frame(context, frame) == 0)
                ++decoded;
        };
        while (decoded < pictures && av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == index && avcodec_send_packet(context, packet) >= 0)
                drain();
            av_packet_unref(packet);
        }
        if (decoded < pictures) {
            avcodec_send_packet(context, nullptr);
            drain();
        }
        av_frame_free(&frame);
        av_packet_free(&packet);
        return decoded;
    }
};

// Decodes and converts every frame to BGRA, as an application would without
// the library. Returns the frames converted.
int PlainLoop(const std::string& path, std::vector<uint8_t>& bgra)
{
    CPlainClip clip(path);
    if (!clip.Open())
        return 0;
    SwsContext* scaler = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int converted = 0;
    auto drain = [&] {
        while (avcodec_receive_frame(clip.context, frame) == 0) {
            ConvertToBgra(frame, scaler, bgra);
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

// Whether the canvas shows the BGRA picture: a grid of points each within a
// tolerance (both convert the same decoded picture, maybe not alike to the
// last bit).
bool SamePicture(const CCanvas& canvas, const std::vector<uint8_t>& bgra)
{
    if (bgra.size() != size_t(kWidth) * kHeight * 4)
        return false;
    for (int y = 7; y < kHeight; y += 67) {
        for (int x = 11; x < kWidth; x += 97) {
            const uint8_t* pixel = &bgra[(size_t(y) * kWidth + size_t(x)) * 4];
            if (!Near(canvas.At(x, y), Rgb { pixel[2], pixel[1], pixel[0] }, 8))
                return false;
        }
    }
    return true;
}

// The long clips tools/bench.sh makes (three minutes of 1080p H.264 by the
// packaged encoder): groups of pictures closed, open, and a clip refreshed
// bit by bit (periodic intra refresh), each named by its variable.
// The far seek's target lies `pastKey` pictures past a key: half a group of
// pictures, or, refreshed bit by bit, past the recovery point of the refresh
// begun at the key (about 160 pictures on at 1080p), where FFmpeg's own seek,
// which starts at that refresh, gives the picture.
struct SLongClip {
    const char* kind;
    const char* variable;
    int pastKey;
};
constexpr SLongClip kLongClips[] = {
    { "closed groups", "LEDSUITE_BENCH_H264", 125 },
    { "open groups", "LEDSUITE_BENCH_H264_OPEN_GOP", 125 },
    { "intra refresh", "LEDSUITE_BENCH_H264_INTRA_REFRESH", 225 },
};

// A long clip, as FFmpeg and as the library open it; false, saying so,
// without one.
bool LongClip(const SLongClip& clip, std::string& utf8, std::wstring& path)
{
    const char* named = std::getenv(clip.variable);
    if (named == nullptr || *named == '\0') {
        std::printf("no clip of %s: tools/bench.sh makes it where the ffmpeg encoder is installed\n", clip.kind);
        return false;
    }
    utf8 = named;
    path.assign(utf8.size(), L'\0');
    path.resize(size_t(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), path.data(), int(path.size()))));
    return true;
}

// The far target (from 0) in a long clip, from the container's count as
// plain FFmpeg knows it: `pastKey` pictures past a key frame (one every ten
// seconds), three quarters into the clip; -1 when it does not open.
int FarTarget(const std::string& utf8, int pastKey)
{
    CPlainClip plain(utf8);
    if (!plain.Open())
        return -1;
    const int64_t declared = plain.format->streams[plain.index]->nb_frames;
    return int(declared / 4 * 3 / 250 * 250 + pastKey);
}

// Seeks to `frame` (drawing) until its picture is drawn, as the frame
// engine seeks again when a seek whose scan runs long returns before it:
// the seeks made, 0 when none drew. Only the middle pixel is marked before
// each seek and looked at: filling the whole picture each time would add
// its own cost to the library's.
int SeekUntilDrawn(int handle, int frame, CCanvas& canvas)
{
    constexpr Rgb kBlank { 255, 0, 255 };
    constexpr int kMostSeeks = 100000;
    for (int seeks = 1; seeks <= kMostSeeks; ++seeks) {
        canvas.Put(kWidth / 2, kHeight / 2, kBlank);
        FFmpegFileSeekTo(handle, frame, TRUE);
        const Rgb shown = canvas.At(kWidth / 2, kHeight / 2);
        if (shown.r != kBlank.r || shown.g != kBlank.g || shown.b != kBlank.b)
            return seeks;
    }
    return 0;
}

} // namespace

// The open and one seek of a clip, into the middle of a group of pictures
// late in it, against FFmpeg's own open and seek (av_seek_frame to the key
// frame before, then decoding on to the target and converting it); the
// rows' names begin with the clip's kind. The library's first seek in the
// process indexes the clip as far as the target; a clip opened again (a
// looping program) finds that done.
void OpenAndSeek(const SLongClip& clip)
{
    std::string utf8;
    std::wstring path;
    if (!LongClip(clip, utf8, path))
        return;
    const std::string kind = std::string(clip.kind) + ": ";
    auto row = [&kind](const char* name) { return kind + name; };
    CCanvas canvas(kWidth, kHeight);
    std::vector<uint8_t> bgra;
    const int target = FarTarget(utf8, clip.pastKey);
    if (!bench::Check(target >= 0, "plain FFmpeg did not open the clip"))
        return;
    bench::Times libraryOpen;
    bench::Times firstSeek;
    bench::Times librarySeek;
    bench::Times plainOpen;
    bench::Times plainSeek;
    int frames = 0;
    bool same = true;
    for (int run = 0; run < 3; ++run) {
        bench::Stopwatch watch;
        const int handle = FFmpegFileOpen(path.c_str(), canvas.DC(), 0, 0, kWidth, kHeight, 0, 0, 0, 0);
        const bench::Times opened = watch.Elapsed();
        if (!bench::Check(handle > 0, "the library did not open the clip"))
            return;
        watch.Restart();
        SeekUntilDrawn(handle, target + 1, canvas);
        const bench::Times sought = watch.Elapsed();
        frames = FFmpegFileGetFrames(handle);
        FFmpegFileClose(handle);

        watch.Restart();
        CPlainClip plain(utf8);
        const bench::Times plainOpened = watch.Elapsed();
        if (!bench::Check(plain.Open(), "plain FFmpeg did not open the clip"))
            return;
        watch.Restart();
        const bool reached = plain.SeekTo(target, bgra);
        const bench::Times plainSought = watch.Elapsed();
        same = same && reached && SamePicture(canvas, bgra);
        if (run == 0 || opened.wall < libraryOpen.wall)
            libraryOpen = opened;
        if (run == 0)
            firstSeek = sought;
        else if (run == 1 || sought.wall < librarySeek.wall)
            librarySeek = sought;
        if (run == 0 || plainOpened.wall < plainOpen.wall)
            plainOpen = plainOpened;
        if (run == 0 || plainSought.wall < plainSeek.wall)
            plainSeek = plainSought;
    }
    bench::Report(row("frames of the clip").c_str(), frames, "frames");
    bench::Report(row("seek target (from 0)").c_str(), target, "");
    bench::ReportTimes(row("library: open").c_str(), libraryOpen, 1e3, "ms");
    bench::ReportTimes(row("plain FFmpeg: open").c_str(), plainOpen, 1e3, "ms");
    bench::ReportTimes(row("library: first seek in the process, indexing to the target").c_str(), firstSeek, 1e3, "ms");
    bench::ReportTimes(row("library: seek of the clip opened again").c_str(), librarySeek, 1e3, "ms");
    bench::ReportTimes(row("plain FFmpeg: seek, decode to the target, convert").c_str(), plainSeek, 1e3, "ms");
    bench::ReportRatio(row("library / plain, open").c_str(), libraryOpen, plainOpen, "x");
    bench::ReportRatio(row("library / plain, first seek").c_str(), firstSeek, plainSeek, "x");
    bench::ReportRatio(row("library / plain, seek opened again").c_str(), librarySeek, plainSeek, "x");
    bench::Check(frames >= 25 * 150, "the clip is not of a few minutes");
    bench::Check(same, "the library's seek did not draw the picture plain FFmpeg's seek decoded");
}

// The open and the far seek of a three-minute 1080p H.264 clip with
// B-frames of each kind beside FFmpeg's own. tools/bench.sh makes the clips
// with the packaged encoder and names them in LEDSUITE_BENCH_H264*; without
// one the benchmark says so.
LS_BENCHMARK(reelcore_open_and_seek_vs_plain_ffmpeg_1080p_h264)
{
    av_log_set_level(AV_LOG_QUIET);
    for (const SLongClip& clip : kLongClips)
        OpenAndSeek(clip);
}

// The first far seek and the length of a clip no player of the process has
// read yet (the clip under a name of its own, so that nothing of it is
// kept), beside plain FFmpeg decoding the same span from the clip's start
// without converting: what the library would take if it found FFmpeg's
// pictures by decoding the clip from its start (it places them from the
// packets where these leave no doubt). The seek is made again until its picture is
// drawn, as the frame engine seeks again when it returns before.
LS_BENCHMARK(reelcore_first_far_seek_and_length_vs_plain_decode_1080p_h264)
{
    av_log_set_level(AV_LOG_QUIET);
    std::string utf8;
    std::wstring clip;
    if (!LongClip(kLongClips[0], utf8, clip))
        return;
    // Names of their own beside the clip, linked to its bytes (copied where
    // links cannot be made).
    const std::wstring forSeek = clip + L".seek.mp4";
    const std::wstring forLength = clip + L".length.mp4";
    for (const std::wstring& name : { forSeek, forLength }) {
        DeleteFileW(name.c_str());
        if (!CreateHardLinkW(name.c_str(), clip.c_str(), nullptr) && !CopyFileW(clip.c_str(), name.c_str(), FALSE)) {
            bench::Check(false, "the clip could not be given a name of its own");
            return;
        }
    }
    const int target = FarTarget(utf8, kLongClips[0].pastKey);
    if (!bench::Check(target >= 0, "plain FFmpeg did not open the clip"))
        return;
    CCanvas canvas(kWidth, kHeight);

    bench::Stopwatch watch;
    int handle = FFmpegFileOpen(forSeek.c_str(), canvas.DC(), 0, 0, kWidth, kHeight, 0, 0, 0, 0);
    if (!bench::Check(handle > 0, "the library did not open the clip"))
        return;
    watch.Restart();
    const int seeks = SeekUntilDrawn(handle, target + 1, canvas);
    const bench::Times firstSeek = watch.Elapsed();
    const bool drawn = seeks > 0;
    FFmpegFileClose(handle);

    handle = FFmpegFileOpen(forLength.c_str(), canvas.DC(), 0, 0, kWidth, kHeight, 0, 0, 0, 0);
    if (!bench::Check(handle > 0, "the library did not open the clip"))
        return;
    watch.Restart();
    const int frames = FFmpegFileGetFrames(handle);
    const bench::Times length = watch.Elapsed();
    FFmpegFileClose(handle);

    bench::Times plainSpan;
    bench::Times plainWhole;
    int64_t plainFrames = 0;
    {
        CPlainClip plain(utf8);
        watch.Restart();
        plain.DecodeFromStart(target + 1);
        plainSpan = watch.Elapsed();
    }
    {
        CPlainClip plain(utf8);
        watch.Restart();
        plainFrames = plain.DecodeFromStart(INT64_MAX);
        plainWhole = watch.Elapsed();
    }
    DeleteFileW(forSeek.c_str());
    DeleteFileW(forLength.c_str());

    bench::Report("frames of the clip (library)", frames, "frames");
    bench::Report("frames plain FFmpeg decodes", double(plainFrames), "frames");
    bench::Report("seek target (from 0)", target, "");
    bench::Report("seeks made until the picture was drawn", seeks, "");
    bench::ReportTimes("library: first far seek, until drawn", firstSeek, 1e3, "ms");
    bench::ReportTimes("plain FFmpeg: decode from the start to the target", plainSpan, 1e3, "ms");
    bench::ReportTimes("library: length of a clip not read before", length, 1e3, "ms");
    bench::ReportTimes("plain FFmpeg: decode the whole clip", plainWhole, 1e3, "ms");
    bench::ReportRatio("library / plain, first far seek", firstSeek, plainSpan, "x");
    bench::ReportRatio("library / plain, length", length, plainWhole, "x");
    bench::Check(drawn, "the far seek drew no picture");
    bench::Check(frames == plainFrames, "the library's length is not the number of pictures FFmpeg decodes");
}

LS_BENCHMARK(reelcore_vs_plain_ffmpeg_1080p_mjpeg)
{
    av_log_set_level(AV_LOG_QUIET);
    CTempFolder folder;
    const std::wstring path = folder.File(L"bench1080.avi");
    WriteTexturedMjpeg(path, kFrames, 25);

    CCanvas canvas(kWidth, kHeight);
    const std::string utf8 = Utf8(path);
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
        const int converted = PlainLoop(utf8, bgra);
        const bench::Times plainRun = plainWatch.Elapsed() / kFrames;
        if (run == 0 || plainRun.wall < plain.wall)
            plain = plainRun;
        everyFrame = everyFrame && drawn == kFrames && counted == kFrames && converted == kFrames;
    }

    bench::Report("frames counted by the library", counted, "frames");
    bench::Report("frames drawn by the library", drawn, "frames");
    bench::Report("library: open, forward all, draw 1920x1080", 1 / library.wall, "fps");
    bench::Report("plain FFmpeg decode + convert to BGRA", 1 / plain.wall, "fps");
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
    const bench::Times plain = bench::MeasureTimes([&] { converted = PlainLoop(Utf8(path), bgra); });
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

// Plain FFmpeg's next picture of the clip, decoded and converted to BGRA;
// false at the end.
bool PlainNextPicture(
    CPlainClip& clip, AVPacket* packet, AVFrame* frame, SwsContext*& scaler, std::vector<uint8_t>& bgra)
{
    for (;;) {
        if (avcodec_receive_frame(clip.context, frame) == 0) {
            ConvertToBgra(frame, scaler, bgra);
            return true;
        }
        if (av_read_frame(clip.format, packet) < 0)
            return false;
        if (packet->stream_index == clip.index)
            avcodec_send_packet(clip.context, packet);
        av_packet_unref(packet);
    }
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

    CPlainClip plain(Utf8(path));
    if (!bench::Check(plain.Open(), "plain FFmpeg did not open the clip"))
        return;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    std::vector<uint8_t> bgra;
    int converted = 0;
    const std::vector<double> reference = AtFiftyPerSecond(
        frames, [&](int) { converted += PlainNextPicture(plain, packet, frame, scaler, bgra) ? 1 : 0; });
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

namespace {

constexpr UINT kStillNotice = WM_APP + 1;

// A message-only window for the notices of frames held still at.
class CNoticeWindow {
public:
    CNoticeWindow()
        : m_window(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr))
    {
    }
    ~CNoticeWindow()
    {
        if (m_window != nullptr)
            DestroyWindow(m_window);
    }
    CNoticeWindow(const CNoticeWindow&) = delete;
    CNoticeWindow& operator=(const CNoticeWindow&) = delete;
    HWND Window() const { return m_window; }

    // Waits for a notice, at most a minute; whether one came.
    bool Wait() const
    {
        const double until = bench::Now() + 60;
        MSG msg;
        while (bench::Now() < until) {
            if (PeekMessageW(&msg, m_window, kStillNotice, kStillNotice, PM_REMOVE))
                return true;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_POSTMESSAGE);
        }
        return false;
    }

private:
    HWND m_window = nullptr;
};

// Holds still at `frame` until its own picture is drawn, as the frame engine
// does at rest (drawing again when the library says the picture has come);
// false when it did not come.
bool HoldUntilDrawn(int handle, int frame, const CNoticeWindow& notices)
{
    while (FFmpegFileShowFrame(handle, frame, notices.Window(), kStillNotice) != 1) {
        if (!notices.Wait())
            return false;
    }
    return true;
}

} // namespace

// One step of one frame at rest, late in the long 1080p H.264 clip (a
// paused show and the arrow key), until the step's own picture is drawn:
// each step made as soon as the one before has its picture (an arrow key
// held), and each made a while after it (pressed once), beside plain FFmpeg
// decoding and converting the same picture after the one before. A step
// decodes at most its own picture, never from the key before it.
LS_BENCHMARK(reelcore_one_frame_step_at_rest_vs_plain_decode_1080p_h264)
{
    av_log_set_level(AV_LOG_QUIET);
    std::string utf8;
    std::wstring path;
    if (!LongClip(kLongClips[0], utf8, path))
        return;
    const int first = FarTarget(utf8, kLongClips[0].pastKey);
    if (!bench::Check(first >= 0, "plain FFmpeg did not open the clip"))
        return;
    constexpr int kSteps = 24;
    constexpr DWORD kPressedOnceMs = 200;
    CCanvas canvas(kWidth, kHeight);
    const CNoticeWindow notices;
    const int handle = FFmpegFileOpen(path.c_str(), canvas.DC(), 0, 0, kWidth, kHeight, 0, 0, 0, 0);
    if (!bench::Check(handle > 0 && notices.Window() != nullptr, "the library did not open the clip"))
        return;
    // Pictures from `first` (from 0): frame `first + 1` is picture `first`.
    bool drawn = HoldUntilDrawn(handle, first + 1, notices);
    std::vector<double> held;
    for (int step = 1; step <= kSteps && drawn; ++step) {
        const double start = bench::Now();
        drawn = HoldUntilDrawn(handle, first + 1 + step, notices);
        held.push_back((bench::Now() - start) * 1e3);
    }
    std::vector<double> once;
    for (int step = kSteps + 1; step <= 2 * kSteps && drawn; ++step) {
        Sleep(kPressedOnceMs);
        const double start = bench::Now();
        drawn = HoldUntilDrawn(handle, first + 1 + step, notices);
        once.push_back((bench::Now() - start) * 1e3);
    }
    FFmpegFileClose(handle);
    if (!bench::Check(drawn, "a step's picture did not come"))
        return;

    CPlainClip plain(utf8);
    if (!bench::Check(plain.Open(), "plain FFmpeg did not open the clip"))
        return;
    std::vector<uint8_t> bgra;
    bool reached = plain.SeekTo(first, bgra);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    std::vector<double> decode;
    for (int step = 1; step <= 2 * kSteps && reached; ++step) {
        const double start = bench::Now();
        reached = PlainNextPicture(plain, packet, frame, scaler, bgra);
        decode.push_back((bench::Now() - start) * 1e3);
    }
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    if (!bench::Check(reached, "plain FFmpeg did not decode the pictures"))
        return;

    auto mean = [](const std::vector<double>& values) {
        double sum = 0;
        for (const double value : values)
            sum += value;
        return values.empty() ? 0 : sum / double(values.size());
    };
    bench::Report("first picture held still at (from 0)", first, "");
    bench::Report("library: one step, arrow held, mean", mean(held), "ms");
    bench::Report("library: one step, arrow held, longest", *std::max_element(held.begin(), held.end()), "ms");
    bench::Report("library: one step, pressed once, mean", mean(once), "ms");
    bench::Report("library: one step, pressed once, longest", *std::max_element(once.begin(), once.end()), "ms");
    bench::Report("plain FFmpeg: decode + convert the next picture, mean", mean(decode), "ms");
    bench::Report("plain FFmpeg: decode + convert the next picture, longest",
        *std::max_element(decode.begin(), decode.end()), "ms");
    bench::Report("library / plain, one step with the arrow held (means)", mean(held) / mean(decode), "x");
    bench::Check(SamePicture(canvas, bgra), "the last step did not draw the picture plain FFmpeg decoded");
}
