// The pictures of H.263, FLV, MS-MPEG-4 and WMV 7 and 8 clips counted from
// their picture headers without decoding them (ClipLowDelay.h, ClipH263.h,
// ClipMsmpeg4.h): headers written bit by bit as the encoders write them, and
// each value FFmpeg's decoders refuse or skip.
#include "ClipH263.h"
#include "ClipMsmpeg4.h"
#include "CountTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// A packet: its bytes, and whether the demuxer calls it a key.
struct SCodedPacket {
    std::vector<uint8_t> bytes;
    bool key = false;
};

// Adds the packets until the count doubts; the number added.
size_t AddPackets(IPictureCount& count, const std::vector<SCodedPacket>& packets, std::vector<SKeyPicture>& keys)
{
    size_t counted = 0;
    for (; counted < packets.size(); ++counted) {
        const SCodedPacket& packet = packets[counted];
        const auto number = int64_t(counted);
        if (!count.Add(Packet(number, number, packet.key), packet.bytes.data(), packet.bytes.size(), false, keys))
            break;
    }
    return counted;
}

// The header's bits followed by `dataBytes` bytes of picture data.
std::vector<uint8_t> WithData(CBitWriter& header, int dataBytes)
{
    for (int i = 0; i < dataBytes; ++i)
        header.Bits(8, 0x5A);
    return header.Bytes();
}

// --- MS-MPEG-4 versions 2 and 3, WMV 7 ---

// A picture header of MS-MPEG-4 version 2 or 3 or WMV 7 (`version` 2 to 4)
// of a clip of 64 x 48 (one slice: code 0x17).
struct SMsPicture {
    char coding = 'P'; // I or P, or B (refused)
    int quantiser = 4;
    int sliceCode = 0x17;
    int dataBytes = 8;
};

SCodedPacket MsBytes(const SMsPicture& p)
{
    CBitWriter header;
    header.Bits(2, p.coding == 'I' ? 0 : p.coding == 'P' ? 1 : 2);
    header.Bits(5, uint32_t(p.quantiser));
    if (p.coding == 'I')
        header.Bits(5, uint32_t(p.sliceCode));
    header.Bits(4, 0); // tables
    return SCodedPacket { WithData(header, p.dataBytes), p.coding == 'I' };
}

// An MS-MPEG-4 (and WMV 7) clip is counted a picture a packet whose header
// the decoder takes: an I or P coding, a quantiser above 0, an I picture's
// slice code of at least one slice, at least a bit for each eighth
// macroblock. Each I picture is a key (nothing stays past it).
TEST(LowDelayCountTest, MsMpeg4PicturesAreThoseTheDecoderTakes)
{
    const SMsPicture I { 'I' };
    const SMsPicture P {};
    const SCountCase<SCodedPacket> cases[] = {
        { "I and P pictures", { MsBytes(I), MsBytes(P), MsBytes(P), MsBytes(I), MsBytes(P) }, 5, 5, { 0, 3 }, 5 },
        { "a quantiser of 0", { MsBytes(I), MsBytes(SMsPicture { 'P', 0 }), MsBytes(P) }, 3, 2, { 0 }, 2 },
        { "coding type B", { MsBytes(I), MsBytes(SMsPicture { 'B' }), MsBytes(P) }, 3, 2, { 0 }, 2 },
        { "an I picture's slice code below one slice (no key)",
            { MsBytes(I), MsBytes(P), MsBytes(SMsPicture { 'I', 4, 0x16 }), MsBytes(P) }, 4, 3, { 0 }, 3 },
        { "a P picture first (the decoder makes up a grey one before it)", { MsBytes(P), MsBytes(I) }, 2, 2, { 1 }, 2 },
    };
    for (const auto& c : cases) {
        for (const int version : { 2, 3, 4 }) {
            CLowDelayCount<CMsmpeg4Headers> count(CMsmpeg4Headers(version, 64, 48, nullptr, 0));
            std::vector<SKeyPicture> keys;
            ExpectCountOf(count, keys, AddPackets(count, c.packets, keys), c);
        }
    }
    // 1920 x 1080 has 8160 macroblocks: a packet of fewer than 128 bytes has
    // fewer bits than an eighth of them.
    const SCountCase<SCodedPacket> large = { "a packet of fewer bits than an eighth of its macroblocks",
        { MsBytes(SMsPicture { 'I', 4, 0x17, 200 }), MsBytes(SMsPicture { 'P', 4, 0x17, 120 }),
            MsBytes(SMsPicture { 'P', 4, 0x17, 126 }) },
        3, 2, { 0 }, 2 };
    CLowDelayCount<CMsmpeg4Headers> count(CMsmpeg4Headers(3, 1920, 1080, nullptr, 0));
    std::vector<SKeyPicture> keys;
    ExpectCountOf(count, keys, AddPackets(count, large.packets, keys), large);
}

