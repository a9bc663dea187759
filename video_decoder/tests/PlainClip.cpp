/*
 * Plain FFmpeg decoding kept beside the library for comparison. CPlainClip opens a file's best
 * video stream with a single-threaded decoder. FindFirstPicture learns the first picture's stamp,
 * which SeekTo then counts pictures from. SeekTo, DecodeFromStart and PlainNextPicture all read
 * packets of that stream into the one shared decoder context, and each entry point that decodes
 * holds an SMmxHandBack so the MMX state is emptied on every return. Pictures leave as packed BGRA
 * through ConvertToBgra, and SamePicture compares such a buffer with a canvas at sampled points.
 */
#include "PlainClip.h"

#include <mmintrin.h>

#include <algorithm>

namespace plainclip {

namespace {
// FFmpeg's decoders leave the MMX registers (the x87 floating point ones) in
// use on some error paths, and the system's drawing on the same thread then
// draws nothing: handed back as each of these calls returns, as the library
// does after its own decodes.
struct SMmxHandBack {
    SMmxHandBack() = default;
    SMmxHandBack(const SMmxHandBack&) = delete;
    SMmxHandBack& operator=(const SMmxHandBack&) = delete;
    // _mm_empty runs in the destructor, so it also happens on each early return of the function
    // holding the object.
    ~SMmxHandBack() { _mm_empty(); }
};
} // namespace

// Asks for the length first (-1 makes it count the terminating null), converts into a buffer of
// that size, then drops the null; an empty input gives 1 byte and so an empty string.
std::string Utf8(const std::wstring& text)
{
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string result(size_t(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, result.data(), bytes, nullptr, nullptr);
    result.resize(size_t(bytes) - 1);
    return result;
}

std::wstring Wide(const std::string& utf8)
{
    // UTF-16 never needs more code units than UTF-8 has bytes, so the input's size is enough; the
    // explicit length means no terminator is written, and the result is cut to the count
    // converted.
    std::wstring result(utf8.size(), L'\0');
    result.resize(
        size_t(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), result.data(), int(result.size()))));
    return result;
}

void ConvertToBgra(const AVFrame* frame, SwsContext*& scaler, std::vector<uint8_t>& bgra)
{
    // Keeps the frame's own size as the target size.
    ConvertToBgra(frame, frame->width, frame->height, scaler, bgra);
}

void ConvertToBgra(const AVFrame* frame, int width, int height, SwsContext*& scaler, std::vector<uint8_t>& bgra)
{
    // Reuses the caller's scaler while source size, format and target size stay the same, and
    // otherwise replaces it; the caller frees the last one with sws_freeContext.
    scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format), width, height,
        AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    bgra.resize(size_t(width) * size_t(height) * 4);
    uint8_t* planes[4] = { bgra.data(), nullptr, nullptr, nullptr };
    // One packed plane, 4 bytes a pixel and no row padding: a 640 wide picture has rows of 2560
    // bytes.
    int strides[4] = { width * 4, 0, 0, 0 };
    sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
}

CPlainClip::CPlainClip(const std::string& path)
{
    const SMmxHandBack handBack;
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
    // A codec that will not open frees the context, so Open reports false.
    if (avcodec_open2(context, codec, nullptr) < 0)
        avcodec_free_context(&context);
}

CPlainClip::~CPlainClip()
{
    avcodec_free_context(&context);
    avformat_close_input(&format);
}

bool CPlainClip::SeekTo(int64_t picture, int64_t pastKey, std::vector<uint8_t>& bgra)
{
    const SMmxHandBack handBack;
    const AVStream* stream = format->streams[index];
    // Picture 0 is at the first picture's stamp when FindFirstPicture has found one, else at the
    // stream's start time, else at 0.
    const int64_t start = firstStamp != AV_NOPTS_VALUE ? firstStamp
        : stream->start_time != AV_NOPTS_VALUE         ? stream->start_time
                                                       : 0;
    const AVRational perPicture = av_inv_q(stream->avg_frame_rate);
    // For example, at 25 pictures a second and a 1/1000 time base, picture 30 with start 0 targets
    // 1200, and with pastKey 12 its key is 720.
    const int64_t target = start + av_rescale_q(picture, perPicture, stream->time_base);
    const int64_t key = start + av_rescale_q(std::max<int64_t>(0, picture - pastKey), perPicture, stream->time_base);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // Where a container keeps no index FFmpeg's seek searches the decoding
    // times, and may land just past the key: then it seeks a second earlier
    // each time, until the first key it reads is that key or one before.
    bool atKey = false;
    // Tries at most 11 seeks, each 25 pictures earlier than the last (a second at 25 pictures a
    // second).
    for (int64_t back = 0; !atKey && back <= 10 * 25; back += 25) {
        const int64_t to = key - av_rescale_q(back, perPicture, stream->time_base);
        if (av_seek_frame(format, index, to, AVSEEK_FLAG_BACKWARD) < 0)
            break;
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == index && (packet->flags & AV_PKT_FLAG_KEY) != 0) {
                const int64_t at = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
                // A key packet with no stamp at all is taken as the key; the packet is kept, and
                // is unreferenced only when the search goes on.
                atKey = at == AV_NOPTS_VALUE || at <= key;
                break;
            }
            av_packet_unref(packet);
        }
        if (!atKey)
            av_packet_unref(packet);
    }
    // Drops what the decoder held from before the seek, so no older picture can pass for the
    // target.
    avcodec_flush_buffers(context);
    bool reached = false;
    // With a key found, the first pass sends the key packet already read instead of reading
    // another; without one, decoding reads on from where the search stopped.
    bool sent = !atKey;
    while (!reached && (!sent || av_read_frame(format, packet) >= 0)) {
        sent = true;
        if (packet->stream_index == index && avcodec_send_packet(context, packet) >= 0) {
            // The first picture stamped at or after the target counts, so a target that falls
            // between stamps yields the next picture.
            while (!reached && avcodec_receive_frame(context, frame) == 0)
                reached = frame->best_effort_timestamp >= target;
        }
        av_packet_unref(packet);
    }
    // The pictures the decoder still holds at the clip's end.
    if (!reached && avcodec_send_packet(context, nullptr) >= 0) {
        while (!reached && avcodec_receive_frame(context, frame) == 0)
            reached = frame->best_effort_timestamp >= target;
    }
    if (reached) {
        // A scaler of its own, freed at once, so each call builds its conversion context anew.
        SwsContext* scaler = nullptr;
        ConvertToBgra(frame, scaler, bgra);
        sws_freeContext(scaler);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    return reached;
}

