// SendToDecoder, RawShortSpacing: see DecoderFeed.h.
#include "DecoderFeed.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Lets a unique_ptr own a packet: av_packet_free takes the pointer's address, so the deleter
// passes the address of its own copy.
struct SPacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

// The whole picture the decoder lays out of `packet`, whose rows are
// `spacing` apart: row r from r times the least multiple of the spacing that
// is a row or more, zeros past the packet's end.
std::unique_ptr<AVPacket, SPacketFree> LaidOut(const AVCodecContext* decoder, const AVPacket* packet, int spacing)
{
    const size_t row = size_t(decoder->width);
    const size_t rows = size_t(decoder->height);
    // The row step rounds the width up to a whole multiple of the spacing: width 10, spacing 4
    // gives (10 + 3) / 4 * 4 = 12, so row r is read from byte r * 12.
    const size_t step = (row + size_t(spacing) - 1) / size_t(spacing) * size_t(spacing);
    std::unique_ptr<AVPacket, SPacketFree> whole(av_packet_alloc());
    if (!whole || av_packet_copy_props(whole.get(), packet) < 0)
        return nullptr;
    // Zero-filled, so rows the packet does not reach stay zero. The padding FFmpeg's decoders may
    // read past a packet's end is zeroed too, but it is left out of whole->size.
    whole->buf = av_buffer_allocz(row * rows + AV_INPUT_BUFFER_PADDING_SIZE);
    if (whole->buf == nullptr)
        return nullptr;
    whole->data = whole->buf->data;
    whole->size = int(row * rows);
    const size_t size = size_t(packet->size);
    // Stops at the first row that starts past the packet's end. That row's copy, and the last
    // row's, are cut to the bytes left.
    for (size_t r = 0; r < rows && r * step < size; ++r)
        std::memcpy(whole->data + r * row, packet->data + r * step, std::min(row, size - r * step));
    return whole;
}

} // namespace

int RawShortSpacing(const AVCodecContext* decoder, int packetSize)
{
    // Only raw video at 8 bits a sample qualifies; a bits_per_coded_sample of 0 counts as 8.
    if (decoder == nullptr || decoder->codec_id != AV_CODEC_ID_RAWVIDEO || packetSize <= 0 || decoder->width <= 0
        || decoder->height <= 0 || (decoder->bits_per_coded_sample != 0 && decoder->bits_per_coded_sample != 8))
        return 0;
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(decoder->pix_fmt);
    if (format == nullptr || (format->flags & AV_PIX_FMT_FLAG_PAL) == 0)
        return 0;
    // Height 100 and width 64: a packet of 5000 bytes gives 50 (laid out), 6400 gives 64 (sent as
    // it is). A packet shorter than the height gives 0, which is also sent as it is.
    const int spacing = packetSize / decoder->height;
    return spacing < decoder->width ? spacing : 0;
}

int SendToDecoder(AVCodecContext* decoder, const AVPacket* packet)
{
    // A null packet (the input's end) is never laid out.
    const int spacing = packet != nullptr ? RawShortSpacing(decoder, packet->size) : 0;
    if (spacing == 0)
        return avcodec_send_packet(decoder, packet);
    const auto whole = LaidOut(decoder, packet, spacing);
    if (!whole)
        return AVERROR(ENOMEM);
    return avcodec_send_packet(decoder, whole.get());
}
