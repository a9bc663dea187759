// Seeks and steps in long clips of every kind FFmpeg decodes here that a
// packaged encoder makes (bench-clips.txt: 3,000 pictures and more, most of
// 1920x1080), made by tools/bench.sh with that encoder: the first far
// seek of each, fresh open, against FFmpeg's own seek, decode and conversion
// of the same picture, and a one-frame step back at rest against FFmpeg's
// decode of one picture; in the first clip the length and a step of one frame
// at rest.
#include "bench.h"

#include "BenchClips.h"
#include "PlainClip.h"
#include "Reelcore.h"
#include "TestSupport.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// What a far seek costs an application that seeks as FFmpeg does: the
// library's fresh first seek over plain FFmpeg's, above which a kind is
// named.
constexpr double kFlaggedRatio = 2;
// Steps forward at rest after the far seek, then as many back, each to a
// picture just shown.
constexpr int kStepsAtRest = 2;
// The fresh first seek, then the clip opened again: a clip whose first seek
// takes minutes makes more runs cost more than they tell.
constexpr int kRuns = 2;
// A seek not drawn by then is reported as such, and the next kind measured.
constexpr double kSeekLimitSeconds = 180;

double Mean(const std::vector<double>& values)
{
    double sum = 0;
    for (const double value : values)
        sum += value;
    return values.empty() ? 0 : sum / double(values.size());
}

