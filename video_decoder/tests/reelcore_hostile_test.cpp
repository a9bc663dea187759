// Broken videos must never end the host program: every cut of a small MKV
// and AVI and a Matroska segment whose size is cut short either fail to open
// or play to their end and close. A fault here aborts the whole test program.
#include "Reelcore.h"
#include "JpegEncoder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <vector>

using namespace clipgen;

namespace {

constexpr int kFrames = 6;

// Lengths to cut a file at: densely through the first few hundred bytes
// (the headers), then coarsely through the frames.
std::vector<size_t> CutLengths(size_t whole)
{
    std::vector<size_t> lengths;
    for (size_t n = 1; n < whole && n < 700; n += 31)
        lengths.push_back(n);
    for (size_t n = 700; n < whole; n += 397)
        lengths.push_back(n);
    lengths.push_back(whole - 1);
    return lengths;
}

// Bytes of a Matroska image with the segment's size field rewritten: the
// writer gives every size 8 bytes (0x01 and seven value bytes).
std::vector<uint8_t> WithSegmentSize(std::vector<uint8_t> file, uint64_t size)
{
    if (file.size() < 12)
        return {};
    uint64_t headerSize = 0;
    for (size_t i = 5; i < 12; ++i)
        headerSize = headerSize << 8 | file[i];
    const size_t headerEnd = 12 + size_t(headerSize);
    const size_t sizeAt = headerEnd + 4;
    if (file.size() < sizeAt + 8 || file[headerEnd] != 0x18 || file[sizeAt] != 0x01)
        return {};
    for (int i = 0; i < 7; ++i)
        file[sizeAt + 1 + size_t(i)] = uint8_t(size >> (8 * (6 - i)));
    return file;
}

struct HostileCase {
    const char* name;
    std::vector<uint8_t> bytes;
};

class HostileFilesTest : public testing::Test {
protected:
    // Opens the file; when it opens, plays past its end, seeks back and
    // closes. The frame counter never passes the total it reported.
    void Survive(const HostileCase& c)
    {
        const std::wstring path = m_folder.File(L"hostile.bin");
        ASSERT_TRUE(WriteFileBytes(path, c.bytes));
        const int handle = FFmpegFileOpen(path.c_str(), m_canvas.DC(), 0, 0, 20, 20, 0, 0, 0, 0);
        if (handle <= 0) {
            EXPECT_EQ(handle, -1) << c.name;
            return;
        }
        const int total = FFmpegFileGetFrames(handle);
        EXPECT_GT(total, 0) << c.name;
        for (int i = 0; i < total + 2; ++i) {
            EXPECT_EQ(FFmpegFileForward(handle), 1) << c.name;
            EXPECT_LE(FFmpegFileGetFrame(handle), total) << c.name;
        }
        EXPECT_EQ(FFmpegFileGetFrame(handle), total) << c.name;
        EXPECT_EQ(FFmpegFileSeekTo(handle, 1, TRUE), 1) << c.name;
        FFmpegFileForward(handle);
        FFmpegFileClose(handle);
    }

    CTempFolder m_folder;
    CCanvas m_canvas { 20, 20 };
};

TEST_F(HostileFilesTest, TruncatedMatroskaFilesFailOrPlayToTheEnd)
{
    const std::vector<uint8_t> whole = FlatMjpegMkv(32, 24, kFrames, 25);
    for (size_t length : CutLengths(whole.size())) {
        const std::string name = "mkv cut at " + std::to_string(length) + " of " + std::to_string(whole.size());
        Survive({ name.c_str(), std::vector<uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(length)) });
    }
}

TEST_F(HostileFilesTest, TruncatedAviFilesFailOrPlayToTheEnd)
{
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> clips = {
        { "mjpeg avi", FlatMjpegAvi(32, 24, kFrames, 25) },
        { "raw avi", FlatRawAvi(16, 16, kFrames, 25) },
    };
    for (const auto& [kind, whole] : clips) {
        for (size_t length : CutLengths(whole.size())) {
            const std::string name = std::string(kind) + " cut at " + std::to_string(length);
            Survive({ name.c_str(), std::vector<uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(length)) });
        }
    }
}