// Version 1 starts each picture with a start code and a picture number, and
// gives an I picture's slice height itself: 0 or past the picture's
// macroblock rows is refused.
TEST(LowDelayCountTest, MsMpeg4Version1ReadsItsStartCodeAndSliceHeight)
{
    const auto picture = [](char coding, uint32_t startCode, uint32_t slices) {
        CBitWriter header;
        header.Bits(32, startCode);
        header.Bits(5, 0);
        header.Bits(2, coding == 'I' ? 0 : 1);
        header.Bits(5, 4);
        if (coding == 'I')
            header.Bits(5, slices);
        return SCodedPacket { WithData(header, 8), coding == 'I' };
    };
    const SCountCase<SCodedPacket> cases[] = {
        { "start codes and slice heights of 1 to 3 rows (64 x 48)",
            { picture('I', 0x100, 1), picture('P', 0x100, 0), picture('I', 0x100, 3) }, 3, 3, { 0, 2 }, 3 },
        { "another start code", { picture('I', 0x100, 1), picture('P', 0x101, 0) }, 2, 1, { 0 }, 1 },
        { "a slice height of 0", { picture('I', 0x100, 0), picture('P', 0x100, 0) }, 2, 1, {}, 1 },
        { "a slice height past the picture", { picture('I', 0x100, 4) }, 1, 0, {}, 0 },
    };
    for (const auto& c : cases) {
        CLowDelayCount<CMsmpeg4Headers> count(CMsmpeg4Headers(1, 64, 48, nullptr, 0));
        std::vector<SKeyPicture> keys;
        ExpectCountOf(count, keys, AddPackets(count, c.packets, keys), c);
    }
}

// --- WMV 8 ---

// WMV 8's extension header (the stream's configuration): which fields the
// second header carries.
struct SWmv2Config {
    bool halfPel = false;
    bool transform = false;
    bool intraFrame = false;
    bool table = false;
};

std::vector<uint8_t> Wmv2ConfigBytes(const SWmv2Config& c)
{
    CBitWriter config;
    config.Bits(5, 25).Bits(11, 100); // rate, bit rate
    config.Bits(1, c.halfPel ? 1 : 0).Bits(1, 0).Bits(1, c.transform ? 1 : 0).Bits(1, c.intraFrame ? 1 : 0);
    config.Bits(1, 0).Bits(1, c.table ? 1 : 0).Bits(3, 1).Bits(5, 0);
    return config.Bytes();
}

// A WMV 8 picture of 64 x 48 (4 x 3 macroblocks) without the fields the
// configuration turns on: an I picture's second header, or a P picture's
// map of skipped macroblocks (`map`: 0 none, 1 one bit each, 2 by rows,
// 3 by columns, with `mapBits` after it) and second header.
struct SWmv2Picture {
    char coding = 'P';
    int quantiser = 4;
    uint32_t map = 0;
    std::vector<int> mapBits;
    int dataBytes = 8;
};

SCodedPacket Wmv2Bytes(const SWmv2Picture& p)
{
    CBitWriter header;
    header.Bits(1, p.coding == 'I' ? 0 : 1);
    if (p.coding == 'I')
        header.Bits(7, 0);
    header.Bits(5, uint32_t(p.quantiser));
    if (p.coding == 'I') {
        header.Bits(1 + 1 + 1, 0); // tables, DC table
    } else {
        header.Bits(2, p.map);
        for (const int bit : p.mapBits)
            header.Bits(1, uint32_t(bit));
        header.Bits(1 + 1 + 1 + 1, 0); // coded block pattern, tables, DC and vector tables
    }
    return SCodedPacket { WithData(header, p.dataBytes), p.coding == 'I' };
}

