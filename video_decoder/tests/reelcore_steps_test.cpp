// Pictures come in the order FFmpeg's decoder gives them whatever a file's
// time stamps say: a Matroska block whose time code jumps costs no picture,
// a frame really missing from the file or damaged is no picture (FFmpeg's
// decoder gives none for it), and a seek shows what stepping to the same
// place shows (onto and past damaged packets and jumped time codes).
#include "Reelcore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace clipgen;

namespace {

constexpr int kStepFrames = 40; // four clusters of ten blocks at 25 fps: 40 ms a frame
constexpr int kFps = 25;
constexpr int kJump = 32767; // the furthest ahead of its cluster a block's time code can be, in ms

struct SBlockTime {
    int block;
    int relativeMs; // to its cluster's time code, which is block / 10 * 400
};

struct SClip {
    const char* name;
    bool avi = false; // MJPEG AVI (every frame indexed as a key frame), else MJPEG Matroska
    std::vector<int> damaged; // packets overwritten with noise
    std::vector<SBlockTime> times; // Matroska time codes patched
    std::vector<int> dropped; // Matroska blocks missing from the file
};

SClip Mkv(const char* name, std::vector<int> damaged, std::vector<SBlockTime> times = {}, std::vector<int> dropped = {})
{
    return { name, false, std::move(damaged), std::move(times), std::move(dropped) };
}

SClip Avi(const char* name, std::vector<int> damaged)
{
    return { name, true, std::move(damaged), {}, {} };
}

std::vector<uint8_t> Build(const SClip& clip)
{
    std::vector<std::vector<uint8_t>> jpegs = FlatJpegs(16, 16, kStepFrames);
    for (int i : clip.damaged)
        Scramble(jpegs[size_t(i)]);
    if (clip.avi)
        return BuildAvi({ AviStream { StreamKind::Mjpeg, 16, 16, jpegs } }, kFps);
    std::vector<uint8_t> file = BuildMkvMjpeg(16, 16, kFps, jpegs);
    for (const SBlockTime& t : clip.times) {
        if (!PatchMkvBlockTime(file, size_t(t.block), t.relativeMs))
            return {};
    }
    for (int block : clip.dropped) {
        if (!DropMkvBlock(file, size_t(block)))
            return {};
    }
    return file;
}

// Frames 0 .. kStepFrames - 1 in order, without the given ones.
std::vector<int> InOrder(std::vector<int> without = {})
{
    std::vector<int> frames;
    for (int i = 0; i < kStepFrames; ++i) {
        if (std::find(without.begin(), without.end(), i) == without.end())
            frames.push_back(i);
    }
    return frames;
}

// The frames FFmpeg's decoder gives no picture for: the damaged and the
// missing ones.
std::vector<int> Lost(const SClip& clip)
{
    std::vector<int> lost = clip.damaged;
    lost.insert(lost.end(), clip.dropped.begin(), clip.dropped.end());
    return lost;
}

class StepsTest : public testing::Test {
protected:
    int Open(const SClip& clip)
    {
        const std::vector<uint8_t> bytes = Build(clip);
        EXPECT_FALSE(bytes.empty()) << clip.name;
        const std::wstring path = m_folder.File(clip.avi ? L"clip.avi" : L"clip.mkv");
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        m_canvas.Fill({ 0, 0, 0 });
        const int handle = FFmpegFileOpen(path.c_str(), m_canvas.DC(), 0, 0, 20, 20, 0, 0, 0, 0);
        EXPECT_GT(handle, 0) << clip.name;
        EXPECT_EQ(FFmpegFileGetFrames(handle), int(InOrder(Lost(clip)).size())) << clip.name;
        return handle;
    }

    // The frame each step shows, stepping from the start through the
    // clip's length (-1: none yet).
    std::vector<int> Step(int handle)
    {
        std::vector<int> shown;
        for (int step = 1; step <= FFmpegFileGetFrames(handle); ++step)
            shown.push_back(Forward(handle));
        return shown;
    }

    int Forward(int handle)
    {
        FFmpegFileForward(handle);
        return Shown();
    }

    int Shown() const { return FrameIndexOf(m_canvas.At(10, 10)); }

