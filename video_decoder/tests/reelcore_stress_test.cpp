// A seeded random run of the library's exports: two threads open, step,
// seek, hold still at frames, ask and close videos of every clip the tests
// carry or make (clean, damaged and hostile ones) on several handles at
// once, each thread also on the handles the other opened. Every call must
// return within a bound (a watchdog on the caller's side names the seed,
// the thread and the step of one that does not), and the library must play
// as before afterwards. The run has the library's shipped wait for a step's
// picture.
//
// LEDSUITE_REELCORE_STRESS_SEED picks the sequence (1 by default) and
// LEDSUITE_REELCORE_STRESS_STEPS the steps of each thread; a run with more
// steps than the default also takes the clips of large pictures and the long
// one, slow to decode under the emulator.
#include "Reelcore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cwchar>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace clipgen;

namespace {

constexpr int kThreads = 2;
constexpr int kSlots = 6;
constexpr int kDefaultSteps = 150;
constexpr int kCanvasSide = 32;
// A call that has not returned by then hangs.
constexpr auto kCallLimit = std::chrono::seconds(20);
// The waiting forward's wait for a picture: it comes in the end.
constexpr int kPictureWaitMs = 60000;
// Clips larger than this are decoded only in the longer runs.
constexpr size_t kShortRunClipBytes = 64 * 1024;

int Setting(const wchar_t* name, int fallback)
{
    wchar_t text[16] = {};
    const DWORD length = GetEnvironmentVariableW(name, text, 16);
    return length > 0 && length < 16 ? _wtoi(text) : fallback;
}

struct SClip {
    std::string name;
    std::wstring path;
    // Clean and coded clips open; damaged and hostile ones may be refused.
    bool opens = true;
};

// The clip's file extension from its resource's name (H264_BFRAMES_MP4 is
// an .mp4, H264_ANNEXB an .h264).
std::wstring ExtensionOf(const std::wstring& resource)
{
    const size_t last = resource.find_last_of(L'_');
    std::wstring extension = last == std::wstring::npos ? resource : resource.substr(last + 1);
    if (extension == L"ANNEXB")
        extension = resource.substr(0, resource.find(L'_'));
    for (auto& c : extension)
        c = static_cast<wchar_t>(towlower(c));
    return extension;
}

BOOL CALLBACK CollectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names)
{
    if (!IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<std::wstring>*>(names)->push_back(name);
    return TRUE;
}

// Every clip the program carries as a resource, and the made ones.
std::vector<SClip> WriteClips(const CTempFolder& folder, bool largeToo)
{
    std::vector<SClip> clips;
    auto add = [&](const std::string& name, const std::wstring& file, const std::vector<uint8_t>& bytes, bool opens) {
        const std::wstring path = folder.File(file);
        EXPECT_TRUE(WriteFileBytes(path, bytes)) << name;
        clips.push_back({ name, path, opens });
    };
    add("raw", L"raw.avi", FlatRawAvi(24, 16, 30, 25), true);
    add("raw_no_index", L"raw-no-index.avi", FlatRawAvi(24, 16, 30, 25, 0, false), true);
    add("mjpeg_avi", L"mjpeg.avi", FlatMjpegAvi(32, 24, 30, 25), true);
    add("mjpeg_mkv", L"mjpeg.mkv", FlatMjpegMkv(32, 24, 30, 25), true);

    std::vector<std::vector<uint8_t>> jpegs = FlatJpegs(32, 24, 30);
    for (size_t i = 5; i < jpegs.size(); i += 7)
        Scramble(jpegs[i]);
    add("mjpeg_damaged", L"mjpeg-damaged.avi", BuildAvi({ AviStream { StreamKind::Mjpeg, 32, 24, jpegs } }, 25), false);
    std::vector<uint8_t> cut = FlatMjpegMkv(32, 24, 30, 25);
    cut.resize(cut.size() * 55 / 100);
    add("mkv_cut_short", L"cut.mkv", cut, false);
    AviStream refused { StreamKind::RawVideo, 16, 16, {} };
    for (int i = 0; i < 1500; ++i)
        refused.chunks.push_back(std::vector<uint8_t>(10, uint8_t(i)));
    for (int i = 0; i < 4; ++i)
        refused.chunks.push_back(DibRows24(FlatPicture(16, 16, FrameColour(i))));
    add("refused_packets", L"refused.avi", BuildAvi({ refused }, 25), false);
    std::vector<uint8_t> noise(8192);
    std::mt19937 random(5);
    for (auto& b : noise)
        b = static_cast<uint8_t>(random());
    add("noise", L"noise.mkv", noise, false);

    std::vector<std::wstring> names;
    EnumResourceNamesW(nullptr, reinterpret_cast<LPCWSTR>(RT_RCDATA), CollectName, reinterpret_cast<LONG_PTR>(&names));
    for (const std::wstring& name : names) {
        const std::vector<uint8_t> bytes = ResourceBytes(name.c_str());
        if (bytes.size() > kShortRunClipBytes && !largeToo)
            continue;
        std::string narrow(name.begin(), name.end());
        // Not every resource is a clip (the expected pictures' text).
        add(narrow, name + L"." + ExtensionOf(name), bytes, false);
    }
    return clips;
}

// What a thread is calling, for the watchdog.
struct SCallNow {
    std::atomic<int64_t> since { 0 }; // steady clock ticks; 0 between calls
    std::atomic<int> step { 0 };
    std::atomic<const char*> what { "" };
};

int64_t Ticks()
{
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

class CStressRun {
public:
    CStressRun(std::vector<SClip> clips, int seed, int steps)
        : m_clips(std::move(clips))
        , m_seed(seed)
        , m_steps(steps)
    {
        for (auto& perThread : m_canvases)
            for (auto& canvas : perThread)
                canvas = std::make_unique<CCanvas>(kCanvasSide, kCanvasSide);
    }

    // Runs the threads under the watchdog; the text of a call that hung, or
    // empty.
    std::string Run()
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([this, t] { Work(t); });
        for (;;) {
            Sleep(100);
            if (m_finished == kThreads)
                break;
            for (int t = 0; t < kThreads; ++t) {
                const int64_t since = m_now[t].since;
                const auto running = std::chrono::steady_clock::duration(since == 0 ? 0 : Ticks() - since);
                if (since != 0 && running > kCallLimit) {
                    // The stuck calls keep this run: it is left, not freed.
                    for (auto& thread : threads)
                        thread.detach();
                    return "seed " + std::to_string(m_seed) + ", thread " + std::to_string(t) + ", step "
                        + std::to_string(m_now[t].step.load()) + ": " + m_now[t].what.load() + " did not return in "
                        + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kCallLimit).count()) + " s";
                }
            }
        }
        for (auto& thread : threads)
            thread.join();
        for (auto& slot : m_handles) {
            if (const int handle = slot.exchange(0); handle > 0)
                FFmpegFileClose(handle);
        }
        return {};
    }

    std::string Counts() const
    {
        return "seed " + std::to_string(m_seed) + ": " + std::to_string(kThreads) + " x " + std::to_string(m_steps)
            + " steps over " + std::to_string(m_clips.size()) + " clips, " + std::to_string(m_opens.load()) + " opens ("
            + std::to_string(m_refused.load()) + " refused), " + std::to_string(m_forwards.load()) + " forwards, "
            + std::to_string(m_seeks.load()) + " seeks, " + std::to_string(m_stills.load()) + " still frames, "
            + std::to_string(m_closes.load()) + " closes, longest call " + std::to_string(m_longestMs.load()) + " ms";
    }

