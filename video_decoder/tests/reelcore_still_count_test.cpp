// The counts of PNG and BMP clips held to FFmpeg's own decoders, as the
// other counts of clips counted packet by packet are
// (IntraCountTestSupport.h): for every packet of clips made here, clean or
// damaged (a table of damages, each one FFmpeg's decoder was seen to take
// or refuse, and seeded random ones), the count gives as many pictures as
// the decoder gives, and a key's pictures from a fresh decoder are those of
// the decode from the start.
#include "ClipPngCount.h"
#include "IntraCountTestSupport.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace intracount {

// ---- PNG

void PutBe32(Bytes& bytes, uint32_t value)
{
    // Writes `value` as four bytes, most significant first, as PNG's lengths and CRCs are stored;
    // 0x01020304 gives 01 02 03 04.
    bytes.insert(bytes.end(), { uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value) });
}

// Appends one whole PNG chunk: the body's length, the four type letters, the body, then a CRC, so
// a chunk built here always carries a right CRC unless a case damages it afterwards.
void PutChunk(Bytes& bytes, const char* type, const Bytes& body)
{
    PutBe32(bytes, uint32_t(body.size()));
    // The CRC covers the type and the body but not the length, so the offset where the type begins
    // is kept before the type is written.
    const size_t typeAt = bytes.size();
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), body.begin(), body.end());
    // The span is the body's size plus the four type bytes; an empty body, as for IEND, gives a
    // CRC over the type alone.
    PutBe32(bytes, uint32_t(crc32(0, bytes.data() + typeAt, uInt(body.size() + 4))));
}

// The choices for one generated picture, read only by PngPacket; PngClip varies them per packet so
// the clip holds each kind of layout.
struct SPngFrame {
    uint8_t colourType = 2; // 2 red, green, blue; 3 a palette; 0 grey
    bool palette = true; // a PLTE chunk, for colour type 3
    // The compressed data is split into IDAT chunks of at most this many bytes; 100000 is more
    // than any packet here compresses to, so it gives a single IDAT.
    size_t pictureDataChunk = 150; // the bytes of each IDAT chunk
    bool physical = true; // a pHYs chunk
};

constexpr int kPngWidth = 40;
constexpr int kPngHeight = 24;

// A PNG file of kPngWidth x kPngHeight, pixels of 8 bits, rows unfiltered.
Bytes PngPacket(const SPngFrame& frame, int seed)
{
    // Colour type 2 has three samples a pixel; palette indices and grey have one.
    const int channels = frame.colourType == 2 ? 3 : 1;
    Bytes rows;
    for (int y = 0; y < kPngHeight; ++y) {
        // Each row starts with filter byte 0, so no filtering; a colour row is 1 + 40 × 3 = 121
        // bytes, a palette or grey row 41.
        rows.push_back(0);
        // For a palette picture the samples are taken modulo 16, so every index stays within the
        // 16 entries PLTE writes.
        for (int x = 0; x < kPngWidth * channels; ++x)
            rows.push_back(uint8_t((x * 7 + y * 3 + seed * 41) % (frame.colourType == 3 ? 16 : 256)));
    }
    // compressBound gives the largest size zlib can produce; compress2 lowers packedSize to the
    // size it used, and the resize trims the rest.
    uLongf packedSize = compressBound(uLong(rows.size()));
    Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, rows.data(), uLong(rows.size()), 6);
    packed.resize(packedSize);
    // The eight bytes of the PNG signature, which ChunkAt skips by starting at offset 8.
    Bytes bytes { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    Bytes header;
    PutBe32(header, kPngWidth);
    PutBe32(header, kPngHeight);
    // Bit depth 8, the frame's colour type, then compression, filter and interlace methods 0, for
    // a 13-byte IHDR body.
    header.insert(header.end(), { 8, frame.colourType, 0, 0, 0 });
    PutChunk(bytes, "IHDR", header);
    if (frame.physical)
        PutChunk(bytes, "pHYs", Bytes { 0, 0, 0, 1, 0, 0, 0, 1, 0 });
    // A palette picture with `palette` false gets no PLTE and depends on a palette from an earlier
    // packet.
    if (frame.colourType == 3 && frame.palette) {
        Bytes palette;
        for (int i = 0; i < 16; ++i)
            palette.insert(palette.end(), { uint8_t(i * 16 + seed), uint8_t(255 - i * 9), uint8_t(i * 5) });
        PutChunk(bytes, "PLTE", palette);
    }
    // With 150-byte chunks, 400 compressed bytes become IDATs of 150, 150 and 100; the last takes
    // whatever is left.
    for (size_t at = 0; at < packed.size(); at += frame.pictureDataChunk) {
        const size_t length = std::min(frame.pictureDataChunk, packed.size() - at);
        PutChunk(bytes, "IDAT", Bytes(packed.begin() + ptrdiff_t(at), packed.begin() + ptrdiff_t(at + length)));
    }
    // IEND has an empty body, so it is always 12 bytes: length, type and CRC.
    PutChunk(bytes, "IEND", {});
    return bytes;
}

