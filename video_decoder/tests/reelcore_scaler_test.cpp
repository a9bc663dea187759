// The scaler a player keeps between pictures: kept while the pictures keep
// their size and format (FFmpeg's own cached context was made anew for every
// MJPEG and every RGB picture), made again when either changes, and then
// converting exactly as a scaler made afresh for the new pictures.
#include "KeptScaler.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;

// A picture of noise, so that a scaler for another range or layout shows.
FramePtr NoisePicture(AVPixelFormat format, int width, int height, uint32_t seed)
{
    FramePtr frame(av_frame_alloc());
    frame->format = format;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    // Every byte of the planes' buffers, padding included.
    uint32_t state = seed;
    for (AVBufferRef* buffer : frame->buf) {
        for (size_t i = 0; buffer != nullptr && i < buffer->size; ++i) {
            state = state * 1664525u + 1013904223u;
            buffer->data[i] = uint8_t(state >> 24);
        }
    }
    return frame;
}

std::vector<uint8_t> Convert(SwsContext* scaler, const AVFrame* picture)
{
    const size_t size = size_t(picture->width) * size_t(picture->height) * 4;
    std::vector<uint8_t> bgra(size + kScaledPictureSlack, 0x5a);
    uint8_t* planes[4] = { bgra.data(), nullptr, nullptr, nullptr };
    int strides[4] = { picture->width * 4, 0, 0, 0 };
    EXPECT_EQ(
        sws_scale(scaler, picture->data, picture->linesize, 0, picture->height, planes, strides), picture->height);
    bgra.resize(size);
    return bgra;
}

std::vector<uint8_t> FreshConvert(const AVFrame* picture)
{
    SwsContext* scaler = sws_getContext(picture->width, picture->height, AVPixelFormat(picture->format), picture->width,
        picture->height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    EXPECT_NE(scaler, nullptr);
    std::vector<uint8_t> bgra = scaler ? Convert(scaler, picture) : std::vector<uint8_t>();
    sws_freeContext(scaler);
    return bgra;
}

struct PictureCase {
    AVPixelFormat format;
    int width;
    int height;
};

// MJPEG's JPEG-range formats, plain 4:2:0, RGB as raw AVI stores it, and an
// odd size.
const PictureCase kPictures[] = {
    { AV_PIX_FMT_YUVJ420P, 1920, 1080 },
    { AV_PIX_FMT_YUVJ422P, 640, 360 },
    { AV_PIX_FMT_YUV420P, 33, 17 },
    { AV_PIX_FMT_BGR24, 32, 32 },
    { AV_PIX_FMT_RGB24, 31, 9 },
};

// FFmpeg's log would fill the test output with a note on each JPEG-range scaler.
class KeptScalerTest : public testing::Test {
protected:
    void SetUp() override { av_log_set_level(AV_LOG_QUIET); }
};

TEST_F(KeptScalerTest, TheScalerIsKeptWhileThePicturesKeepTheirSizeAndFormat)
{
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << ", " << c.width << " x " << c.height);
        CKeptScaler kept;
        SwsContext* first = kept.For(c.format, c.width, c.height, c.width, c.height, AV_PIX_FMT_BGRA);
        ASSERT_NE(first, nullptr);
        // Marked through an option read only when a scaler is made: a scaler
        // made anew (often at the freed one's address) comes without it.
        ASSERT_GE(av_opt_set_int(first, "gamma", 1, 0), 0);
        for (int i = 0; i < 3; ++i) {
            SwsContext* again = kept.For(c.format, c.width, c.height, c.width, c.height, AV_PIX_FMT_BGRA);
            ASSERT_NE(again, nullptr);
            int64_t mark = 0;
            EXPECT_GE(av_opt_get_int(again, "gamma", 0, &mark), 0);
            EXPECT_EQ(mark, 1);
        }
    }
}

TEST_F(KeptScalerTest, APictureOfAnotherSizeOrFormatConvertsAsWithAFreshScaler)
{
    // Each picture follows the one before it through the same kept scaler:
    // a range change alone (4:2:0 to its JPEG-range twin) as well as a size
    // or layout change must reach the conversion.
    const PictureCase sequence[] = {
        { AV_PIX_FMT_YUV420P, 640, 360 },
        { AV_PIX_FMT_YUVJ420P, 640, 360 },
        { AV_PIX_FMT_YUVJ420P, 640, 362 },
        { AV_PIX_FMT_YUVJ422P, 640, 362 },
        { AV_PIX_FMT_BGR24, 640, 362 },
        { AV_PIX_FMT_YUV420P, 640, 360 },
    };
    CKeptScaler kept;
    uint32_t seed = 1;
    for (const PictureCase& c : sequence) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << ", " << c.width << " x " << c.height);
        FramePtr picture = NoisePicture(c.format, c.width, c.height, seed++);
        ASSERT_NE(picture, nullptr);
        SwsContext* scaler = kept.For(c.format, c.width, c.height, c.width, c.height, AV_PIX_FMT_BGRA);
        ASSERT_NE(scaler, nullptr);
        EXPECT_TRUE(Convert(scaler, picture.get()) == FreshConvert(picture.get()));
    }
}

