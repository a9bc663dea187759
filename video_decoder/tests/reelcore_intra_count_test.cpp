// The counts of clips whose pictures each stand on their own (MJPEG, raw
// pictures) or on the last key (GIF), held to FFmpeg's own decoders: for
// every packet, clean or damaged (a table of damages and seeded random
// ones), the count gives as many pictures as the decoder gives for it after
// the packets before it, reading no more than the head it asks for where it
// leaves no doubt; a packet it calls a key gives from a fresh decoder the
// pictures the decode from the start gives (IntraCountTestSupport.h). And
// the search for the marker bytes of a JPEG scan finds what a byte-by-byte
// search finds. PNG and BMP: reelcore_still_count_test.cpp.
#include "ClipByteSearch.h"
#include "ClipGif.h"
#include "IntraCountTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Named apart from the other sources of the unity build.
namespace intracount {

// ---- GIF

// GIF picture data of `width` x `height` in colours of 8 bits: LZW codes of
// 9 bits, each one pixel, a clear code before the codes would widen.
Bytes GifPixels(int width, int height, int seed)
{
    std::vector<uint32_t> codes { 256 };
    for (int i = 0; i < width * height; ++i) {
        if (i > 0 && i % 250 == 0)
            codes.push_back(256);
        codes.push_back(uint32_t((i * 3 + seed) % 200));
    }
    codes.push_back(257);
    Bytes packed;
    uint32_t bits = 0;
    int held = 0;
    for (const uint32_t code : codes) {
        bits |= code << held;
        held += 9;
        while (held >= 8) {
            packed.push_back(uint8_t(bits));
            bits >>= 8;
            held -= 8;
        }
    }
    if (held > 0)
        packed.push_back(uint8_t(bits));
    Bytes bytes { 8 }; // the LZW code size
    for (size_t at = 0; at < packed.size(); at += 255) {
        const size_t length = std::min<size_t>(255, packed.size() - at);
        bytes.push_back(uint8_t(length));
        bytes.insert(bytes.end(), packed.begin() + ptrdiff_t(at), packed.begin() + ptrdiff_t(at + length));
    }
    bytes.push_back(0);
    return bytes;
}

struct SGifFrame {
    bool key = false;
    int left = 0;
    int top = 0;
    int width = 16;
    int height = 12;
    bool control = true; // a graphic control block before it
    int disposal = 1;
    bool localPalette = false;
    bool comment = false; // a comment block before it
};

constexpr int kGifWidth = 16;
constexpr int kGifHeight = 12;

Bytes GifPacket(const SGifFrame& frame, int seed)
{
    Bytes bytes;
    if (frame.key) {
        // The signature, then the screen's size and a global palette of 256.
        bytes = { 'G', 'I', 'F', '8', '9', 'a', uint8_t(kGifWidth), 0, uint8_t(kGifHeight), 0, 0xF7, 0, 0 };
        for (int i = 0; i < 256; ++i)
            bytes.insert(bytes.end(), { uint8_t(i), uint8_t(255 - i), uint8_t(i * 5) });
    }
    if (frame.comment) {
        bytes.insert(bytes.end(), { 0x21, 0xFE, 5, 'h', 'e', 'l', 'l', 'o', 0 });
    }
    if (frame.control)
        bytes.insert(bytes.end(), { 0x21, 0xF9, 4, uint8_t(frame.disposal << 2 | 1), 4, 0, 199, 0 });
    bytes.insert(bytes.end(),
        { 0x2C, uint8_t(frame.left), 0, uint8_t(frame.top), 0, uint8_t(frame.width), 0, uint8_t(frame.height), 0,
            uint8_t(frame.localPalette ? 0x87 : 0) });
    if (frame.localPalette)
        for (int i = 0; i < 256; ++i)
            bytes.insert(bytes.end(), { uint8_t(i * 7), uint8_t(i), uint8_t(255 - i) });
    const Bytes pixels = GifPixels(frame.width, frame.height, seed);
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

// A clip's packets as the GIF demuxer gives them: a key, then pictures
// drawn over parts of it, another key in the middle.
Packets GifClip()
{
    Packets packets;
    for (int i = 0; i < 12; ++i) {
        SGifFrame frame;
        frame.key = i == 0 || i == 7;
        if (!frame.key) {
            frame.left = i % 5;
            frame.top = i % 3;
            frame.width = 8 + i % 4;
            frame.height = 6 + i % 3;
            frame.disposal = 1 + i % 3;
            frame.localPalette = i % 4 == 2;
            frame.comment = i % 5 == 3;
            frame.control = i % 6 != 4;
        }
        packets.push_back(GifPacket(frame, i));
    }
    return packets;
}

TEST(IntraCountTest, GifPicturesAreCountedAsTheDecoderTakesThem)
{
    const SStream stream { AV_CODEC_ID_GIF, kGifWidth, kGifHeight };
    const Packets clip = GifClip();
    const SCounted clean = ExpectCountedAsDecoded(stream, clip, "clean");
    EXPECT_EQ(clean.pictures, std::vector<int>(clip.size(), 1));
    EXPECT_EQ(clean.doubts, 0);
    EXPECT_EQ(clean.keys,
        std::vector<bool>({ true, false, false, false, false, false, false, true, false, false, false, false }));
    auto changed = [&clip](size_t packet, size_t at, std::initializer_list<uint8_t> values) {
        return Changed(clip, packet, at, values);
    };
    auto cut = [&clip](size_t packet, size_t size) { return Cut(clip, packet, size); };
    Packets firstKeyLost = clip;
    firstKeyLost.erase(firstKeyLost.begin());
    Packets trailer = clip;
    trailer.insert(trailer.begin() + 3, Bytes { 0x3B });
    Packets controlOnly = clip;
    controlOnly.insert(controlOnly.begin() + 3, Bytes { 0x21, 0xF9, 4, 9, 4, 0, 3, 0 });
    const size_t image = 8; // where packet 1's picture begins (after its control block)
    const std::pair<std::string, Packets> cases[] = {
        { "the first key lost", firstKeyLost },
        { "a trailer for a packet", trailer },
        { "a control block without a picture", controlOnly },
        { "a key's screen of no width", changed(0, 6, { 0, 0 }) },
        { "a key's palette cut short", cut(0, 100) },
        { "a key cut in its screen header", cut(7, 12) },
        { "a key's signature lost", changed(7, 3, { '7' }) },
        { "a picture off the screen", changed(1, image + 1, { 16 }) },
        { "a picture below the screen", changed(1, image + 3, { 12 }) },
        { "a picture wider than the screen", changed(1, image + 5, { 200 }) },
        { "a picture of no size", changed(1, image + 5, { 0, 0, 0, 0 }) },
        { "an LZW code size of 12", changed(1, image + 10, { 12 }) },
        { "an LZW code size of 0", changed(1, image + 10, { 0 }) },
        { "an LZW code size of 11", changed(1, image + 10, { 11 }) },
        { "a local palette cut short", cut(2, 100) },
        { "a picture without a palette", changed(0, 10, { 0x07 }) },
        { "a block the decoder does not know", changed(1, 0, { 0x22 }) },
        { "a control block of 5 bytes", changed(1, 2, { 5 }) },
        { "cut in its descriptor", cut(1, image + 5) },
        { "cut in its picture data", cut(1, image + 40) },
        { "picture data damaged", changed(1, image + 20, { 0xFF, 0xFF, 0xFF }) },
    };
    for (const auto& [name, packets] : cases)
        ExpectCountedAsDecoded(stream, packets, name);
}

TEST(IntraCountTest, GifPicturesDamagedAtRandomAreCountedAsTheDecoderTakesThem)
{
    const SStream stream { AV_CODEC_ID_GIF, kGifWidth, kGifHeight };
    const Packets clip = GifClip();
    std::mt19937 random(109);
    for (int round = 0; round < 300; ++round) {
        Packets packets = clip;
        for (int damages = 1 + int(random() % 3); damages > 0; --damages) {
            const size_t packet = random() % packets.size();
            // Most in the blocks before the picture data.
            packets[packet] = Damaged(packets[packet], random, random() % 2 != 0 ? 24 : packets[packet].size());
        }
        ExpectCountedAsDecoded(stream, packets, "damage " + std::to_string(round));
    }
}

// ---- raw pictures

TEST(IntraCountTest, RawPicturesAreCountedByTheirPacketsSizes)
{
    const SStream streams[] = {
        { AV_CODEC_ID_RAWVIDEO, 20, 12, AV_PIX_FMT_BGR24, 24 },
        { AV_CODEC_ID_RAWVIDEO, 21, 11, AV_PIX_FMT_YUV420P, 12 },
        { AV_CODEC_ID_RAWVIDEO, 20, 12, AV_PIX_FMT_PAL8, 8 },
        { AV_CODEC_ID_RAWVIDEO, 20, 12, AV_PIX_FMT_GRAY8, 8 },
        { AV_CODEC_ID_RAWVIDEO, 20, 12, AV_PIX_FMT_UYVY422, 16 },
        { AV_CODEC_ID_RAWVIDEO, 20, 12, AV_PIX_FMT_BGRA, 32 },
    };
    std::mt19937 random(109);
    for (const SStream& stream : streams) {
        const int picture = av_image_get_buffer_size(stream.format, stream.width, stream.height, 1);
        const int sizes[] = { picture, picture, picture + 1, picture - 1, picture, stream.height - 1, stream.height,
            picture * 2, picture / 2, 1, picture, picture - 1024, picture + 1024, picture };
        Packets packets;
        for (const int size : sizes) {
            Bytes bytes(size_t(std::max(size, 1)));
            for (uint8_t& byte : bytes)
                byte = uint8_t(random());
            packets.push_back(bytes);
        }
        ExpectCountedAsDecoded(stream, packets, av_get_pix_fmt_name(stream.format));
    }
}

// ---- MJPEG

TEST(IntraCountTest, MjpegPicturesDamagedAtRandomAreCountedAsTheDecoderTakesThem)
{
    const SStream stream { AV_CODEC_ID_MJPEG, 64, 48 };
    const Packets clip = clipgen::FlatJpegs(64, 48, 6);
    ASSERT_EQ(clip.size(), 6u);
    std::mt19937 random(109);
    for (int round = 0; round < 200; ++round) {
        Packets packets = clip;
        const size_t packet = random() % packets.size();
        Bytes& bytes = packets[packet];
        if (random() % 3 == 0) {
            // A marker somewhere.
            static const uint8_t kMarkers[]
                = { 0xC0, 0xC4, 0xD0, 0xD8, 0xD9, 0xDA, 0xDB, 0xDD, 0xE0, 0xFE, 0x00, 0x01 };
            const size_t at = random() % (bytes.size() - 1);
            bytes[at] = 0xFF;
            bytes[at + 1] = kMarkers[random() % std::size(kMarkers)];
        } else {
            bytes = Damaged(bytes, random, bytes.size());
        }
        ExpectCountedAsDecoded(stream, packets, "damage " + std::to_string(round), packet);
    }
}

// ---- the marker search

TEST(IntraCountTest, TheMarkerSearchFindsWhatAByteByByteSearchFinds)
{
    std::mt19937 random(109);
    auto plainFind = [](const uint8_t* from, const uint8_t* end, uint8_t value) { return std::find(from, end, value); };
    auto plainMarker = [](const uint8_t* from, const uint8_t* end) {
        for (; from + 1 < end; ++from) {
            const uint8_t after = from[1];
            if (*from == 0xFF && after != 0 && after != 0xFF && (after < 0xD0 || after > 0xD7))
                return from;
        }
        return end;
    };
    for (int round = 0; round < 4000; ++round) {
        // Marker bytes from none to most, followed by what a scan holds.
        const size_t size = random() % 300;
        const uint32_t often = random() % 5;
        Bytes bytes(size);
        for (uint8_t& byte : bytes) {
            const uint32_t draw = random() % 64;
            byte = draw < often * 6 ? 0xFF
                : draw < often * 9  ? uint8_t(0xD0 + random() % 10)
                                    : uint8_t(random() % 0xFF);
        }
        const uint8_t* data = bytes.data();
        const size_t from = size > 0 ? random() % size : 0;
        const uint8_t* start = data + from;
        const uint8_t* end = data + size;
        EXPECT_EQ(FindByte(start, end, 0xFF), plainFind(start, end, 0xFF)) << "round " << round;
        EXPECT_EQ(FindByte(start, end, 0xD3), plainFind(start, end, 0xD3)) << "round " << round;
        EXPECT_EQ(FindScanMarker(start, end), plainMarker(start, end)) << "round " << round;
    }
}

} // namespace intracount