// WMV 8 skips a P picture whose map skips every row (or column) whole, and
// refuses a quantiser of 0, a map or second header that runs past the
// packet, and one that leaves fewer bits than its coded macroblocks.
TEST(LowDelayCountTest, Wmv2PicturesAreThoseItsTwoHeadersLetThrough)
{
    const SWmv2Picture I { 'I', 4, 0, {} };
    const SWmv2Picture P { 'P', 4, 0, {} };
    const SWmv2Picture allRows { 'P', 4, 2, { 1, 1, 1 } };
    const SWmv2Picture allColumns { 'P', 4, 3, { 1, 1, 1, 1 } };
    const SWmv2Picture twoRows { 'P', 4, 2, { 1, 0, 0, 0, 0, 0, 1 } };
    const SWmv2Picture each { 'P', 4, 1, { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 }, 0 };
    const SCountCase<SCodedPacket> cases[] = {
        { "I and P pictures", { Wmv2Bytes(I), Wmv2Bytes(P), Wmv2Bytes(I), Wmv2Bytes(P) }, 4, 4, { 0, 2 }, 4 },
        { "every row skipped: the picture is skipped", { Wmv2Bytes(I), Wmv2Bytes(allRows), Wmv2Bytes(P) }, 3, 2, { 0 },
            2 },
        { "every column skipped", { Wmv2Bytes(I), Wmv2Bytes(allColumns), Wmv2Bytes(P) }, 3, 2, { 0 }, 2 },
        { "two rows skipped", { Wmv2Bytes(I), Wmv2Bytes(twoRows) }, 2, 2, { 0 }, 2 },
        { "each macroblock skipped one by one (only whole rows or columns skip the picture)",
            { Wmv2Bytes(I), Wmv2Bytes(each) }, 2, 2, { 0 }, 2 },
        { "a quantiser of 0", { Wmv2Bytes(I), Wmv2Bytes(SWmv2Picture { 'I', 0, 0, {} }), Wmv2Bytes(P) }, 3, 2, { 0 },
            2 },
        { "an I picture of fewer bits than an eighth of its macroblocks",
            { Wmv2Bytes(I), Wmv2Bytes(SWmv2Picture { 'I', 4, 0, {}, 0 }) }, 2, 1, { 0 }, 1 },
        { "a map of one bit each past the packet", { Wmv2Bytes(I), Wmv2Bytes(SWmv2Picture { 'P', 4, 1, {}, 0 }) }, 2, 1,
            { 0 }, 1 },
    };
    const std::vector<uint8_t> config = Wmv2ConfigBytes({});
    for (const auto& c : cases) {
        CLowDelayCount<CMsmpeg4Headers> count(CMsmpeg4Headers(5, 64, 48, config.data(), config.size()));
        std::vector<SKeyPicture> keys;
        ExpectCountOf(count, keys, AddPackets(count, c.packets, keys), c);
    }
    // An I picture of no data is one only as an intra frame, a bit the
    // configuration's flag puts first in its second header.
    CBitWriter intraFrame;
    intraFrame.Bits(1, 0).Bits(7, 0).Bits(5, 4).Bits(1, 1);
    const SCodedPacket bare { intraFrame.Bytes(), true };
    const std::vector<uint8_t> flagged = Wmv2ConfigBytes({ false, false, true, false });
    std::vector<SKeyPicture> keys;
    CLowDelayCount<CMsmpeg4Headers> plain(CMsmpeg4Headers(5, 64, 48, config.data(), config.size()));
    EXPECT_EQ(AddPackets(plain, { bare }, keys), 1u);
    EXPECT_EQ(plain.Settled(), 0);
    CLowDelayCount<CMsmpeg4Headers> intra(CMsmpeg4Headers(5, 64, 48, flagged.data(), flagged.size()));
    EXPECT_EQ(AddPackets(intra, { bare }, keys), 1u);
    EXPECT_EQ(intra.Settled(), 1);
}

// --- H.263 ---

// An H.263 picture header of the first version (a standard size) or of the
// second (an extended type, updating its options or not).
struct SH263Picture {
    char coding = 'P'; // I, P, or B (the second version's)
    uint32_t format = 1; // 1 sub-QCIF ... 5 16CIF; 6 custom, 7 extended
    bool marker = true;
    bool identity = false; // refused when set
    bool arithmetic = false; // refused in the first version
    uint32_t update = 1; // the second version's; above 1 refused
    uint32_t ownFormat = 1; // of an update: 1 .. 5, or 6 custom
    bool modifiedQuantiser = false;
    int customHeight = 24; // of a custom size, in 4 rows
    int extraBytes = 0; // extra insertion information
    bool extraToTheEnd = false; // the last of it ends the packet
    int dataBytes = 16;
};