double Longest(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// One kind's line of the closing table.
struct SSeekRow {
    std::string kind;
    double firstSeekMs = 0;
    double plainSeekMs = 0;
    double stepBackMs = 0;
    double plainPictureMs = 0;
    // False when the first seek drew nothing within the limit.
    bool drawn = true;
};

// Plain FFmpeg's decode and conversion of the pictures after `target`, one
// at a time: the milliseconds of each.
std::vector<double> PlainPictures(plainclip::CPlainClip& plain, int count, std::vector<uint8_t>& bgra)
{
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    std::vector<double> took;
    for (int i = 0; i < count; ++i) {
        const double start = bench::Now();
        if (!plainclip::PlainNextPicture(plain, packet, frame, scaler, bgra))
            break;
        took.push_back((bench::Now() - start) * 1e3);
    }
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    return took;
}

// The open and the far seek of a clip into the middle of a group of
// pictures late in it, against FFmpeg's own open and seek (to the key frame
// before, then decoding on to the target and converting it); the rows'
// names begin with the clip's kind. The first seek opens the clip under a
// name of this run's own, so that nothing of it is known to the process; a
// clip opened again (a looping program) finds what that seek learnt. After
// the first seek, steps at rest forward and back again, each back to a
// picture just shown. False without the clip.
bool OpenAndSeek(const benchclips::SBenchClip& clip, SSeekRow& row)
{
    std::wstring original;
    if (!benchclips::ClipPath(clip, original))
        return false;
    const std::wstring path = benchclips::FreshName(original, L"first-seek");
    if (path.empty())
        return false;
    bench::Check(benchclips::ReadWhole(original), (clip.kind + ": the clip could not be read").c_str());
    const std::string utf8 = plainclip::Utf8(original);
    const std::string prefix = clip.kind + ": ";
    auto name = [&prefix](const char* text) { return prefix + text; };
    // Drawn at the clip's own size (most are 1920x1080).
    int width = 0;
    int height = 0;
    if (!bench::Check(
            benchclips::ClipSize(original, width, height), (prefix + "plain FFmpeg did not open the clip").c_str()))
        return false;
    clipgen::CCanvas canvas(width, height);
    clipgen::CCanvas kept(width, height);
    const benchclips::CNoticeWindow notices;
    std::vector<uint8_t> bgra;
    const int target = benchclips::FarTarget(clip);
    bench::Times libraryOpen;
    bench::Times firstSeek;
    bench::Times librarySeek;
    bench::Times plainOpen;
    bench::Times plainSeek;
    std::vector<double> stepsBack;
    std::vector<double> plainPictures;
    int frames = 0;
    bool same = true;
    bool stepped = true;
    for (int run = 0; run < kRuns; ++run) {
        bench::Stopwatch watch;
        const int handle = FFmpegFileOpen(path.c_str(), canvas.DC(), 0, 0, width, height, 0, 0, 0, 0);
        const bench::Times opened = watch.Elapsed();
        if (!bench::Check(handle > 0, (prefix + "the library did not open the clip").c_str()))
            break;
        watch.Restart();
        const bool drawn = benchclips::SeekUntilDrawn(handle, target + 1, canvas, kSeekLimitSeconds) > 0;
        const bench::Times sought = watch.Elapsed();
        std::printf("%s%s seek %s after %.0f ms\n", prefix.c_str(), run == 0 ? "first" : "second",
            drawn ? "drawn" : "NOT drawn", sought.wall * 1e3);
        std::fflush(stdout);
        if (!drawn) {
            FFmpegFileClose(handle);
            DeleteFileW(path.c_str());
            plainclip::CPlainClip plain(utf8);
            const bool opened = plain.Open() && plain.FindFirstPicture();
            watch.Restart();
            const bool reached = opened && plain.SeekTo(target, clip.pastKey, bgra);
            const bench::Times plainSought = watch.Elapsed();
            bench::ReportTimes(
                name("plain FFmpeg: seek, decode to the target, convert").c_str(), plainSought, 1e3, "ms");
            bench::Check(reached, (prefix + "plain FFmpeg's seek did not reach the target").c_str());
            bench::Check(false, (prefix + "the far seek drew nothing within the benchmark's limit").c_str());
            row = { clip.kind, sought.wall * 1e3, plainSought.wall * 1e3, 0, 0, false };
            return true;
        }
        frames = FFmpegFileGetFrames(handle);
        if (run == 0) {
            // The picture the seek drew, kept for the comparison below while
            // the steps draw others.
            BitBlt(kept.DC(), 0, 0, width, height, canvas.DC(), 0, 0, SRCCOPY);
            for (int step = 1; step <= kStepsAtRest && stepped; ++step)
                stepped = benchclips::HoldUntilDrawn(handle, target + 1 + step, notices);
            for (int step = kStepsAtRest - 1; step >= 0 && stepped; --step) {
                const double start = bench::Now();
                stepped = benchclips::HoldUntilDrawn(handle, target + 1 + step, notices);
                stepsBack.push_back((bench::Now() - start) * 1e3);
            }
        }
        FFmpegFileClose(handle);

        watch.Restart();
        plainclip::CPlainClip plain(utf8);
        const bench::Times plainOpened = watch.Elapsed();
        if (!bench::Check(plain.Open(), (prefix + "plain FFmpeg did not open the clip").c_str()))
            break;
        // Where picture 0 is, untimed: the library's numbers are FFmpeg's
        // pictures in its order, whose times start there.
        bench::Check(plain.FindFirstPicture(), (prefix + "plain FFmpeg decoded no first picture").c_str());
        watch.Restart();
        const bool reached = plain.SeekTo(target, clip.pastKey, bgra);
        const bench::Times plainSought = watch.Elapsed();
        same = same && drawn && reached && plainclip::SamePicture(run == 0 ? kept : canvas, bgra);
        if (run == 0)
            plainPictures = PlainPictures(plain, 2 * kStepsAtRest, bgra);
        if (run == 0 || opened.wall < libraryOpen.wall)
            libraryOpen = opened;
        if (run == 0)
            firstSeek = sought;
        else
            librarySeek = sought;
        if (run == 0 || plainOpened.wall < plainOpen.wall)
            plainOpen = plainOpened;
        if (run == 0 || plainSought.wall < plainSeek.wall)
            plainSeek = plainSought;
    }
    DeleteFileW(path.c_str());
    bench::Report(name("frames of the clip").c_str(), frames, "frames");
    bench::Report(name("seek target (from 0)").c_str(), target, "");
    bench::ReportTimes(name("library: open").c_str(), libraryOpen, 1e3, "ms");
    bench::ReportTimes(name("plain FFmpeg: open").c_str(), plainOpen, 1e3, "ms");
    bench::ReportTimes(name("library: first far seek, fresh open").c_str(), firstSeek, 1e3, "ms");
    bench::ReportTimes(name("library: seek of the clip opened again").c_str(), librarySeek, 1e3, "ms");
    bench::ReportTimes(name("plain FFmpeg: seek, decode to the target, convert").c_str(), plainSeek, 1e3, "ms");
    bench::ReportRatio(name("library / plain, open").c_str(), libraryOpen, plainOpen, "x");
    bench::ReportRatio(name("library / plain, first far seek").c_str(), firstSeek, plainSeek, "x");
    bench::ReportRatio(name("library / plain, seek opened again").c_str(), librarySeek, plainSeek, "x");
    bench::Report(name("library: one step back at rest to a picture just shown, mean").c_str(), Mean(stepsBack), "ms");
    bench::Report(
        name("library: one step back at rest to a picture just shown, longest").c_str(), Longest(stepsBack), "ms");
    bench::Report(name("plain FFmpeg: decode + convert the next picture, mean").c_str(), Mean(plainPictures), "ms");
    bench::Check(frames > target, (prefix + "the library's length ends before the far seek's target").c_str());
    bench::Check(same, (prefix + "the library's seek did not draw the picture plain FFmpeg's seek decoded").c_str());
    bench::Check(stepped, (prefix + "a step at rest did not draw its picture").c_str());
    row = { clip.kind, firstSeek.wall * 1e3, plainSeek.wall * 1e3, Mean(stepsBack), Mean(plainPictures), true };
    return true;
}

} // namespace