    CTempFolder m_folder;
    CCanvas m_canvas { 20, 20 };
};

// Step n (from 0) shows the n-th frame the file holds; a time code that its
// neighbours do not follow does not move the frames around it.
TEST_F(StepsTest, AMatroskaTimeCodeThatJumpsCostsNoPicture)
{
    const struct Case {
        SClip clip;
        std::vector<int> shown;
    } cases[] = {
        { Mkv("block 10 at +32.767 s", {}, { { 10, kJump } }), InOrder() },
        { Mkv("block 1 at +32.767 s", {}, { { 1, kJump } }), InOrder() },
        { Mkv("block 39, the last, at +32.767 s", {}, { { 39, kJump } }), InOrder() },
        // A cluster's first block given the time code of the block before it
        // in the file (its cluster's 360 ms): 9 frames ahead.
        { Mkv("block 10 at +360 ms", {}, { { 10, 360 } }), InOrder() },
        { Mkv("block 1 at +440 ms", {}, { { 1, 440 } }), InOrder() },
        { Mkv("block 22 at +32.767 s and block 23 damaged", { 23 }, { { 22, kJump } }), InOrder({ 23 }) },
        // Far back: harmless already, and kept so.
        { Mkv("block 12 at -320 ms", {}, { { 12, -320 } }), InOrder() },
        { Mkv("block 30 at -32.768 s", {}, { { 30, -32768 } }), InOrder() },
        // Frames missing from the file: the decoder never sees them.
        { Mkv("block 15 missing", {}, {}, { 15 }), InOrder({ 15 }) },
        { Mkv("blocks 20 and 21 missing", {}, {}, { 20, 21 }), InOrder({ 20, 21 }) },
    };
    for (const Case& c : cases) {
        const int handle = Open(c.clip);
        EXPECT_EQ(Step(handle), c.shown) << c.clip.name;
        EXPECT_EQ(FFmpegFileGetFrame(handle), int(c.shown.size())) << c.clip.name;
        FFmpegFileClose(handle);
    }
}

// A seek to any step shows what stepping there shows, and so does the step
// after it: with the draw flag at once, and without it at the next forward.
// The canvas is cleared before each seek: a picture from before the seek
// must not stay in sight.
TEST_F(StepsTest, ASeekShowsWhatSteppingToTheSamePlaceShows)
{
    const SClip clips[] = {
        // A cluster's first blocks: the seek lands on them.
        Mkv("mkv, blocks 10 to 12 damaged", { 10, 11, 12 }),
        Mkv("mkv, blocks 25 and 26 and the last two damaged", { 25, 26, 38, 39 }),
        Avi("avi, frames 0, 1 and 20 to 22 damaged", { 0, 1, 20, 21, 22 }),
        Mkv("mkv, block 10 at +32.767 s", {}, { { 10, kJump } }),
        Mkv("mkv, block 13 at +440 ms", {}, { { 13, 440 } }),
        Mkv("mkv, block 12 at -320 ms", {}, { { 12, -320 } }),
        Mkv("mkv, block 20 at +32.767 s and block 21 damaged", { 21 }, { { 20, kJump } }),
        Mkv("mkv, block 15 missing", {}, {}, { 15 }),
    };
    for (const SClip& clip : clips) {
        const int handle = Open(clip);
        const std::vector<int> stepped = Step(handle);
        EXPECT_EQ(stepped, InOrder(Lost(clip))) << clip.name;
        const int length = int(stepped.size());
        for (int to = 1; to <= length; ++to) {
            const std::string where = std::string(clip.name) + ", seek to " + std::to_string(to);
            m_canvas.Fill({ 0, 0, 0 });
            FFmpegFileSeekTo(handle, to, TRUE);
            EXPECT_EQ(Shown(), stepped[size_t(to - 1)]) << where << ", drawn";
            EXPECT_EQ(FFmpegFileGetFrame(handle), to - 1) << where;

            m_canvas.Fill({ 0, 0, 0 });
            FFmpegFileSeekTo(handle, to, FALSE);
            for (int step = to; step <= to + 1 && step <= length; ++step) {
                EXPECT_EQ(Forward(handle), stepped[size_t(step - 1)]) << where << ", step " << step;
                EXPECT_EQ(FFmpegFileGetFrame(handle), step) << where;
            }
        }
        FFmpegFileClose(handle);
    }
}

// The same with the waiting calls, whose verdict no machine's speed moves,
// up to the clip's end and past it: a seek to the last frame or past it
// shows the last picture, and the step after it nothing, as stepping does.
TEST_F(StepsTest, AWaitingSeekShowsWhatWaitingStepsShowUpToTheEndAndPastIt)
{
    constexpr int kWaitMs = 60000;
    const SClip clips[] = {
        Avi("avi, frames 0 to 15 damaged", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }),
        Mkv("mkv, blocks 0 to 15 damaged", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }),
        Avi("avi, the last two frames damaged", { 38, 39 }),
    };
    auto forward = [this](int handle) {
        m_canvas.Fill({ 0, 0, 0 });
        FFmpegFileForwardWait(handle, kWaitMs);
        return Shown();
    };
    for (const SClip& clip : clips) {
        const int handle = Open(clip);
        const int length = FFmpegFileGetFrames(handle);
        std::vector<int> stepped;
        for (int step = 1; step <= length + 1; ++step)
            stepped.push_back(forward(handle));
        std::vector<int> wanted = InOrder(Lost(clip));
        wanted.push_back(-1); // past the end nothing is drawn
        EXPECT_EQ(stepped, wanted) << clip.name;
        for (int to = 1; to <= length + 2; ++to) {
            const std::string where = std::string(clip.name) + ", seek to " + std::to_string(to);
            const int from = std::min(to, length);
            FFmpegFileSeekTo(handle, to, FALSE);
            for (int step = from; step <= from + 1; ++step)
                EXPECT_EQ(forward(handle), wanted[size_t(step - 1)]) << where << ", step " << step;
        }
        FFmpegFileClose(handle);
    }
}

