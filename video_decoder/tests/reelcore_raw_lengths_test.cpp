// Raw pictures whose packets are cut short or run long, in every pixel format
// and container of the comparison's raw kinds: each decoded through the
// library's feed of its decoder (DecoderFeed.h) gives ffmpeg's picture, byte
// for byte, or none where ffmpeg gives none (as ffmpeg gives them in a fresh
// process: a paletted picture cut short is laid out past its packet's end).
// The bytes behind each packet are not zeros here, as they need not be in
// the library's memory.
#include "DecoderFeed.h"
#include "TestSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/md5.h>
#include <libavutil/pixdesc.h>
}

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Named apart from the other sources of the unity build.
namespace rawlengths {

// What the memory behind each packet holds in this test.
constexpr uint8_t kNotZero = 0xA5;

struct SRawClip {
    std::string file;
    // ffmpeg's decode: the MD5 of each picture's bytes in the decoder's
    // format (a palette after them), in its order; "*" where ffmpeg's
    // picture is of memory it used before (it changes from run to run).
    std::vector<std::string> pictures;
};

// The clips and ffmpeg's decodes, from the program's RAW_LENGTHS resource.
std::vector<SRawClip> RawClips()
{
    const std::vector<uint8_t> bytes = ResourceBytes(L"RAW_LENGTHS");
    std::istringstream text(std::string(bytes.begin(), bytes.end()));
    std::vector<SRawClip> clips;
    std::string line;
    while (std::getline(text, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        SRawClip clip;
        words >> clip.file;
        for (std::string md5; words >> md5;)
            clip.pictures.push_back(md5);
        clips.push_back(clip);
    }
    return clips;
}

// The resource a clip file is built in as: RAW_LENGTHS_ and its name in
// capitals, '-' and '.' as '_'.
std::wstring ResourceOf(const std::string& file)
{
    std::wstring name = L"RAW_LENGTHS_";
    for (const char c : file)
        name += c == '-' || c == '.' ? L'_' : wchar_t(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name;
}

// The MD5 of a picture's bytes; with `pixelsOnly`, without its palette.
std::string Md5Of(const AVFrame* frame, bool pixelsOnly)
{
    const auto format = static_cast<AVPixelFormat>(frame->format);
    const int size = av_image_get_buffer_size(format, frame->width, frame->height, 1);
    if (size <= 0)
        return "no picture size";
    std::vector<uint8_t> bytes(size_t(size), 0);
    av_image_copy_to_buffer(bytes.data(), size, frame->data, frame->linesize, format, frame->width, frame->height, 1);
    uint8_t digest[16] = {};
    const bool paletted = (av_pix_fmt_desc_get(format)->flags & AV_PIX_FMT_FLAG_PAL) != 0;
    av_md5_sum(digest, bytes.data(), pixelsOnly && paletted ? size - AVPALETTE_SIZE : size);
    std::string hex;
    for (const uint8_t b : digest) {
        char two[3] = {};
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    return hex;
}

// A copy of `packet` with kNotZero bytes behind it, as far as any picture
// of the clip's size reaches.
AVPacket* WithBytesBehind(const AVPacket* packet, size_t behind)
{
    AVPacket* copy = av_packet_alloc();
    // (Its properties after its bytes: making the bytes clears them.)
    if (copy == nullptr || av_new_packet(copy, int(packet->size + behind)) < 0
        || av_packet_copy_props(copy, packet) < 0) {
        av_packet_free(&copy);
        return nullptr;
    }
    std::memset(copy->data, kNotZero, size_t(copy->size) + AV_INPUT_BUFFER_PADDING_SIZE);
    std::memcpy(copy->data, packet->data, size_t(packet->size));
    copy->size = packet->size;
    return copy;
}

// Decodes the clip's video stream as the library feeds its decoder: the MD5
// of each picture, in order; a word of what failed first when it does not open.
// With `alone`, each packet by a decoder of its own: nothing of the pictures
// before it in the decoder's memory (and no palette of an earlier packet:
// the pictures' pixels only).
std::vector<std::string> LibraryDecode(const std::string& path, bool alone, bool pixelsOnly = false)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) != 0)
        return { "does not open" };
    std::vector<std::string> pictures;
    AVCodecContext* decoder = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    const int stream = avformat_find_stream_info(format, nullptr) >= 0
        ? av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0)
        : -1;
    const AVCodec* codec = stream >= 0 ? avcodec_find_decoder(format->streams[stream]->codecpar->codec_id) : nullptr;
    // A decoder opened afresh, on one thread as the library's; false when it
    // does not open.
    const auto open = [&] {
        avcodec_free_context(&decoder);
        decoder = codec != nullptr ? avcodec_alloc_context3(codec) : nullptr;
        if (decoder == nullptr || avcodec_parameters_to_context(decoder, format->streams[stream]->codecpar) < 0)
            return false;
        decoder->thread_count = 1;
        return avcodec_open2(decoder, codec, nullptr) >= 0;
    };
    if (packet == nullptr || frame == nullptr || !open()) {
        pictures = { "no decoder" };
    } else {
        const size_t behind = size_t(decoder->width) * size_t(decoder->height) * 8;
        const auto take = [&] {
            while (avcodec_receive_frame(decoder, frame) == 0) {
                pictures.push_back(Md5Of(frame, alone || pixelsOnly));
                av_frame_unref(frame);
            }
        };
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == stream) {
                if (alone && !open()) {
                    pictures = { "no decoder" };
                    av_packet_unref(packet);
                    break;
                }
                AVPacket* fed = WithBytesBehind(packet, behind);
                if (fed != nullptr && FeedDecoder(decoder, fed))
                    take();
                av_packet_free(&fed);
            }
            av_packet_unref(packet);
        }
        FeedDecoder(decoder, nullptr);
        take();
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    return pictures;
}