SCodedPacket H263Bytes(const SH263Picture& p)
{
    CBitWriter header;
    header.Bits(22, 0x20).Bits(8, 0);
    header.Bits(1, p.marker ? 1 : 0).Bits(1, p.identity ? 1 : 0).Bits(3, 0).Bits(3, p.format);
    if (p.format != 6 && p.format != 7) {
        header.Bits(1, p.coding == 'I' ? 0 : 1).Bits(1, 0).Bits(1, p.arithmetic ? 1 : 0).Bits(1, 0).Bits(1, 0);
        header.Bits(5, 4).Bits(1, 0);
    } else {
        header.Bits(3, p.update);
        if (p.update == 1) {
            header.Bits(3, p.ownFormat).Bits(1, 0).Bits(1, 0).Bits(1, 0).Bits(1, 0).Bits(1, 0).Bits(1, 0);
            header.Bits(1, 0).Bits(1, 0).Bits(1, 0).Bits(1, 0).Bits(1, p.modifiedQuantiser ? 1 : 0);
            header.Bits(1, 1).Bits(3, 0);
        }
        header.Bits(3, p.coding == 'I' ? 0 : p.coding == 'P' ? 1 : 3).Bits(2, 0).Bits(1, 0).Bits(4, 1);
        if (p.update == 1 && p.ownFormat == 6)
            header.Bits(4, 1).Bits(9, 64 / 4 - 1).Bits(1, 1).Bits(9, uint32_t(p.customHeight));
        if (p.coding == 'B' && p.update != 0)
            header.Bits(p.update == 1 ? 8 : 4, 0);
        header.Bits(5, 4);
    }
    for (int i = 0; i < p.extraBytes; ++i)
        header.Bits(1, 1).Bits(8, 0);
    if (p.extraToTheEnd)
        return SCodedPacket { header.Bytes(), p.coding == 'I' };
    header.Bits(1, 0);
    return SCodedPacket { WithData(header, p.dataBytes), p.coding == 'I' };
}

