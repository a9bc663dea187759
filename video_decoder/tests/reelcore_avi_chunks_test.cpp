// An MJPEG AVI is counted from a few bytes of each chunk the file's index
// finds (ClipAviChunks.h). Damage in the middle of the clip, in a picture or
// in the chunks around it, must still number the pictures as FFmpeg's own
// decode of the file gives them: a picture the decoder refuses is none, a
// chunk the demuxer finds otherwise than the index says is read as the
// demuxer reads it. The first thing after the open is a far seek (the count
// from the index), then every seek and every step shows FFmpeg's picture.
#include "JpegEncoder.h"
#include "PlainClip.h"
#include "Reelcore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

// Named apart from the other sources of the unity build.
namespace avichunks {

constexpr int kWidth = 128;
constexpr int kHeight = 96;
constexpr int kFrames = 24;
// The damaged picture, in the middle of the clip.
constexpr int kDamaged = 11;
// Inside each picture's flat block in FrameColour(index).
constexpr int kBlockX = 10;
constexpr int kBlockY = 10;
constexpr clipgen::Rgb kBlank { 255, 0, 255 };
constexpr int kSeeksUntilDrawn = 100;

uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16
        | uint32_t(bytes[at + 3]) << 24;
}

// Where the header of the `n`-th chunk (0-based) named `kind` ("dc", "wb")
// lies in the movi list of an AVI image; 0 when there is none.
size_t ChunkAt(const std::vector<uint8_t>& file, const char* kind, int n)
{
    const std::string movi = "movi";
    const auto found = std::search(file.begin(), file.end(), movi.begin(), movi.end());
    if (found == file.end())
        return 0;
    for (size_t at = size_t(found - file.begin()) + 4; at + 8 <= file.size();) {
        if (file[at + 2] == kind[0] && file[at + 3] == kind[1] && n-- == 0)
            return at;
        if (file[at] == 'i' && file[at + 1] == 'd')
            break; // the index
        const uint32_t size = Le32(file, at + 4);
        at += 8 + size + (size & 1);
    }
    return 0;
}

// Bytes written over the middle of a JPEG, in its scan.
void OverMiddle(std::vector<uint8_t>& jpeg, std::initializer_list<uint8_t> bytes)
{
    std::copy(bytes.begin(), bytes.end(), jpeg.begin() + std::ptrdiff_t(jpeg.size() / 2));
}

// The frame index of each picture FFmpeg's decoder gives for the file, in
// its order (-1 for a picture that is none of the clip's).
std::vector<int> FfmpegPictures(const std::wstring& path)
{
    plainclip::CPlainClip plain(plainclip::Utf8(path));
    std::vector<int> pictures;
    if (!plain.Open())
        return pictures;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    std::vector<uint8_t> bgra;
    while (plainclip::PlainNextPicture(plain, packet, frame, scaler, bgra)) {
        const uint8_t* pixel = &bgra[(size_t(kBlockY) * size_t(frame->width) + size_t(kBlockX)) * 4];
        pictures.push_back(clipgen::FrameIndexOf(clipgen::Rgb { pixel[2], pixel[1], pixel[0] }));
    }
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    return pictures;
}

// Busy pictures, each JPEG far longer than the bytes read of its chunk, and
// of an even size: the test's AVI writer counts a chunk's pad byte into the
// size its header gives, where the index gives the JPEG's own (the index
// then leaves a doubt at each odd one).
std::vector<std::vector<uint8_t>> BusyJpegs()
{
    clipgen::CJpegEncoder encoder;
    std::vector<std::vector<uint8_t>> jpegs;
    for (int i = 0; i < kFrames; ++i) {
        std::vector<uint8_t> jpeg = encoder.Encode(clipgen::TexturedPicture(kWidth, kHeight, i), 90);
        // A fill byte before the first marker after the start of image.
        if (jpeg.size() % 2 != 0)
            jpeg.insert(jpeg.begin() + 2, 0xFF);
        jpegs.push_back(std::move(jpeg));
    }
    return jpegs;
}