// A clip's packets: pictures of colour, of a palette (one without its own)
// and of grey.
Packets PngClip()
{
    // Eight packets, each with its own index as seed, so neighbouring pictures differ in their
    // pixels.
    Packets packets;
    for (int i = 0; i < 8; ++i) {
        SPngFrame frame;
        // Packets 3, 4 and 5 use a palette, packet 6 is grey, and the rest are colour.
        frame.colourType = i == 3 || i == 4 || i == 5 ? 3 : i == 6 ? 0 : 2;
        // Only packet 4 goes without its own PLTE.
        frame.palette = i != 4;
        // Even packets have 150-byte IDATs and so several of them; odd packets have one IDAT.
        frame.pictureDataChunk = i % 2 == 0 ? 150 : 100000;
        // Packet 2 alone has no pHYs chunk.
        frame.physical = i != 2;
        packets.push_back(PngPacket(frame, i));
    }
    return packets;
}

// Where the chunk `type` of the packet begins (its length), and its body.
size_t ChunkAt(const Bytes& packet, const char* type, int nth = 0)
{
    // Walks the chunks from just after the signature, stepping over 12 bytes of length, type and
    // CRC plus the body; it stops once fewer than 12 bytes are left.
    for (size_t at = 8; at + 12 <= packet.size();) {
        const uint32_t length = uint32_t(packet[at]) << 24 | uint32_t(packet[at + 1]) << 16
            | uint32_t(packet[at + 2]) << 8 | packet[at + 3];
        // `nth` counts down over the chunks of this type, so nth 0 returns the first, nth 1 the
        // second.
        if (std::equal(type, type + 4, packet.begin() + ptrdiff_t(at + 4)) && nth-- == 0)
            return at;
        at += 12 + length;
    }
    // When the chunk is missing, the test is marked failed and offset 8, the first chunk, is
    // returned so that callers can still index the packet.
    ADD_FAILURE() << "no chunk " << type;
    return 8;
}