TEST_F(HostileFilesTest, AMatroskaSegmentSizeCutShortFailsOrPlaysToTheEnd)
{
    const std::vector<uint8_t> whole = FlatMjpegMkv(32, 24, kFrames, 25);
    ASSERT_FALSE(WithSegmentSize(whole, 1).empty());
    for (uint64_t size : { 0ull, 1ull, 40ull, 120ull, 200ull, 333ull, 500ull, 900ull, 2000ull }) {
        const std::string name = "segment size " + std::to_string(size);
        Survive({ name.c_str(), WithSegmentSize(whole, size) });
        // The same size with the file cut where the segment says it ends.
        std::vector<uint8_t> cut = WithSegmentSize(whole, size);
        const size_t end = std::min(cut.size(), size_t(48 + size));
        cut.resize(end);
        Survive({ (name + " and the file cut there").c_str(), cut });
    }
}

// Headers claiming pictures larger than the library scales: a few hundred
// bytes that once held an open for half a minute. Each is refused from its
// headers, and says so.
TEST_F(HostileFilesTest, PicturesLargerThanTheLibraryScalesAreRefusedBeforeDecoding)
{
    struct Case {
        const char* name;
        StreamKind kind;
        int width;
        int height;
    } cases[] = {
        { "raw 1221355 wide", StreamKind::RawVideo, 1221355, 16 },
        { "mjpeg 1221355 wide", StreamKind::Mjpeg, 1221355, 16 },
        { "raw 1221355 high", StreamKind::RawVideo, 16, 1221355 },
        { "raw 16385 wide", StreamKind::RawVideo, 16385, 2 },
        { "raw 8193 x 4321", StreamKind::RawVideo, 8193, 4321 },
    };
    const std::wstring path = m_folder.File(L"giant.avi");
    for (const Case& c : cases) {
        AviStream stream { c.kind, c.width, c.height, { std::vector<uint8_t>(16, 0x55) } };
        const std::vector<uint8_t> bytes = BuildAvi({ stream }, 25);
        ASSERT_LT(bytes.size(), 400u) << c.name;
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        const auto start = std::chrono::steady_clock::now();
        const int handle = FFmpegFileOpen(path.c_str(), m_canvas.DC(), 0, 0, 100, 100, 0, 0, 0, 0);
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        FFmpegFileClose(handle);
        EXPECT_EQ(handle, REELCORE_PICTURE_TOO_LARGE) << c.name;
        EXPECT_LT(seconds.count(), 10.0) << c.name << ": only a hang fails this";
    }

    // The widest picture taken plays.
    AviStream widest { StreamKind::RawVideo, 16384, 2, {} };
    for (int i = 0; i < 2; ++i)
        widest.chunks.push_back(DibRows24(FlatPicture(16384, 2, FrameColour(i))));
    ASSERT_TRUE(WriteFileBytes(path, BuildAvi({ widest }, 25)));
    const int handle = FFmpegFileOpen(path.c_str(), m_canvas.DC(), 0, 0, 20, 20, 0, 0, 0, 0);
    ASSERT_GT(handle, 0);
    FFmpegFileForward(handle);
    EXPECT_EQ(FrameIndexOf(m_canvas.At(10, 10)), 0);
    FFmpegFileClose(handle);
}