class AviChunksTest : public testing::Test {
protected:
    // Seeks to frame `to` (from 1) until a picture is drawn (a seek whose
    // scan runs long returns before its picture, as the frame engine sees);
    // the frame index it shows, kBlank's as -2.
    int SeekTo(int handle, int to)
    {
        for (int seek = 0; seek < kSeeksUntilDrawn; ++seek) {
            m_canvas.Fill(kBlank);
            FFmpegFileSeekTo(handle, to, TRUE);
            if (!clipgen::Near(m_canvas.At(kBlockX, kBlockY), kBlank, 0))
                break;
        }
        return Shown();
    }

    int Shown() const
    {
        const clipgen::Rgb shown = m_canvas.At(kBlockX, kBlockY);
        return clipgen::Near(shown, kBlank, 0) ? -2 : clipgen::FrameIndexOf(shown);
    }

    clipgen::CTempFolder m_folder;
    clipgen::CCanvas m_canvas { kWidth, kHeight };
};

TEST_F(AviChunksTest, DamageInTheMiddleOfAnMjpegAviNumbersThePicturesAsFfmpegsDecoder)
{
    const std::vector<std::vector<uint8_t>> jpegs = BusyJpegs();
    ASSERT_EQ(jpegs.size(), size_t(kFrames));
    ASSERT_GT(jpegs[0].size(), 2048u);
    // A sound stream beside the pictures: chunks of another stream between
    // the pictures' in the index.
    std::vector<std::vector<uint8_t>> sound(size_t(kFrames), std::vector<uint8_t>(640, 0x10));
    const struct Case {
        const char* name;
        bool withSound;
        // Damage to picture kDamaged's JPEG, or to the file.
        std::function<void(std::vector<uint8_t>&)> picture;
        std::function<void(std::vector<uint8_t>&)> file;
    } cases[] = {
        { "clean", false, nullptr, nullptr },
        { "clean, with sound", true, nullptr, nullptr },
        { "a picture overwritten with noise", false, [](std::vector<uint8_t>& jpeg) { clipgen::Scramble(jpeg); },
            nullptr },
        { "a picture's end of image lost", false,
            [](std::vector<uint8_t>& jpeg) {
                jpeg[jpeg.size() - 2] = 0;
                jpeg[jpeg.size() - 1] = 0;
            },
            nullptr },
        // Tables and markers the decoder refuses the picture for.
        { "a quantisation table of precision 2", false,
            [](std::vector<uint8_t>& jpeg) {
                uint8_t& table = jpeg[clipgen::JpegSegmentAt(jpeg, 0xDB) + 4];
                table = uint8_t(0x20 | (table & 15));
            },
            nullptr },
        { "a Huffman table of class 3", false,
            [](std::vector<uint8_t>& jpeg) {
                uint8_t& table = jpeg[clipgen::JpegSegmentAt(jpeg, 0xC4) + 4];
                table = uint8_t(0x30 | (table & 15));
            },
            nullptr },
        { "a Huffman table of more codes than their lengths hold", false,
            [](std::vector<uint8_t>& jpeg) {
                // Three codes of 1 bit, as many fewer of a longer length: as
                // many codes, which no longer fit.
                const size_t counts = clipgen::JpegSegmentAt(jpeg, 0xC4) + 5;
                const int more = 3 - jpeg[counts];
                size_t longer = counts + 1;
                while (jpeg[longer] < more)
                    ++longer;
                jpeg[counts] = 3;
                jpeg[longer] = uint8_t(jpeg[longer] - more);
            },
            nullptr },
        { "a frame marker inside the scan", false,
            [](std::vector<uint8_t>& jpeg) {
                OverMiddle(jpeg, { 0xFF, 0xC0, 0x00, 0x11, 0x00 });
            },
            nullptr },
        { "a restart interval of 6 bytes", false,
            [](std::vector<uint8_t>& jpeg) {
                const uint8_t interval[] = { 0xFF, 0xDD, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00 };
                jpeg.insert(jpeg.begin() + std::ptrdiff_t(clipgen::JpegSegmentAt(jpeg, 0xDA)), std::begin(interval),
                    std::end(interval));
            },
            nullptr },
        // A marker the decoder ends the scan at and walks past: the picture
        // comes, from a scan cut short (its decoder's registers left in use).
        { "a marker inside the scan that cuts it short", false,
            [](std::vector<uint8_t>& jpeg) {
                const size_t scan = clipgen::JpegSegmentAt(jpeg, 0xDA);
                const size_t data = scan + 2 + ((size_t(jpeg[scan + 2]) << 8) | jpeg[scan + 3]);
                jpeg[data + 16] = 0xFF;
                jpeg[data + 17] = 0x01;
            },
            nullptr },
        // Bytes after the picture's end, and a second picture after it,
        // which the decoder leaves.
        { "two bytes after the picture's end", false,
            [](std::vector<uint8_t>& jpeg) {
                jpeg.insert(jpeg.end(), { 0, 0 });
            },
            nullptr },
        { "a second picture after the first", false,
            [](std::vector<uint8_t>& jpeg) {
                const std::vector<uint8_t> first = jpeg;
                jpeg.insert(jpeg.end(), first.begin(), first.end());
            },
            nullptr },
        { "a chunk's name damaged", false, nullptr,
            [](std::vector<uint8_t>& file) {
                const size_t at = ChunkAt(file, "dc", kDamaged);
                file[at] = 'x';
                file[at + 1] = 'x';
            } },
        { "a chunk's size grown in its header", false, nullptr,
            [](std::vector<uint8_t>& file) {
                uint8_t& size = file[ChunkAt(file, "dc", kDamaged) + 4];
                size = uint8_t(size + 2);
            } },
        { "with sound, a sound chunk's name damaged", true, nullptr,
            [](std::vector<uint8_t>& file) { file[ChunkAt(file, "wb", kDamaged)] = 'x'; } },
    };
    const std::wstring path = m_folder.File(L"clip.avi");
    for (const Case& c : cases) {
        std::vector<std::vector<uint8_t>> pictures = jpegs;
        if (c.picture)
            c.picture(pictures[kDamaged]);
        std::vector<clipgen::AviStream> streams { { clipgen::StreamKind::Mjpeg, kWidth, kHeight, pictures } };
        if (c.withSound)
            streams.push_back({ clipgen::StreamKind::Pcm, 0, 0, sound });
        std::vector<uint8_t> file = clipgen::BuildAvi(streams, 25);
        if (c.file) {
            ASSERT_NE(ChunkAt(file, "dc", kDamaged), 0u) << c.name;
            c.file(file);
        }
        ASSERT_TRUE(clipgen::WriteFileBytes(path, file)) << c.name;
        const std::vector<int> expected = FfmpegPictures(path);
        ASSERT_GT(expected.size(), size_t(kDamaged + 2)) << c.name;
        const int count = int(expected.size());

        // A far seek first, then the length, then a seek to every picture.
        int handle = FFmpegFileOpen(path.c_str(), m_canvas.DC(), 0, 0, kWidth, kHeight, 0, 0, 0, 0);
        ASSERT_GT(handle, 0) << c.name;
        EXPECT_EQ(SeekTo(handle, count - 1), expected[size_t(count - 2)]) << c.name << ", the far seek";
        EXPECT_EQ(FFmpegFileGetFrames(handle), count) << c.name;
        for (int to = 1; to <= count; ++to)
            EXPECT_EQ(SeekTo(handle, to), expected[size_t(to - 1)]) << c.name << ", seek to " << to;
        FFmpegFileClose(handle);

        // Stepping from the start shows every picture in order.
        handle = FFmpegFileOpen(path.c_str(), m_canvas.DC(), 0, 0, kWidth, kHeight, 0, 0, 0, 0);
        ASSERT_GT(handle, 0) << c.name;
        for (int step = 1; step <= count; ++step) {
            m_canvas.Fill(kBlank);
            FFmpegFileForward(handle);
            EXPECT_EQ(Shown(), expected[size_t(step - 1)]) << c.name << ", step " << step;
        }
        FFmpegFileClose(handle);
    }
}

} // namespace avichunks