std::string Listed(const std::vector<std::string>& pictures)
{
    // Appended piece by piece: GCC 12 warns falsely of an overlap in a
    // literal + string in the release build.
    std::string text;
    for (const std::string& p : pictures) {
        text += "\n  ";
        text += p;
    }
    return text;
}

TEST(RawLengths, EveryPixelFormatAndContainerGivesFfmpegsPicturesOfPacketsCutShortAndLong)
{
    const std::vector<SRawClip> clips = RawClips();
    ASSERT_FALSE(clips.empty()) << "the program has no list of raw clips";
    CTempFolder folder;
    for (const SRawClip& clip : clips) {
        SCOPED_TRACE(clip.file);
        const std::vector<uint8_t> bytes = ResourceBytes(ResourceOf(clip.file).c_str());
        ASSERT_FALSE(bytes.empty()) << "the program has no resource for " << clip.file;
        const std::wstring path
            = folder.File(std::wstring(L"clip").append(clip.file.begin() + clip.file.rfind('.'), clip.file.end()));
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        char utf8[MAX_PATH * 3] = {};
        WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, utf8, sizeof utf8, nullptr, nullptr);
        std::vector<std::string> decoded = LibraryDecode(utf8, false);
        // Where ffmpeg's picture is of what its memory held before, the
        // library's is of its packet alone, whatever the decoder decoded
        // before it.
        const std::vector<std::string> pixels = LibraryDecode(utf8, false, true);
        const std::vector<std::string> alone = LibraryDecode(utf8, true);
        EXPECT_EQ(pixels, alone) << "decoded:" << Listed(pixels) << "\neach packet alone:" << Listed(alone);
        for (size_t i = 0; i < decoded.size() && i < clip.pictures.size(); ++i)
            if (clip.pictures[i] == "*")
                decoded[i].assign(1, '*');
        EXPECT_EQ(decoded, clip.pictures) << "decoded:" << Listed(decoded) << "\nffmpeg:" << Listed(clip.pictures);
        DeleteFileW(path.c_str());
    }
}

// The packets the feed lays out itself: paletted pictures of 8 bits whose
// rows are less than a row apart but a byte or more.
TEST(RawLengths, TheFeedLaysOutOnlyPalettedPicturesCutShort)
{
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_RAWVIDEO);
    ASSERT_NE(codec, nullptr);
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> decoder(
        avcodec_alloc_context3(codec), [](AVCodecContext* c) { avcodec_free_context(&c); });
    ASSERT_NE(decoder, nullptr);
    decoder->width = 1920;
    decoder->height = 1080;
    const struct {
        AVPixelFormat format;
        int bits;
        int size;
        int spacing;
    } cases[] = {
        { AV_PIX_FMT_PAL8, 8, 1920 * 1080, 0 },
        { AV_PIX_FMT_PAL8, 8, 1920 * 1080 + 1080, 0 },
        { AV_PIX_FMT_PAL8, 8, 1920 * 1080 - 1, 1919 },
        { AV_PIX_FMT_PAL8, 0, 1920 * 1080 - 1, 1919 },
        { AV_PIX_FMT_PAL8, 8, 1080, 1 },
        { AV_PIX_FMT_PAL8, 8, 1079, 0 },
        { AV_PIX_FMT_PAL8, 4, 1920 * 540, 0 },
        { AV_PIX_FMT_GRAY8, 8, 1080, 0 },
        { AV_PIX_FMT_BGR24, 24, 1920 * 1080, 0 },
    };
    for (const auto& c : cases) {
        decoder->pix_fmt = c.format;
        decoder->bits_per_coded_sample = c.bits;
        EXPECT_EQ(RawShortSpacing(decoder.get(), c.size), c.spacing)
            << av_get_pix_fmt_name(c.format) << " of " << c.bits << " bits, " << c.size << " bytes";
    }
    decoder->pix_fmt = AV_PIX_FMT_PAL8;
    decoder->bits_per_coded_sample = 8;
    decoder->codec_id = AV_CODEC_ID_MJPEG;
    EXPECT_EQ(RawShortSpacing(decoder.get(), 1080), 0);
}

} // namespace rawlengths
