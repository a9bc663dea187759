// What the tests of the counts of clips counted packet by packet
// (ClipIntraCount.h) share: FFmpeg's own decode of a clip's packets, the
// count's reading of them, the two held to each other, and a damage of a
// packet.
#pragma once

#include "ClipIntraCount.h"
#include "MmxState.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
}

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace intracount {

using Bytes = std::vector<uint8_t>;
using Packets = std::vector<Bytes>;

struct SStream {
    AVCodecID codec = AV_CODEC_ID_NONE;
    int width = 0;
    int height = 0;
    AVPixelFormat format = AV_PIX_FMT_NONE; // of raw pictures
    int bitsPerSample = 0;
    // The demuxer flags every packet a key (else none).
    bool keyFlagged = false;
};

using Parameters = std::unique_ptr<AVCodecParameters, void (*)(AVCodecParameters*)>;

inline Parameters ParametersOf(const SStream& stream)
{
    Parameters parameters(avcodec_parameters_alloc(), [](AVCodecParameters* p) { avcodec_parameters_free(&p); });
    parameters->codec_type = AVMEDIA_TYPE_VIDEO;
    parameters->codec_id = stream.codec;
    parameters->width = stream.width;
    parameters->height = stream.height;
    parameters->format = stream.format;
    parameters->bits_per_coded_sample = stream.bitsPerSample;
    return parameters;
}

inline uint32_t Fnv(const uint8_t* bytes, size_t size, uint32_t hash = 2166136261u)
{
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

// What FFmpeg's decoder gives for each packet, fed them in order from
// packet `from` on: the pictures, and a hash of each picture's pixels.
struct SDecoded {
    std::vector<int> pictures;
    std::vector<uint32_t> hashes;
};

inline SDecoded FfmpegDecode(const SStream& stream, const Packets& packets, size_t from = 0)
{
    av_log_set_level(AV_LOG_QUIET);
    SDecoded decoded;
    const Parameters parameters = ParametersOf(stream);
    const AVCodec* codec = avcodec_find_decoder(stream.codec);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->thread_count = 1;
    if (avcodec_parameters_to_context(context, parameters.get()) < 0 || avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        ADD_FAILURE() << "no decoder";
        return decoded;
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    for (size_t i = from; i < packets.size(); ++i) {
        av_new_packet(packet, int(packets[i].size()));
        if (stream.keyFlagged)
            packet->flags |= AV_PKT_FLAG_KEY;
        std::copy(packets[i].begin(), packets[i].end(), packet->data);
        int pictures = 0;
        if (avcodec_send_packet(context, packet) >= 0) {
            while (avcodec_receive_frame(context, frame) == 0) {
                ++pictures;
                const auto format = AVPixelFormat(frame->format);
                const int size = av_image_get_buffer_size(format, frame->width, frame->height, 1);
                Bytes pixels(size_t(std::max(size, 0)));
                av_image_copy_to_buffer(
                    pixels.data(), size, frame->data, frame->linesize, format, frame->width, frame->height, 1);
                decoded.hashes.push_back(Fnv(pixels.data(), pixels.size()));
                av_frame_unref(frame);
            }
        }
        av_packet_unref(packet);
        decoded.pictures.push_back(pictures);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    HandBackMmxRegisters();
    return decoded;
}

// What the count makes of the packets: the pictures of each, whether each
// is a key, and the packets it left a doubt on. Where it reads a packet
// without a doubt it is given only the head it asks for.
struct SCounted {
    std::vector<int> pictures;
    std::vector<bool> keys;
    int doubts = 0;
};

inline SCounted CountOf(const SStream& stream, const Packets& packets)
{
    av_log_set_level(AV_LOG_QUIET);
    SCounted counted;
    const Parameters parameters = ParametersOf(stream);
    const std::unique_ptr<IIntraCount> count = MakeIntraCount(parameters.get());
    if (!count || !count->Ready()) {
        ADD_FAILURE() << "no count";
        return counted;
    }
    for (const Bytes& packet : packets) {
        const Bytes head(packet.begin(), packet.begin() + ptrdiff_t(count->HeadBytes(packet.size())));
        IIntraCount::SRead read;
        if (!count->Read(head.data(), packet.size(), false, read)) {
            ++counted.doubts;
            read.pictures = count->Decode(packet.data(), packet.size(), false);
            read.key = false;
        }
        counted.pictures.push_back(read.pictures);
        counted.keys.push_back(read.key && (stream.keyFlagged || !count->KeysFlagged()));
    }
    HandBackMmxRegisters();
    return counted;
}

// Holds the count of the packets to FFmpeg's decode; returns the count.
// The pictures from a key are not compared where the key is packet
// `concealed`: a damaged scan the decoder cannot read to its end leaves the
// rest of its picture as the decoder's picture before held it (a known
// limit: see the README).
inline SCounted ExpectCountedAsDecoded(
    const SStream& stream, const Packets& packets, const std::string& name, size_t concealed = SIZE_MAX)
{
    const SDecoded decoded = FfmpegDecode(stream, packets);
    const SCounted counted = CountOf(stream, packets);
    EXPECT_EQ(counted.pictures, decoded.pictures) << name;
    // A key's pictures and those after it, from a fresh decoder.
    size_t before = 0;
    for (size_t i = 0; i < packets.size() && i < counted.keys.size(); ++i) {
        if (counted.keys[i] && i != concealed) {
            const SDecoded fromKey = FfmpegDecode(stream, packets, i);
            const std::vector<uint32_t> fromStart(decoded.hashes.begin() + ptrdiff_t(before), decoded.hashes.end());
            EXPECT_EQ(fromKey.hashes, fromStart) << name << ": key packet " << i;
        }
        before += size_t(decoded.pictures[i]);
    }
    return counted;
}

// Damage a packet: `flips` bits flipped within its first `within` bytes,
// or one byte set to a value often met at edges, or cut, or lengthened.
inline Bytes Damaged(const Bytes& packet, std::mt19937& random, size_t within)
{
    Bytes bytes = packet;
    const size_t reach = std::min(within, bytes.size());
    switch (random() % 4) {
    case 0:
        for (int flips = 1 + int(random() % 3); flips > 0 && reach > 0; --flips)
            bytes[random() % reach] ^= uint8_t(1u << (random() % 8));
        break;
    case 1:
        if (reach > 0) {
            static const uint8_t kEdges[] = { 0, 1, 2, 0x7F, 0x80, 0xFE, 0xFF, 12, 40, 0x2C, 0x21, 0x3B };
            bytes[random() % reach] = kEdges[random() % std::size(kEdges)];
        }
        break;
    case 2:
        bytes.resize(random() % (bytes.size() + 1));
        break;
    default:
        for (int added = 1 + int(random() % 64); added > 0; --added)
            bytes.push_back(uint8_t(random()));
        break;
    }
    return bytes;
}

// The clip with `values` written over packet `packet` from byte `at`.
inline Packets Changed(const Packets& clip, size_t packet, size_t at, std::initializer_list<uint8_t> values)
{
    Packets packets = clip;
    std::copy(values.begin(), values.end(), packets[packet].begin() + ptrdiff_t(at));
    return packets;
}

// The clip with packet `packet` cut to `size` bytes.
inline Packets Cut(const Packets& clip, size_t packet, size_t size)
{
    Packets packets = clip;
    packets[packet].resize(size);
    return packets;
}

} // namespace intracount