// One block given another time code, at every place of the clip: ahead of
// its place, behind it, and at the time of its neighbour. Stepping shows
// every frame on its own step; a seek to any step shows what stepping shows
// there, and the steps after the seek go on as stepping does.
TEST_F(StepsTest, ASeekPlacesPicturesAsSteppingDoesAroundOneRetimedBlock)
{
    constexpr int kFrameMs = 1000 / kFps;
    const struct Retiming {
        const char* name;
        int frames; // how far the block's time code moves, in frames
    } retimings[] = {
        { "two frames ahead", 2 }, { "two frames back", -2 },
        { "at its neighbour's time", -1 }, // the block before it; the first block takes the second's
    };
    for (const Retiming& retiming : retimings) {
        for (int block = 0; block < kStepFrames; ++block) {
            const int frames = block == 0 && retiming.frames == -1 ? 1 : retiming.frames;
            const std::string name = "block " + std::to_string(block) + " " + retiming.name;
            const int handle = Open(Mkv(name.c_str(), {}, { { block, (block % 10 + frames) * kFrameMs } }));
            const std::vector<int> stepped = Step(handle);
            EXPECT_EQ(stepped, InOrder()) << name;
            for (int to = 1; to <= kStepFrames; ++to) {
                const std::string where = name + ", seek to " + std::to_string(to);
                m_canvas.Fill({ 0, 0, 0 });
                FFmpegFileSeekTo(handle, to, TRUE);
                EXPECT_EQ(Shown(), stepped[size_t(to - 1)]) << where;
                // The seek drew its step's picture uncounted: forwards go on
                // from the next.
                for (int step = to + 1; step <= to + 2 && step <= kStepFrames; ++step)
                    EXPECT_EQ(Forward(handle), stepped[size_t(step - 1)]) << where << ", step " << step;
            }
            FFmpegFileClose(handle);
        }
    }
}

// A seek right after the open, before any step: where the first block's
// time code is moved ahead, the clip's other stamps run behind its steps,
// which only its first pictures tell.
TEST_F(StepsTest, ASeekRightAfterTheOpenShowsWhatSteppingShows)
{
    const SClip clips[] = {
        Mkv("block 0 two frames ahead", {}, { { 0, 80 } }),
        Mkv("block 0 at block 1's time", {}, { { 0, 40 } }),
    };
    for (const SClip& clip : clips) {
        for (int to : { 1, 2, 3, 9, 10, 11, 25, kStepFrames }) {
            const std::string where = std::string(clip.name) + ", seek to " + std::to_string(to);
            const int handle = Open(clip);
            FFmpegFileSeekTo(handle, to, TRUE);
            EXPECT_EQ(Shown(), to - 1) << where;
            if (to < kStepFrames) {
                EXPECT_EQ(Forward(handle), to) << where;
            }
            FFmpegFileClose(handle);
        }
    }
}

} // namespace