// Packets the decoder refuses: one in the middle is skipped and the frames
// after it all play; after a long run of them (20 in a row) the frames
// after the run play too, as a seek past the run shows them. The counter
// runs on to the total either way.
TEST_F(HostileFilesTest, ADamagedPacketIsSkippedAndTheFramesAfterALongRunOfThemPlay)
{
    constexpr int kClipFrames = 24;
    struct Case {
        const char* name;
        StreamKind kind;
        int firstDamaged;
        int lastDamaged;
        std::vector<int> shown; // frame indexes drawn, in order
    };
    std::vector<int> allButSix;
    for (int i = 0; i < kClipFrames; ++i)
        if (i != 6)
            allButSix.push_back(i);
    const Case cases[] = {
        { "raw, one damaged", StreamKind::RawVideo, 6, 6, allButSix },
        { "mjpeg, one damaged", StreamKind::Mjpeg, 6, 6, allButSix },
        { "mjpeg, 20 damaged", StreamKind::Mjpeg, 2, 21, { 0, 1, 22, 23 } },
    };
    CJpegEncoder encoder;
    const std::wstring path = m_folder.File(L"damaged.avi");
    for (const Case& c : cases) {
        AviStream stream { c.kind, 16, 16, {} };
        for (int i = 0; i < kClipFrames; ++i) {
            const Picture picture = FlatPicture(16, 16, FrameColour(i));
            if (c.kind == StreamKind::RawVideo)
                stream.chunks.push_back(DibRows24(picture));
            else
                stream.chunks.push_back(encoder.Encode(picture));
            if (i < c.firstDamaged || i > c.lastDamaged)
                continue;
            // A raw picture cut short; a JPEG picture overwritten with noise.
            std::vector<uint8_t>& chunk = stream.chunks.back();
            if (c.kind == StreamKind::RawVideo)
                chunk.resize(10);
            Scramble(chunk);
        }
        ASSERT_TRUE(WriteFileBytes(path, BuildAvi({ stream }, 25)));
        const int handle = FFmpegFileOpen(path.c_str(), m_canvas.DC(), 0, 0, 20, 20, 0, 0, 0, 0);
        ASSERT_GT(handle, 0) << c.name;
        // Each damaged packet is no picture of the clip, as FFmpeg's decoder
        // gives none for it.
        const int pictures = kClipFrames - (c.lastDamaged - c.firstDamaged + 1);
        ASSERT_EQ(FFmpegFileGetFrames(handle), pictures) << c.name;
        std::vector<int> shown;
        for (int i = 0; i < kClipFrames + 2; ++i) {
            FFmpegFileForward(handle);
            const int index = FrameIndexOf(m_canvas.At(10, 10));
            if (shown.empty() || shown.back() != index)
                shown.push_back(index);
        }
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(FFmpegFileGetFrame(handle), pictures) << c.name;
        FFmpegFileClose(handle);
    }
}