// The open and the far seek of each clip kind beside FFmpeg's own, and a
// step back at rest; at the end a table of the first seeks, naming the kinds
// whose first seek costs more than twice FFmpeg's (a figure, not a failure).
LS_BENCHMARK(reelcore_first_far_seek_of_every_clip_kind_vs_plain_ffmpeg_1080p)
{
    av_log_set_level(AV_LOG_QUIET);
    std::vector<SSeekRow> rows;
    for (const benchclips::SBenchClip& clip : benchclips::ListedClips()) {
        SSeekRow row;
        if (OpenAndSeek(clip, row))
            rows.push_back(row);
    }
    std::printf("\nfirst far seek, fresh open, against FFmpeg's own seek, decode and conversion of the same picture;\n"
                "one step back at rest against FFmpeg's decode and conversion of one picture:\n");
    std::printf("  %-40s %12s %10s %7s  %14s %10s %7s\n", "kind", "first seek", "FFmpeg", "ratio", "step back",
        "FFmpeg", "ratio");
    std::string flagged;
    for (const SSeekRow& row : rows) {
        const double ratio = row.plainSeekMs > 0 ? row.firstSeekMs / row.plainSeekMs : 0;
        const double backRatio = row.plainPictureMs > 0 ? row.stepBackMs / row.plainPictureMs : 0;
        const bool above = !row.drawn || ratio > kFlaggedRatio;
        std::printf("  %-40s %9.0f ms %7.0f ms %6.1fx  %11.1f ms %7.1f ms %6.1fx%s\n", row.kind.c_str(),
            row.firstSeekMs, row.plainSeekMs, ratio, row.stepBackMs, row.plainPictureMs, backRatio,
            !row.drawn  ? "  not drawn within the limit"
                : above ? "  above 2x"
                        : "");
        if (above)
            flagged += (flagged.empty() ? "" : "; ") + row.kind;
    }
    std::printf("kinds whose first far seek costs more than %.0fx FFmpeg's: %s\n\n", kFlaggedRatio,
        flagged.empty() ? "none" : flagged.c_str());
}