TEST_F(KeptScalerTest, AConversionWritesNoFurtherThanTheSlackPastThePicture)
{
    // Every width up to past the widest register, in the formats clips and
    // still pictures come in; the bytes after the slack keep their mark.
    const AVPixelFormat formats[]
        = { AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUVJ422P, AV_PIX_FMT_YUV420P, AV_PIX_FMT_BGR24, AV_PIX_FMT_RGB24 };
    constexpr size_t kGuard = 64;
    for (const AVPixelFormat format : formats) {
        for (int width = 1; width <= 80; ++width) {
            SCOPED_TRACE(testing::Message() << "format " << format << ", " << width << " x 30");
            FramePtr picture = NoisePicture(format, width, 30, uint32_t(width));
            ASSERT_NE(picture, nullptr);
            CKeptScaler kept;
            SwsContext* scaler = kept.For(format, width, 30, width, 30, AV_PIX_FMT_BGRA);
            ASSERT_NE(scaler, nullptr);
            const size_t size = size_t(width) * 30 * 4;
            std::vector<uint8_t> bgra(size + kScaledPictureSlack + kGuard, 0xa5);
            uint8_t* planes[4] = { bgra.data(), nullptr, nullptr, nullptr };
            int strides[4] = { width * 4, 0, 0, 0 };
            ASSERT_EQ(sws_scale(scaler, picture->data, picture->linesize, 0, 30, planes, strides), 30);
            size_t written = 0;
            for (size_t i = size; i < bgra.size(); ++i)
                if (bgra[i] != 0xa5)
                    written = i - size + 1;
            EXPECT_LE(written, kScaledPictureSlack) << "bytes written past the picture: " << written;
        }
    }
}

TEST_F(KeptScalerTest, EveryPixelOfARowIsConvertedWhateverThePicturesWidth)
{
    // A picture converted at its own size into rows of ScaledRowPixels, as
    // the player queues it: every pixel of each row up to the picture's
    // width is written (opaque) and the same as converted into roomy rows;
    // widths of no multiple of 8 lost their last pixels to black. Widths up
    // to past the widest register, and sizes clips come in.
    const AVPixelFormat formats[]
        = { AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUVJ422P, AV_PIX_FMT_BGR24, AV_PIX_FMT_RGB24 };
    std::vector<int> widths;
    for (int width = 1; width <= 80; ++width)
        widths.push_back(width);
    widths.insert(widths.end(), { 426, 854, 1366, 1920 });
    constexpr int kHeight = 8;
    for (const AVPixelFormat format : formats) {
        for (const int width : widths) {
            SCOPED_TRACE(testing::Message() << "format " << format << ", " << width << " x " << kHeight);
            FramePtr picture = NoisePicture(format, width, kHeight, uint32_t(width) * 7 + 1);
            ASSERT_NE(picture, nullptr);
            const auto convert = [&picture](int rowPixels) {
                const int height = picture->height;
                CKeptScaler kept;
                SwsContext* scaler
                    = kept.For(picture->format, picture->width, height, picture->width, height, AV_PIX_FMT_BGRA);
                std::vector<uint8_t> bgra(size_t(rowPixels) * 4 * size_t(height) + kScaledPictureSlack, 0);
                uint8_t* planes[4] = { bgra.data(), nullptr, nullptr, nullptr };
                int strides[4] = { rowPixels * 4, 0, 0, 0 };
                EXPECT_NE(scaler, nullptr);
                if (scaler != nullptr) {
                    EXPECT_EQ(sws_scale(scaler, picture->data, picture->linesize, 0, height, planes, strides), height);
                }
                return bgra;
            };
            const int rowPixels = ScaledRowPixels(width);
            ASSERT_GE(rowPixels, width);
            const std::vector<uint8_t> queued = convert(rowPixels);
            const int roomyPixels = rowPixels + 64;
            const std::vector<uint8_t> roomy = convert(roomyPixels);
            int unwritten = 0;
            int differing = 0;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < width; ++x) {
                    const uint8_t* pixel = &queued[(size_t(y) * rowPixels + x) * 4];
                    const uint8_t* wanted = &roomy[(size_t(y) * roomyPixels + x) * 4];
                    unwritten += pixel[3] != 0xff;
                    differing += !std::equal(pixel, pixel + 4, wanted);
                }
            }
            EXPECT_EQ(unwritten, 0) << "pixels left unwritten";
            EXPECT_EQ(differing, 0) << "pixels unlike the roomy rows' conversion";
        }
    }
}

} // namespace