// A damaged packet is no picture of the clip, as FFmpeg's decoder gives none
// for it: step n shows the n-th undamaged frame, the length counts only
// those, and a seek to any step shows what stepping shows there. Raw and
// MJPEG frames in AVI, and MJPEG frames in Matroska (whose time stamps are
// milliseconds).
TEST_F(HostileFilesTest, ADamagedPacketIsNoPictureAsForFfmpegsDecoder)
{
    constexpr int kClipFrames = 20;
    enum class Container { RawAvi, MjpegAvi, MjpegMkv };
    const struct Case {
        const char* name;
        Container container;
        std::vector<int> damaged;
    } cases[] = {
        { "raw avi, frame 11 damaged", Container::RawAvi, { 10 } },
        { "mjpeg avi, frame 11 damaged", Container::MjpegAvi, { 10 } },
        { "mjpeg avi, frames 5, 11 and 12 damaged", Container::MjpegAvi, { 4, 10, 11 } },
        { "mjpeg mkv, frame 11 damaged", Container::MjpegMkv, { 10 } },
    };
    CJpegEncoder encoder;
    const std::wstring path = m_folder.File(L"damaged.bin");
    for (const Case& c : cases) {
        auto damaged = [&c](int i) { return std::find(c.damaged.begin(), c.damaged.end(), i) != c.damaged.end(); };
        std::vector<std::vector<uint8_t>> chunks;
        for (int i = 0; i < kClipFrames; ++i) {
            const Picture picture = FlatPicture(16, 16, FrameColour(i));
            chunks.push_back(c.container == Container::RawAvi ? DibRows24(picture) : encoder.Encode(picture));
            if (!damaged(i))
                continue;
            // Cut short (raw) or overwritten with noise.
            std::vector<uint8_t>& chunk = chunks.back();
            if (c.container == Container::RawAvi)
                chunk.resize(10);
            Scramble(chunk);
        }
        if (c.container == Container::MjpegMkv) {
            ASSERT_TRUE(WriteFileBytes(path, BuildMkvMjpeg(16, 16, 25, chunks))) << c.name;
        } else {
            const StreamKind kind = c.container == Container::RawAvi ? StreamKind::RawVideo : StreamKind::Mjpeg;
            ASSERT_TRUE(WriteFileBytes(path, BuildAvi({ AviStream { kind, 16, 16, chunks } }, 25))) << c.name;
        }
        // The frame step n (from 1) shows: the n-th undamaged one.
        std::vector<int> undamaged;
        for (int i = 0; i < kClipFrames; ++i) {
            if (!damaged(i))
                undamaged.push_back(i);
        }
        const int pictures = int(undamaged.size());

        const int handle = FFmpegFileOpen(path.c_str(), m_canvas.DC(), 0, 0, 20, 20, 0, 0, 0, 0);
        ASSERT_GT(handle, 0) << c.name;
        ASSERT_EQ(FFmpegFileGetFrames(handle), pictures) << c.name;
        for (int step = 1; step <= pictures; ++step) {
            FFmpegFileForward(handle);
            EXPECT_EQ(FFmpegFileGetFrame(handle), step) << c.name;
            EXPECT_EQ(FrameIndexOf(m_canvas.At(10, 10)), undamaged[size_t(step - 1)]) << c.name << ", step " << step;
        }
        // After a seek: to the steps around the damage (the canvas is
        // cleared first, so a step that draws nothing shows black).
        const int first = c.damaged.front();
        for (const int to : { first + 1, first, first - 1 }) {
            FFmpegFileSeekTo(handle, to, FALSE);
            m_canvas.Fill({ 0, 0, 0 });
            for (int step = to; step <= to + 2 && step <= pictures; ++step) {
                FFmpegFileForward(handle);
                EXPECT_EQ(FFmpegFileGetFrame(handle), step) << c.name << ", seek to " << to;
                EXPECT_EQ(FrameIndexOf(m_canvas.At(10, 10)), undamaged[size_t(step - 1)])
                    << c.name << ", seek to " << to << ", step " << step;
            }
        }
        FFmpegFileClose(handle);
    }
}