bool CPlainClip::FindFirstPicture()
{
    const SMmxHandBack handBack;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool found = false;
    bool ended = false;
    while (!found && !ended) {
        // Pictures already in the decoder come before any further packet is read.
        if (avcodec_receive_frame(context, frame) == 0) {
            found = true;
            firstStamp = frame->best_effort_timestamp;
        } else if (av_read_frame(format, packet) < 0) {
            ended = true;
            // At the file's end the decoder is drained once for a picture it may still hold.
            avcodec_send_packet(context, nullptr);
            if (avcodec_receive_frame(context, frame) == 0) {
                found = true;
                firstStamp = frame->best_effort_timestamp;
            }
        } else {
            if (packet->stream_index == index)
                avcodec_send_packet(context, packet);
            av_packet_unref(packet);
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    // Resets the decoder so the picture found here is not handed out again; the file's read
    // position stays where reading stopped.
    avcodec_flush_buffers(context);
    // A picture without a stamp gives no time to count from, so it counts as not found.
    return found && firstStamp != AV_NOPTS_VALUE;
}

int64_t CPlainClip::DecodeFromStart(int64_t pictures)
{
    const SMmxHandBack handBack;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int64_t decoded = 0;
    // Takes pictures only until the count is reached, leaving any further ones in the decoder.
    auto drain = [&] {
        while (decoded < pictures && avcodec_receive_frame(context, frame) == 0)
            ++decoded;
    };
    while (decoded < pictures && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(context, packet) >= 0)
            drain();
        av_packet_unref(packet);
    }
    // The packets ran out first, so the end-of-stream packet releases the pictures the decoder
    // still holds.
    if (decoded < pictures) {
        avcodec_send_packet(context, nullptr);
        drain();
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    return decoded;
}

bool PlainNextPicture(
    CPlainClip& clip, AVPacket* packet, AVFrame* frame, SwsContext*& scaler, std::vector<uint8_t>& bgra)
{
    const SMmxHandBack handBack;
    for (;;) {
        // A waiting picture is converted before any more packets are read; the caller keeps
        // packet, frame and scaler from call to call.
        if (avcodec_receive_frame(clip.context, frame) == 0) {
            ConvertToBgra(frame, scaler, bgra);
            return true;
        }
        // The first failed read ends the pictures.
        if (av_read_frame(clip.format, packet) < 0)
            return false;
        if (packet->stream_index == clip.index)
            avcodec_send_packet(clip.context, packet);
        av_packet_unref(packet);
    }
}

bool SamePicture(const clipgen::CCanvas& canvas, const std::vector<uint8_t>& bgra)
{
    const int width = canvas.Width();
    const int height = canvas.Height();
    // A buffer of another size cannot be the canvas's picture.
    if (bgra.size() != size_t(width) * size_t(height) * 4)
        return false;
    // Samples a sparse grid from (11, 7), every 97 pixels across and 67 down: a 320 x 240 canvas
    // is checked at x 11, 108, 205, 302 and y 7, 74, 141, 208, which makes 16 points.
    for (int y = 7; y < height; y += 67) {
        for (int x = 11; x < width; x += 97) {
            const uint8_t* pixel = &bgra[(size_t(y) * size_t(width) + size_t(x)) * 4];
            // BGRA bytes hold blue first, so red is pixel[2]; each channel may differ by up to 8.
            if (!clipgen::Near(canvas.At(x, y), clipgen::Rgb { pixel[2], pixel[1], pixel[0] }, 8))
                return false;
        }
    }
    return true;
}

} // namespace plainclip