TEST(IntraCountTest, PngPicturesAreCountedAsTheDecoderTakesThem)
{
    const SStream stream { AV_CODEC_ID_PNG, kPngWidth, kPngHeight, AV_PIX_FMT_NONE, 0, true };
    const Packets clip = PngClip();
    const SCounted clean = ExpectCountedAsDecoded(stream, clip, "clean");
    // Clean, each of the eight packets gives one picture and nothing is in doubt.
    EXPECT_EQ(clean.pictures, std::vector<int>(clip.size(), 1));
    EXPECT_EQ(clean.doubts, 0);
    // Only packet 4, the palette picture without its own PLTE, is expected to be no key.
    EXPECT_EQ(clean.keys, std::vector<bool>({ true, true, true, true, false, true, true, true }));
    // The chunk's offset plus four length bytes and four type bytes is where the IHDR body starts;
    // the offsets here are valid only in packet 0 and in cases that leave its earlier bytes as
    // they are.
    const size_t header = ChunkAt(clip[0], "IHDR") + 8; // its body
    const size_t data = ChunkAt(clip[0], "IDAT");
    const size_t end = ChunkAt(clip[0], "IEND");
    auto changed = [&clip](size_t packet, size_t at, std::initializer_list<uint8_t> values) {
        return Changed(clip, packet, at, values);
    };
    auto cut = [&clip](size_t packet, size_t size) { return Cut(clip, packet, size); };
    // Inserts `bytes` at `at` in a copy of the clip, moving everything after it along.
    auto added = [&clip](size_t packet, size_t at, const Bytes& bytes) {
        Packets packets = clip;
        packets[packet].insert(packets[packet].begin() + ptrdiff_t(at), bytes.begin(), bytes.end());
        return packets;
    };
    // A standalone chunk with a right CRC, to be inserted by `added`.
    auto chunk = [](const char* type, const Bytes& body) {
        Bytes bytes;
        PutChunk(bytes, type, body);
        return bytes;
    };
    // The 13 IHDR body bytes of packet 0, used as the template for changed headers and for the
    // extra IHDR cases.
    Bytes headerBody(clip[0].begin() + ptrdiff_t(header), clip[0].begin() + ptrdiff_t(header + 13));
    // A header whose values are changed and whose CRC is right.
    auto withHeader = [&](size_t at, std::initializer_list<uint8_t> values) {
        Bytes body = headerBody;
        std::copy(values.begin(), values.end(), body.begin() + ptrdiff_t(at));
        Packets packets = clip;
        Bytes& bytes = packets[0];
        // Removes the whole IHDR chunk, 25 bytes from its length at header - 8 through its CRC
        // ending at header + 17, and puts in a rebuilt one, so only the changed values differ and
        // the CRC still checks.
        bytes.erase(bytes.begin() + ptrdiff_t(header - 8), bytes.begin() + ptrdiff_t(header + 17));
        const Bytes replaced = chunk("IHDR", body);
        bytes.insert(bytes.begin() + ptrdiff_t(header - 8), replaced.begin(), replaced.end());
        return packets;
    };
    // Packet 2's bytes are added to packet 1 and packet 2 is removed, giving seven packets.
    Packets merged = clip; // two files in one packet, as a pipe's reader joins them
    merged[1].insert(merged[1].end(), clip[2].begin(), clip[2].end());
    merged.erase(merged.begin() + 2);
    Packets endLost = merged;
    // Offsets from clip[1] still hold in merged[1], since packet 1's own bytes come first;
    // flipping a bit of its IEND type leaves the join between the two files without a recognised
    // end chunk.
    endLost[1][ChunkAt(clip[1], "IEND") + 5] ^= 0x02;
    Packets empty = clip;
    // An empty packet at index 2 moves the later packets up one, giving nine.
    empty.insert(empty.begin() + 2, Bytes {});
    // Packet 0 is cut just before its first IDAT, then an empty IDAT and IEND are appended, so the
    // file has a header but no compressed data.
    Packets emptyData = cut(0, data);
    for (const char* type : { "IDAT", "IEND" })
        PutChunk(emptyData[0], type, {});
    // Worked offsets: data + 8 + 150 is the first CRC byte of packet 0's first 150-byte IDAT;
    // header - 5 is the lowest byte of IHDR's length; header + 13 and pHYs + 17 are the first CRC
    // bytes after the 13- and 9-byte bodies; in packet 1, with its single IDAT, IEND - 6 falls in
    // zlib's four checksum bytes, which end four bytes before IDAT's CRC; withHeader offsets 3 and
    // 7 are the low bytes of width and height, 8 is the bit depth and 9 the colour type.
    const std::pair<std::string, Packets> cases[] = {
        { "two files in one packet", merged },
        { "the end chunk's type damaged between two files", endLost },
        { "an empty packet", empty },
        { "the signature damaged", changed(1, 3, { 'H' }) },
        { "the signature's last byte damaged", changed(1, 7, { 0x0B }) },
        { "only the signature", cut(1, 8) },
        { "cut in the first chunk's length", cut(1, 12) },
        { "cut in the end chunk", cut(0, end + 6) },
        { "the end chunk's CRC cut", cut(0, end + 8) },
        { "without the end chunk", cut(0, end) },
        { "cut in the picture data", cut(0, data + 300) },
        { "a byte after the end chunk", added(0, clip[0].size(), Bytes { 0 }) },
        { "a stray byte before the end chunk", added(0, end, Bytes { 0 }) },
        { "eleven stray bytes before the end chunk", added(0, end, Bytes(11, 0)) },
        { "a chunk length past the packet", changed(0, data, { 0x7F }) },
        { "a chunk length of 2^31", changed(0, data, { 0x80 }) },
        { "the header's CRC damaged", changed(0, header + 13, { 0x12 }) },
        { "the end chunk's CRC damaged", changed(0, end + 8, { 0x12 }) },
        { "a physical chunk's CRC damaged", changed(1, ChunkAt(clip[1], "pHYs") + 17, { 0x12 }) },
        { "picture data damaged", changed(0, data + 100, { 0xFF, 0x00 }) },
        { "the picture data's checksum damaged", changed(1, ChunkAt(clip[1], "IEND") - 6, { 0x55 }) },
        { "a picture data chunk's CRC damaged", changed(0, data + 8 + 150, { 0x12 }) },
        { "an unknown chunk", added(0, data, chunk("abCD", { 1, 2, 3 })) },
        { "an unknown critical chunk", added(0, data, chunk("ABCD", { 1, 2, 3 })) },
        { "a colour profile that does not inflate", added(0, data, chunk("iCCP", { 'a', 0, 0, 'x', 'y' })) },
        { "a second header", added(0, data, chunk("IHDR", headerBody)) },
        { "a header after the picture data", added(0, end, chunk("IHDR", headerBody)) },
        { "picture data before the header", added(0, header - 8, chunk("IDAT", { 0x78, 0x9C })) },
        { "no picture data", added(0, data, chunk("IEND", {})) },
        { "an empty picture data chunk only", emptyData },
        { "a header of 12 bytes", changed(0, header - 5, { 12 }) },
        { "no width", withHeader(0, { 0, 0, 0, 0 }) },
        { "no height", withHeader(4, { 0, 0, 0, 0 }) },
        { "a width of 2^31", withHeader(0, { 0x80, 0, 0, 0 }) },
        { "20000 x 20000", withHeader(0, { 0, 0, 0x4E, 0x20, 0, 0, 0x4E, 0x20 }) },
        { "one pixel wider", withHeader(3, { kPngWidth + 1 }) },
        { "one row less", withHeader(7, { kPngHeight - 1 }) },
        { "a bit depth of 3", withHeader(8, { 3 }) },
        { "a bit depth of 16", withHeader(8, { 16 }) },
        { "a bit depth of 0", withHeader(8, { 0 }) },
        { "colour with 2 bits", withHeader(8, { 2 }) },
        { "colour with 1 bit", withHeader(8, { 1 }) },
        { "a colour type of 1", withHeader(9, { 1 }) },
        { "a colour type of 7", withHeader(9, { 7 }) },
        { "grey and alpha", withHeader(9, { 4 }) },
        { "a palette of 16 bits", withHeader(8, { 16, 3 }) },
        { "compression method 1", withHeader(10, { 1 }) },
        { "filter method 1", withHeader(11, { 1 }) },
        { "interlaced", withHeader(12, { 1 }) },
        { "interlace method 2", withHeader(12, { 2 }) },
    };
    // Each case is compared with the decoder under its own name, so a failure names the damage.
    for (const auto& [name, packets] : cases)
        ExpectCountedAsDecoded(stream, packets, name);
}