// H.263's headers as the decoder takes them; a B picture of the second
// version (the decoder holds its pictures back from it on) is a doubt. A key
// is an I picture after which a fresh decoder keeps what the decode from the
// start keeps: not where a header before it turned on a table for good.
TEST(LowDelayCountTest, H263PicturesAreThoseTheDecoderTakes)
{
    const SH263Picture I { 'I' };
    const SH263Picture P {};
    const auto with = [](SH263Picture picture, const std::function<void(SH263Picture&)>& change) {
        change(picture);
        return picture;
    };
    const SH263Picture plusI = with(I, [](SH263Picture& p) { p.format = 7; });
    const SH263Picture plusP = with(P, [](SH263Picture& p) { p.format = 7; });
    const SCountCase<SCodedPacket> cases[] = {
        { "I and P pictures", { H263Bytes(I), H263Bytes(P), H263Bytes(I), H263Bytes(P) }, 4, 4, { 0, 2 }, 4 },
        { "the marker missing", { H263Bytes(I), H263Bytes(with(P, [](SH263Picture& p) { p.marker = false; })) }, 2, 1,
            { 0 }, 1 },
        { "H.263's identity bit set",
            { H263Bytes(I), H263Bytes(with(P, [](SH263Picture& p) { p.identity = true; })), H263Bytes(P) }, 3, 2, { 0 },
            2 },
        { "a forbidden source format", { H263Bytes(I), H263Bytes(with(P, [](SH263Picture& p) { p.format = 0; })) }, 2,
            1, { 0 }, 1 },
        { "arithmetic coding", { H263Bytes(I), H263Bytes(with(P, [](SH263Picture& p) { p.arithmetic = true; })) }, 2, 1,
            { 0 }, 1 },
        // (49 bits of header and 7 bytes of it, each after its flag, end a
        // packet of 14 bytes.)
        { "extra insertion running to the packet's end",
            { H263Bytes(I),
                H263Bytes(with(P,
                    [](SH263Picture& p) {
                        p.extraBytes = 7;
                        p.extraToTheEnd = true;
                    })) },
            2, 1, { 0 }, 1 },
        { "fewer bits than an eighth for each 16 pixels (16CIF)",
            { H263Bytes(I), H263Bytes(with(P, [](SH263Picture& p) { p.format = 5; })) }, 2, 1, { 0 }, 1 },
        { "second-version pictures", { H263Bytes(plusI), H263Bytes(plusP), H263Bytes(plusI) }, 3, 3, { 0, 2 }, 3 },
        { "a reserved update", { H263Bytes(I), H263Bytes(with(plusP, [](SH263Picture& p) { p.update = 2; })) }, 2, 1,
            { 0 }, 1 },
        { "a custom size of no rows",
            { H263Bytes(I),
                H263Bytes(with(plusP,
                    [](SH263Picture& p) {
                        p.ownFormat = 6;
                        p.customHeight = 0;
                    })) },
            2, 1, { 0 }, 1 },
        { "a P picture keeping the size of the one before",
            { H263Bytes(I), H263Bytes(with(plusP, [](SH263Picture& p) { p.update = 0; })) }, 2, 2, { 0 }, 2 },
        { "an I picture that does not update its size, of the stream's size",
            { H263Bytes(I), H263Bytes(P), H263Bytes(with(plusI, [](SH263Picture& p) { p.update = 0; })) }, 3, 3,
            { 0, 2 }, 3 },
        { "a table turned on for good: a first-version I picture after it is no key",
            { H263Bytes(I), H263Bytes(with(plusP, [](SH263Picture& p) { p.modifiedQuantiser = true; })), H263Bytes(I),
                H263Bytes(P) },
            4, 4, { 0 }, 4 },
        { "a B picture",
            { H263Bytes(I), H263Bytes(P), H263Bytes(with(plusP, [](SH263Picture& p) { p.coding = 'B'; })) }, 2, 2,
            { 0 }, -1 },
    };
    for (const auto& c : cases) {
        CLowDelayCount<CH263Headers> count(CH263Headers(128, 96));
        std::vector<SKeyPicture> keys;
        ExpectCountOf(count, keys, AddPackets(count, c.packets, keys), c);
    }
    // Where the stream says another size, an I picture that does not update
    // its size is no key: a fresh decoder would take the stream's.
    {
        CLowDelayCount<CH263Headers> count(CH263Headers(176, 144));
        std::vector<SKeyPicture> keys;
        EXPECT_EQ(
            AddPackets(count,
                { H263Bytes(I), H263Bytes(P), H263Bytes(with(plusI, [](SH263Picture& p) { p.update = 0; })) }, keys),
            3u);
        count.Finish(keys);
        EXPECT_EQ(PicturesOf(keys), std::vector<int64_t> { 0 });
    }
    // The start code is looked for at each byte of the packet.
    SCodedPacket late = H263Bytes(P);
    late.bytes.insert(late.bytes.begin(), { 0xFF, 0x12 });
    CLowDelayCount<CH263Headers> count(CH263Headers(128, 96));
    std::vector<SKeyPicture> keys;
    EXPECT_EQ(AddPackets(count, { H263Bytes(I), late }, keys), 2u);
    EXPECT_EQ(count.Settled(), 2);
}

// --- FLV ---

// An FLV picture header: 64 x 48 in two bytes (or another size in four),
// type 0 I, 1 P, 2 and 3 disposable P.
struct SFlvPicture {
    uint32_t type = 1;
    uint32_t format = 0; // above 1 refused
    int width = 64;
    int height = 48;
    int dataBytes = 8;
};

SCodedPacket FlvBytes(const SFlvPicture& p)
{
    CBitWriter header;
    header.Bits(17, 1).Bits(5, p.format).Bits(8, 0);
    const bool small = p.width < 256 && p.height < 256;
    header.Bits(3, small ? 0 : 1);
    header.Bits(small ? 8 : 16, uint32_t(p.width)).Bits(small ? 8 : 16, uint32_t(p.height));
    header.Bits(2, p.type).Bits(1, 0).Bits(5, 4).Bits(1, 0);
    return SCodedPacket { WithData(header, p.dataBytes), p.type == 0 };
}