private:
    template <class Call> void Timed(int thread, int step, const char* what, Call call)
    {
        m_now[thread].step = step;
        m_now[thread].what = what;
        const auto start = std::chrono::steady_clock::now();
        m_now[thread].since = start.time_since_epoch().count();
        call();
        m_now[thread].since = 0;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        int64_t longest = m_longestMs;
        while (ms.count() > longest && !m_longestMs.compare_exchange_weak(longest, ms.count())) { }
    }

    void Work(int thread)
    {
        std::mt19937 random(static_cast<uint32_t>(m_seed) * 7919u + static_cast<uint32_t>(thread));
        auto below = [&random](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
        for (int step = 0; step < m_steps; ++step) {
            const int slot = below(kSlots);
            const int choice = below(100);
            const int handle = m_handles[slot];
            if (choice < 14 || handle == 0) {
                const SClip& clip = m_clips[below(static_cast<int>(m_clips.size()))];
                int opened = 0;
                Timed(thread, step, "an open", [&] {
                    opened = FFmpegFileOpen(clip.path.c_str(), m_canvases[thread][slot]->DC(), 0, 0, kCanvasSide,
                        kCanvasSide, below(4), below(4), below(4), below(4));
                });
                ++m_opens;
                if (opened <= 0) {
                    ++m_refused;
                    EXPECT_TRUE(opened == REELCORE_OPEN_FAILED || opened == REELCORE_PICTURE_TOO_LARGE) << opened;
                    EXPECT_FALSE(clip.opens) << clip.name << " was refused";
                }
                const int before = m_handles[slot].exchange(opened > 0 ? opened : 0);
                if (before > 0)
                    Timed(thread, step, "the close of the video an open replaced", [&] { FFmpegFileClose(before); });
            } else if (choice < 22) {
                const int closing = m_handles[slot].exchange(0);
                Timed(thread, step, "a close", [&] { FFmpegFileClose(closing); });
                ++m_closes;
            } else if (choice < 58) {
                int result = 0;
                Timed(thread, step, "a forward", [&] { result = FFmpegFileForward(handle); });
                EXPECT_TRUE(result == 0 || result == 1) << result;
                ++m_forwards;
            } else if (choice < 74) {
                const int frame = below(60) - 5;
                const BOOL draw = below(2);
                int result = 0;
                Timed(thread, step, "a seek", [&] { result = FFmpegFileSeekTo(handle, frame, draw); });
                EXPECT_TRUE(result == 0 || result == 1) << result;
                ++m_seeks;
            } else if (choice < 80) {
                const int frame = below(60) - 5;
                int result = 0;
                Timed(thread, step, "a still frame", [&] { result = FFmpegFileShowFrame(handle, frame, nullptr, 0); });
                EXPECT_TRUE(result == 0 || result == 1) << result;
                ++m_stills;
            } else if (choice < 86) {
                int total = 0;
                Timed(thread, step, "a length", [&] { total = FFmpegFileGetFrames(handle); });
                EXPECT_GE(total, 0);
            } else {
                int frame = 0;
                int width = 0;
                int height = 0;
                Timed(thread, step, "the getters", [&] {
                    frame = FFmpegFileGetFrame(handle);
                    width = FFmpegFileGetWidth(handle);
                    height = FFmpegFileGetHeight(handle);
                });
                EXPECT_GE(frame, 0);
                EXPECT_TRUE(width >= 0 && width <= 1920 && height >= 0 && height <= 1080) << width << "x" << height;
            }
        }
        ++m_finished;
    }

    const std::vector<SClip> m_clips;
    const int m_seed;
    const int m_steps;
    std::array<std::array<std::unique_ptr<CCanvas>, kSlots>, kThreads> m_canvases;
    std::array<std::atomic<int>, kSlots> m_handles {};
    std::array<SCallNow, kThreads> m_now;
    std::atomic<int> m_finished { 0 };
    std::atomic<int> m_opens { 0 };
    std::atomic<int> m_refused { 0 };
    std::atomic<int> m_forwards { 0 };
    std::atomic<int> m_seeks { 0 };
    std::atomic<int> m_stills { 0 };
    std::atomic<int> m_closes { 0 };
    std::atomic<int64_t> m_longestMs { 0 };
};