// A one-picture file (a lone JPEG, and an MJPEG AVI and Matroska clip of
// one frame) read to its end, then sought to its picture, past it and back
// many times, stepped again and closed, over and over: the heap stays whole
// (the debug build's crash guard reports it) and the picture stays in sight.
TEST_F(HostileFilesTest, AOnePictureFileSoughtAndSteppedPastItsEndStaysWhole)
{
    CJpegEncoder encoder;
    const std::vector<uint8_t> jpeg = encoder.Encode(FlatPicture(16, 16, FrameColour(3)));
    ASSERT_FALSE(jpeg.empty());
    const HostileCase cases[] = {
        { "lone jpeg", jpeg },
        { "one-frame mjpeg avi", BuildAvi({ AviStream { StreamKind::Mjpeg, 16, 16, { jpeg } } }, 25) },
        { "one-frame mjpeg mkv", BuildMkvMjpeg(16, 16, 25, { jpeg }) },
    };
    const wchar_t* const names[] = { L"still.jpg", L"still.avi", L"still.mkv" };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const HostileCase& c = cases[i];
        const std::wstring path = m_folder.File(names[i]);
        ASSERT_TRUE(WriteFileBytes(path, c.bytes)) << c.name;
        for (int round = 0; round < 4; ++round) {
            m_canvas.Fill({ 0, 0, 0 });
            const int handle = FFmpegFileOpen(path.c_str(), m_canvas.DC(), 0, 0, 20, 20, 0, 0, 0, 0);
            ASSERT_GT(handle, 0) << c.name;
            const int total = FFmpegFileGetFrames(handle);
            ASSERT_EQ(total, 1) << c.name;
            for (int step = 0; step < 3; ++step)
                FFmpegFileForward(handle);
            EXPECT_EQ(FFmpegFileGetFrame(handle), total) << c.name;
            EXPECT_EQ(FrameIndexOf(m_canvas.At(10, 10)), 3) << c.name;
            for (int seek = 0; seek < 5; ++seek) {
                for (const int to : { 0, total, total + 1, total + 5, 0, total, 1 }) {
                    m_canvas.Fill({ 0, 0, 0 });
                    FFmpegFileSeekTo(handle, to, seek % 2 == 0 ? TRUE : FALSE);
                    EXPECT_LE(FFmpegFileGetFrame(handle), total) << c.name << ", seek to " << to;
                    for (int step = 0; step < 2; ++step)
                        FFmpegFileForward(handle);
                    EXPECT_LE(FFmpegFileGetFrame(handle), total) << c.name << ", seek to " << to;
                }
            }
            m_canvas.Fill({ 0, 0, 0 });
            FFmpegFileSeekTo(handle, 1, TRUE);
            EXPECT_EQ(FrameIndexOf(m_canvas.At(10, 10)), 3) << c.name << ", round " << round;
            FFmpegFileClose(handle);
        }
    }
}

// A file of thousands of packets the decoder refuses (raw pictures cut
// short) costs its opener a bounded read: with the good pictures behind
// 5000 of them it is refused, as the open does not read on to them; behind
// 2000 it opens, and its length is what ffmpeg's decoder gives. A seek far
// past them, whose scan reads them all on the player's thread, is closed
// with the scan running.
TEST_F(HostileFilesTest, AFileOfThousandsOfRefusedPacketsCostsTheOpenABoundedRead)
{
    const struct {
        int refused;
        bool opens;
    } cases[] = { { 5000, false }, { 2000, true } };
    constexpr int kGood = 4;
    for (const auto& c : cases) {
        AviStream stream { StreamKind::RawVideo, 16, 16, {} };
        for (int i = 0; i < c.refused; ++i)
            stream.chunks.push_back(std::vector<uint8_t>(10, uint8_t(i)));
        for (int i = 0; i < kGood; ++i)
            stream.chunks.push_back(DibRows24(FlatPicture(16, 16, FrameColour(i))));
        const std::wstring path = m_folder.File(c.opens ? L"refused-short.avi" : L"refused-long.avi");
        ASSERT_TRUE(WriteFileBytes(path, BuildAvi({ stream }, 25)));
        const int handle = FFmpegFileOpen(path.c_str(), m_canvas.DC(), 0, 0, 20, 20, 0, 0, 0, 0);
        if (!c.opens) {
            EXPECT_EQ(handle, REELCORE_OPEN_FAILED) << c.refused;
            continue;
        }
        ASSERT_GT(handle, 0) << c.refused;
        FFmpegFileSeekTo(handle, 1000000, FALSE);
        FFmpegFileClose(handle);
        const int again = FFmpegFileOpen(path.c_str(), m_canvas.DC(), 0, 0, 20, 20, 0, 0, 0, 0);
        ASSERT_GT(again, 0);
        EXPECT_EQ(FFmpegFileGetFrames(again), kGood);
        FFmpegFileSeekTo(again, 1, TRUE);
        EXPECT_EQ(FrameIndexOf(m_canvas.At(10, 10)), 0);
        FFmpegFileClose(again);
    }
}

} // namespace