// FLV's headers as the decoder takes them; a disposable picture is skipped
// where the decoder holds no picture to predict it from (after the clip's
// first picture or a change of size), and an I picture after which one
// comes before another P picture is no key (a fresh decoder started there
// skips it). A size past the library's limit is left to the decoder.
TEST(LowDelayCountTest, FlvPicturesAreThoseTheDecoderTakesAndDisposablesNeedAPictureBefore)
{
    const SFlvPicture I { 0 };
    const SFlvPicture P {};
    const SFlvPicture D { 2 };
    const SCountCase<SCodedPacket> cases[] = {
        { "I and P pictures", { FlvBytes(I), FlvBytes(P), FlvBytes(I), FlvBytes(P) }, 4, 4, { 0, 2 }, 4 },
        { "another format", { FlvBytes(I), FlvBytes(SFlvPicture { 1, 2 }), FlvBytes(P) }, 3, 2, { 0 }, 2 },
        { "a disposable picture right after the first", { FlvBytes(I), FlvBytes(D), FlvBytes(P), FlvBytes(D) }, 4, 3,
            { 0 }, 3 },
        { "a disposable picture right after a later key",
            { FlvBytes(I), FlvBytes(P), FlvBytes(I), FlvBytes(D), FlvBytes(P), FlvBytes(I), FlvBytes(P),
                FlvBytes(SFlvPicture { 3 }) },
            8, 8, { 0, 5 }, 8 },
        { "a change of size at an I picture: no picture before it to predict from",
            { FlvBytes(I), FlvBytes(P), FlvBytes(SFlvPicture { 0, 0, 32, 48 }), FlvBytes(SFlvPicture { 2, 0, 32, 48 }),
                FlvBytes(SFlvPicture { 1, 0, 32, 48 }) },
            5, 4, { 0, 2 }, 4 },
        { "a change of size at a P picture (which predicts from a grey picture)",
            { FlvBytes(I), FlvBytes(P), FlvBytes(SFlvPicture { 1, 0, 32, 48 }),
                FlvBytes(SFlvPicture { 2, 0, 32, 48 }) },
            4, 4, { 0 }, 4 },
        { "a size FFmpeg refuses", { FlvBytes(I), FlvBytes(SFlvPicture { 1, 0, 65535, 65535 }), FlvBytes(P) }, 3, 2,
            { 0 }, 2 },
        { "a size past the library's limit", { FlvBytes(I), FlvBytes(SFlvPicture { 1, 0, 17238, 48 }) }, 1, 1, { 0 },
            -1 },
    };
    for (const auto& c : cases) {
        CLowDelayCount<CFlvHeaders> count(CFlvHeaders(64, 48));
        std::vector<SKeyPicture> keys;
        ExpectCountOf(count, keys, AddPackets(count, c.packets, keys), c);
    }
}

// A packet the demuxer marks dropped, one without a stamp, and an empty one
// leave a doubt, in every kind; so does every packet of a count that went
// on from a key of H.263 or FLV (what the headers before it left is not
// known).
TEST(LowDelayCountTest, PacketsWithoutStampsAndCountsFromKeysOfH263LeaveADoubt)
{
    const SCodedPacket key = MsBytes(SMsPicture { 'I' });
    CLowDelayCount<CMsmpeg4Headers> count(CMsmpeg4Headers(3, 64, 48, nullptr, 0));
    std::vector<SKeyPicture> keys;
    EXPECT_FALSE(count.Add(Packet(0, 0, true), key.bytes.data(), key.bytes.size(), true, keys));
    EXPECT_FALSE(count.Add(Packet(0, SPacketMark::kNoStamp, true), key.bytes.data(), key.bytes.size(), false, keys));
    EXPECT_FALSE(count.Add(Packet(0, 0, true), key.bytes.data(), 0, false, keys));
    EXPECT_TRUE(count.Add(Packet(0, 0, true), key.bytes.data(), key.bytes.size(), false, keys));
    count.StartAt(12);
    EXPECT_TRUE(count.Add(Packet(12, 12, true), key.bytes.data(), key.bytes.size(), false, keys));
    EXPECT_EQ(count.Settled(), 13);
    EXPECT_EQ(PicturesOf(keys), (std::vector<int64_t> { 0, 12 }));

    const SCodedPacket h263 = H263Bytes(SH263Picture { 'I' });
    CLowDelayCount<CH263Headers> fromKey(CH263Headers(128, 96));
    fromKey.StartAt(12);
    EXPECT_FALSE(fromKey.Add(Packet(12, 12, true), h263.bytes.data(), h263.bytes.size(), false, keys));
    const SCodedPacket flv = FlvBytes(SFlvPicture { 0 });
    CLowDelayCount<CFlvHeaders> flvFromKey(CFlvHeaders(64, 48));
    flvFromKey.StartAt(12);
    EXPECT_FALSE(flvFromKey.Add(Packet(12, 12, true), flv.bytes.data(), flv.bytes.size(), false, keys));
}

} // namespace