// The first far seek and the length of a clip no player of the process has
// read yet (the clip under a name of its own, so that nothing of it is
// kept), beside plain FFmpeg decoding the same span from the clip's start
// without converting: what the library would take if it found FFmpeg's
// pictures by decoding the clip from its start (it places them from the
// packets where these leave no doubt). The seek is made again until its
// picture is drawn, as the frame engine seeks again when it returns before.
LS_BENCHMARK(reelcore_first_far_seek_and_length_vs_plain_decode_1080p_h264)
{
    av_log_set_level(AV_LOG_QUIET);
    const std::vector<benchclips::SBenchClip> clips = benchclips::ListedClips();
    std::wstring clip;
    if (clips.empty() || !benchclips::ClipPath(clips[0], clip))
        return;
    const std::wstring forSeek = benchclips::FreshName(clip, L"seek");
    const std::wstring forLength = benchclips::FreshName(clip, L"length");
    if (forSeek.empty() || forLength.empty())
        return;
    const int target = benchclips::FarTarget(clips[0]);
    clipgen::CCanvas canvas(benchclips::kWidth, benchclips::kHeight);

    bench::Stopwatch watch;
    int handle
        = FFmpegFileOpen(forSeek.c_str(), canvas.DC(), 0, 0, benchclips::kWidth, benchclips::kHeight, 0, 0, 0, 0);
    if (!bench::Check(handle > 0, "the library did not open the clip"))
        return;
    watch.Restart();
    const int seeks = benchclips::SeekUntilDrawn(handle, target + 1, canvas);
    const bench::Times firstSeek = watch.Elapsed();
    const bool drawn = seeks > 0;
    FFmpegFileClose(handle);

    handle = FFmpegFileOpen(forLength.c_str(), canvas.DC(), 0, 0, benchclips::kWidth, benchclips::kHeight, 0, 0, 0, 0);
    if (!bench::Check(handle > 0, "the library did not open the clip"))
        return;
    watch.Restart();
    const int frames = FFmpegFileGetFrames(handle);
    const bench::Times length = watch.Elapsed();
    FFmpegFileClose(handle);

    const std::string utf8 = plainclip::Utf8(clip);
    bench::Times plainSpan;
    bench::Times plainWhole;
    int64_t plainFrames = 0;
    {
        plainclip::CPlainClip plain(utf8);
        watch.Restart();
        plain.DecodeFromStart(target + 1);
        plainSpan = watch.Elapsed();
    }
    {
        plainclip::CPlainClip plain(utf8);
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

// One step of one frame at rest, late in the long 1080p H.264 clip (a
// paused show and the arrow key), until the step's own picture is drawn:
// each step made as soon as the one before has its picture (an arrow key
// held), and each made a while after it (pressed once), beside plain FFmpeg
// decoding and converting the same picture after the one before. A step
// decodes at most its own picture, never from the key before it.
LS_BENCHMARK(reelcore_one_frame_step_at_rest_vs_plain_decode_1080p_h264)
{
    av_log_set_level(AV_LOG_QUIET);
    const std::vector<benchclips::SBenchClip> clips = benchclips::ListedClips();
    std::wstring path;
    if (clips.empty() || !benchclips::ClipPath(clips[0], path))
        return;
    const int first = benchclips::FarTarget(clips[0]);
    constexpr int kSteps = 24;
    constexpr DWORD kPressedOnceMs = 200;
    clipgen::CCanvas canvas(benchclips::kWidth, benchclips::kHeight);
    const benchclips::CNoticeWindow notices;
    const int handle
        = FFmpegFileOpen(path.c_str(), canvas.DC(), 0, 0, benchclips::kWidth, benchclips::kHeight, 0, 0, 0, 0);
    if (!bench::Check(handle > 0 && notices.Window() != nullptr, "the library did not open the clip"))
        return;
    // Pictures from `first` (from 0): frame `first + 1` is picture `first`.
    bool drawn = benchclips::HoldUntilDrawn(handle, first + 1, notices);
    std::vector<double> held;
    for (int step = 1; step <= kSteps && drawn; ++step) {
        const double start = bench::Now();
        drawn = benchclips::HoldUntilDrawn(handle, first + 1 + step, notices);
        held.push_back((bench::Now() - start) * 1e3);
    }
    std::vector<double> once;
    for (int step = kSteps + 1; step <= 2 * kSteps && drawn; ++step) {
        Sleep(kPressedOnceMs);
        const double start = bench::Now();
        drawn = benchclips::HoldUntilDrawn(handle, first + 1 + step, notices);
        once.push_back((bench::Now() - start) * 1e3);
    }
    FFmpegFileClose(handle);
    if (!bench::Check(drawn, "a step's picture did not come"))
        return;

    plainclip::CPlainClip plain(plainclip::Utf8(path));
    if (!bench::Check(plain.Open() && plain.FindFirstPicture(), "plain FFmpeg did not open the clip"))
        return;
    std::vector<uint8_t> bgra;
    const bool reached = plain.SeekTo(first, clips[0].pastKey, bgra);
    const std::vector<double> decode = PlainPictures(plain, reached ? 2 * kSteps : 0, bgra);
    if (!bench::Check(decode.size() == size_t(2 * kSteps), "plain FFmpeg did not decode the pictures"))
        return;

    bench::Report("first picture held still at (from 0)", first, "");
    bench::Report("library: one step, arrow held, mean", Mean(held), "ms");
    bench::Report("library: one step, arrow held, longest", Longest(held), "ms");
    bench::Report("library: one step, pressed once, mean", Mean(once), "ms");
    bench::Report("library: one step, pressed once, longest", Longest(once), "ms");
    bench::Report("plain FFmpeg: decode + convert the next picture, mean", Mean(decode), "ms");
    bench::Report("plain FFmpeg: decode + convert the next picture, longest", Longest(decode), "ms");
    bench::Report("library / plain, one step with the arrow held (means)", Mean(held) / Mean(decode), "x");
    bench::Check(plainclip::SamePicture(canvas, bgra), "the last step did not draw the picture plain FFmpeg decoded");
}