TEST(IntraCountTest, PngPicturesOfPacketsNotFlaggedKeysAreNoKeys)
{
    // (The decoder adds each to the picture before.)
    const SStream stream { AV_CODEC_ID_PNG, kPngWidth, kPngHeight };
    // With nothing marked as a key, every packet is expected to be no key, yet each still gives
    // one picture.
    const SCounted counted = ExpectCountedAsDecoded(stream, PngClip(), "not flagged");
    EXPECT_EQ(counted.keys, std::vector<bool>(PngClip().size(), false));
    EXPECT_EQ(counted.pictures, std::vector<int>(PngClip().size(), 1));
}

TEST(IntraCountTest, PngPicturesDamagedAtRandomAreCountedAsTheDecoderTakesThem)
{
    const SStream stream { AV_CODEC_ID_PNG, kPngWidth, kPngHeight, AV_PIX_FMT_NONE, 0, true };
    const Packets clip = PngClip();
    // A fixed seed makes the 300 rounds the same damages on every run, so a failing round number
    // can be reproduced.
    std::mt19937 random(109);
    for (int round = 0; round < 300; ++round) {
        Packets packets = clip;
        // One to three damages per round, each on a packet picked at random; the same packet may
        // be picked twice.
        for (int damages = 1 + int(random() % 3); damages > 0; --damages) {
            const size_t packet = random() % packets.size();
            // Most in the chunks before the picture data, or in the end chunk.
            const size_t within = random() % 3 == 0 ? packets[packet].size() : 64;
            Bytes& bytes = packets[packet];
            // One damage in four flips a single bit in the last 12 bytes, which for a packet still
            // ending as generated is the IEND chunk; requiring more than 12 bytes keeps `at`
            // within the packet.
            if (random() % 4 == 0 && bytes.size() > 12) {
                const size_t at = bytes.size() - 12 + random() % 12;
                bytes[at] ^= uint8_t(1u << (random() % 8));
            } else {
                bytes = Damaged(bytes, random, within);
            }
        }
        // The round number names the case, so a failure can be found again with the same seed.
        ExpectCountedAsDecoded(stream, packets, "damage " + std::to_string(round));
    }
}