TEST(ReelcoreStress, RandomCallsFromTwoThreadsAllReturnAndTheLibraryPlaysOn)
{
    const int seed = Setting(L"LEDSUITE_REELCORE_STRESS_SEED", 1);
    const int steps = Setting(L"LEDSUITE_REELCORE_STRESS_STEPS", kDefaultSteps);
    CTempFolder folder;
    std::vector<SClip> clips = WriteClips(folder, steps > kDefaultSteps);
    ASSERT_GT(clips.size(), 20u) << "the program carries the coded clips";
    const SClip raw = clips.front();

    // Left behind, not freed, when a call hangs: the stuck threads use it.
    auto* run = new CStressRun(std::move(clips), seed, steps);
    const std::string hung = run->Run();
    ASSERT_TRUE(hung.empty()) << hung;
    std::cout << run->Counts() << std::endl;
    delete run;

    CCanvas canvas(kCanvasSide, kCanvasSide);
    const int handle = FFmpegFileOpen(raw.path.c_str(), canvas.DC(), 0, 0, kCanvasSide, kCanvasSide, 0, 0, 0, 0);
    ASSERT_GT(handle, 0);
    // The step after a seek that drew its picture shows the next picture,
    // however soon the seek's own came: the waiting forward shows it
    // whatever the machine's load.
    FFmpegFileSeekTo(handle, 7, TRUE);
    FFmpegFileForwardWait(handle, kPictureWaitMs);
    EXPECT_EQ(FFmpegFileGetFrame(handle), 7);
    EXPECT_EQ(FrameIndexOf(canvas.At(5, 5)), 7);
    FFmpegFileClose(handle);
}

} // namespace