// The sizes of the packets FFmpeg's PNG parser makes of the bytes.
std::vector<size_t> ParsedSizes(const Bytes& bytes)
{
    // Feeds the whole buffer to the parser, then keeps calling it with no bytes left so it gives
    // out what it still holds; the loop ends when a call with nothing left returns no packet.
    AVCodecParserContext* parser = av_parser_init(AV_CODEC_ID_PNG);
    AVCodecContext* context = avcodec_alloc_context3(nullptr);
    std::vector<size_t> sizes;
    const uint8_t* at = bytes.data();
    size_t left = bytes.size();
    for (;;) {
        uint8_t* out = nullptr;
        int outSize = 0;
        const int used
            = av_parser_parse2(parser, context, &out, &outSize, at, int(left), AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        // A call may consume bytes and return no packet while it gathers more, so only calls that
        // produce output add a size.
        if (outSize > 0)
            sizes.push_back(size_t(outSize));
        if (left == 0 && outSize == 0)
            break;
        at += used;
        left -= size_t(used);
    }
    av_parser_close(parser);
    avcodec_free_context(&context);
    return sizes;
}

TEST(IntraCountTest, PngChunksAreWholePacketsWhereFfmpegsParserGivesThemAsTheyStand)
{
    const Packets clip = PngClip();
    const Bytes& packet = clip[0];
    Bytes endDamaged = packet;
    endDamaged[ChunkAt(packet, "IEND") + 5] ^= 0x02;
    Bytes lengthDamaged = packet;
    // Flips a bit in the second-highest byte of the IDAT length, which makes the length reach far
    // past the packet.
    lengthDamaged[ChunkAt(packet, "IDAT") + 1] ^= 0x10;
    Bytes twoFiles = packet;
    twoFiles.insert(twoFiles.end(), clip[1].begin(), clip[1].end());
    Bytes junk = packet;
    junk.push_back(0);
    Bytes noSignature = packet;
    noSignature[1] = 'Q';
    Bytes nameInData = clip[1];
    // A complete empty IEND chunk is copied over IDAT body bytes 12 to 23 of packet 1; the IDAT's
    // own CRC is not recomputed.
    const Bytes endChunk { 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82 };
    std::copy(endChunk.begin(), endChunk.end(), nameInData.begin() + ptrdiff_t(ChunkAt(clip[1], "IDAT") + 20));
    // The last case drops the final 12 bytes, exactly the IEND chunk.
    const std::pair<std::string, Bytes> cases[] = {
        { "clean", packet },
        { "the end chunk's type damaged", endDamaged },
        { "a chunk length damaged", lengthDamaged },
        { "two files", twoFiles },
        { "a byte after the end chunk", junk },
        { "no signature", noSignature },
        { "an end chunk's bytes inside the picture data", nameInData },
        { "without the end chunk", Bytes(packet.begin(), packet.end() - 12) },
    };
    for (const auto& [name, bytes] : cases) {
        // Followed by a clean file, as a chunk is by the next.
        Bytes stream = bytes;
        // A clean file follows each case, so the parser always has a next signature to split at.
        stream.insert(stream.end(), clip[2].begin(), clip[2].end());
        const std::vector<size_t> parsed = ParsedSizes(stream);
        // PngParsedWhole must be true exactly when the parser's first packet is the case's bytes,
        // no more and no less.
        EXPECT_EQ(PngParsedWhole(bytes.data(), bytes.size()), !parsed.empty() && parsed[0] == bytes.size()) << name;
    }
}

// ---- BMP

void PutLe(Bytes& bytes, uint32_t value, int size)
{
    // Writes `size` bytes least significant first, as BMP stores its fields; PutLe(bytes, 54, 4)
    // gives 36 00 00 00.
    for (int i = 0; i < size; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

constexpr int kBmpWidth = 30; // rows of 24 bits padded by two bytes
constexpr int kBmpHeight = 20;

// A BMP file of kBmpWidth x kBmpHeight of `depth` bits a pixel (a whole
// palette for 8), `height` its rows (negative: top down).
Bytes BmpPacket(int depth, int seed, int height = kBmpHeight)
{
    // 8-bit pictures carry 256 palette entries of four bytes each; other depths carry none.
    const uint32_t palette = depth == 8 ? 1024 : 0;
    // Rows are padded to a multiple of four bytes: 30 × 24 / 8 = 90 becomes 92, while 8, 16 and 32
    // bits give 32, 60 and 120.
    const uint32_t row = (uint32_t(kBmpWidth * depth / 8) + 3) / 4 * 4;
    const uint32_t rows = uint32_t(std::abs(height));
    // 14 bytes of file header plus the 40-byte information header come before the palette.
    const uint32_t offset = 54 + palette;
    Bytes bytes { 'B', 'M' };
    // The file size: for 24 bits, 54 + 92 × 20 = 1894.
    PutLe(bytes, offset + row * rows, 4);
    PutLe(bytes, 0, 4);
    PutLe(bytes, offset, 4);
    // The information header's size, 40.
    PutLe(bytes, 40, 4);
    PutLe(bytes, kBmpWidth, 4);
    // A negative height is stored as its two's complement, marking the rows top down; `rows` takes
    // the absolute value.
    PutLe(bytes, uint32_t(height), 4);
    // One plane, then the depth.
    PutLe(bytes, 1, 2);
    PutLe(bytes, uint32_t(depth), 2);
    PutLe(bytes, 0, 4); // no coding
    PutLe(bytes, row * rows, 4);
    // Four zeroed fields, which put the colours-used count at offset 46.
    for (int i = 0; i < 4; ++i)
        PutLe(bytes, 0, 4);
    for (uint32_t i = 0; i < palette / 4; ++i)
        PutLe(bytes, uint32_t(i * 0x010203 + seed), 4);
    // The pixel bytes follow a pattern shifted by the seed, so packets differ.
    for (uint32_t i = 0; i < row * rows; ++i)
        bytes.push_back(uint8_t(i * 13 + uint32_t(seed) * 7));
    return bytes;
}

// Six packets; only packet 3 is stored top down.
Packets BmpClip(int depth)
{
    Packets packets;
    for (int i = 0; i < 6; ++i)
        packets.push_back(BmpPacket(depth, i, i == 3 ? -kBmpHeight : kBmpHeight));
    return packets;
}

TEST(IntraCountTest, BmpPicturesAreCountedAsTheDecoderTakesThem)
{
    for (const int depth : { 24, 8, 16, 32 }) {
        const SStream stream { AV_CODEC_ID_BMP, kBmpWidth, kBmpHeight, AV_PIX_FMT_NONE, 0, true };
        const Packets clip = BmpClip(depth);
        const std::string kind = std::to_string(depth) + " bits: ";
        const SCounted clean = ExpectCountedAsDecoded(stream, clip, kind + "clean");
        EXPECT_EQ(clean.pictures, std::vector<int>(clip.size(), 1)) << kind;
        EXPECT_EQ(clean.doubts, 0) << kind;
        // Every clean BMP packet is expected to be a key.
        EXPECT_EQ(clean.keys, std::vector<bool>(clip.size(), true)) << kind;
        const uint32_t offset = 54 + (depth == 8 ? 1024 : 0);
        const uint32_t tight = uint32_t(kBmpWidth * depth / 8);
        // `row - tight` is the padding of a row, 2 bytes for 24 bits and 0 at the other depths
        // here.
        const uint32_t row = (tight + 3) / 4 * 4;
        // Values of four bytes set at `at`; the file size follows the
        // packet's where `sized`.
        auto set = [&clip](size_t at, uint32_t value, int size = 4) {
            Packets packets = clip;
            for (int i = 0; i < size; ++i)
                packets[1][at + size_t(i)] = uint8_t(value >> (8 * i));
            return packets;
        };
        // Shortens packet 1 to `size`; with `sized` the file size field at offset 2 is rewritten
        // to match the cut.
        auto cut = [&clip](size_t size, bool sized) {
            Packets packets = clip;
            packets[1].resize(size);
            if (sized)
                for (int i = 0; i < 4; ++i)
                    packets[1][2 + size_t(i)] = uint8_t(size >> (8 * i));
            return packets;
        };
        Packets empty = clip;
        // An empty packet at index 2 moves the later packets up one.
        empty.insert(empty.begin() + 2, Bytes {});
        const size_t size = clip[1].size();
        // Field offsets: file size 2, pixel data offset 10, information header size 14, width 18,
        // height 22, planes 26, depth 28, coding 30, image size 34, colours used 46; for 24 bits
        // "cut by a row" is 1894 - 92 = 1802, and where rows have no padding "cut by the padding"
        // cuts nothing and only rewrites the size.
        const std::pair<std::string, Packets> cases[] = {
            { "an empty packet", empty },
            { "the magic damaged", set(0, 'C', 1) },
            { "the magic's second byte damaged", set(1, 'N', 1) },
            { "13 bytes", cut(13, false) },
            { "14 bytes", cut(14, false) },
            { "53 bytes", cut(53, true) },
            { "cut by one byte", cut(size - 1, false) },
            { "cut by one byte, its size said", cut(size - 1, true) },
            { "cut by the padding of a row", cut(size - (row - tight), true) },
            { "cut by a row", cut(size - row, true) },
            { "cut to the pixel data", cut(offset, true) },
            { "the file size 0", set(2, 0) },
            { "the file size 100", set(2, 100) },
            { "the file size one more", set(2, uint32_t(size + 1)) },
            { "the file size most", set(2, 0xFFFFFFFF) },
            { "the pixel data at 0", set(10, 0) },
            { "the pixel data at 53", set(10, 53) },
            { "the pixel data at 54", set(10, 54) },
            { "the pixel data one late", set(10, offset + 1) },
            { "the pixel data a row late", set(10, offset + row) },
            { "the pixel data at the end", set(10, uint32_t(size)) },
            { "the pixel data past the end", set(10, 0xFFFFFFFF) },
            { "an information header of 12", set(14, 12) },
            { "an information header of 56", set(14, 56) },
            { "an information header of 124", set(14, 124) },
            { "no width", set(18, 0) },
            { "a width less one", set(18, kBmpWidth - 1) },
            { "a width more one", set(18, kBmpWidth + 1) },
            { "a negative width", set(18, uint32_t(-kBmpWidth)) },
            { "a width of 100000", set(18, 100000) },
            { "no height", set(22, 0) },
            { "a height more one", set(22, kBmpHeight + 1) },
            { "a height less one, negative", set(22, uint32_t(-kBmpHeight + 1)) },
            { "the lowest height", set(22, 0x80000000) },
            { "no planes", set(26, 0, 2) },
            { "two planes", set(26, 2, 2) },
            { "a depth of 0", set(28, 0, 2) },
            { "a depth of 1", set(28, 1, 2) },
            { "a depth of 2", set(28, 2, 2) },
            { "a depth of 4", set(28, 4, 2) },
            { "a depth of 7", set(28, 7, 2) },
            { "a depth of 8", set(28, 8, 2) },
            { "a depth of 15", set(28, 15, 2) },
            { "a depth of 16", set(28, 16, 2) },
            { "a depth of 24", set(28, 24, 2) },
            { "a depth of 32", set(28, 32, 2) },
            { "a depth of 48", set(28, 48, 2) },
            { "a depth of 64", set(28, 64, 2) },
            { "run coding of 8 bits", set(30, 1) },
            { "run coding of 4 bits", set(30, 2) },
            { "bit fields", set(30, 3) },
            { "coding 4", set(30, 4) },
            { "coding 6", set(30, 6) },
            { "coding 100", set(30, 100) },
            { "an image size of 1", set(34, 1) },
            { "colours used 300", set(46, 300) },
        };
        for (const auto& [name, packets] : cases)
            ExpectCountedAsDecoded(stream, packets, kind + name);
    }
}

TEST(IntraCountTest, BmpPicturesDamagedAtRandomAreCountedAsTheDecoderTakesThem)
{
    // One generator serves both depths, so the 8-bit rounds continue the sequence the 24-bit
    // rounds left.
    std::mt19937 random(109);
    for (const int depth : { 24, 8 }) {
        const SStream stream { AV_CODEC_ID_BMP, kBmpWidth, kBmpHeight, AV_PIX_FMT_NONE, 0, true };
        const Packets clip = BmpClip(depth);
        for (int round = 0; round < 200; ++round) {
            Packets packets = clip;
            for (int damages = 1 + int(random() % 3); damages > 0; --damages) {
                // Damaged gets the first 54 bytes, the two headers, three times in four, and
                // otherwise the whole packet.
                const size_t packet = random() % packets.size();
                // Most in the headers.
                packets[packet] = Damaged(packets[packet], random, random() % 4 != 0 ? 54 : packets[packet].size());
            }
            ExpectCountedAsDecoded(stream, packets, std::to_string(depth) + " bits, damage " + std::to_string(round));
        }
    }
}

} // namespace intracount
