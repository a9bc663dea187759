// An MPEG-4 part 2 clip's pictures counted from its layer, group and
// picture headers without decoding them (ClipMpeg4.h).
#include "ClipMpeg4.h"
#include "CountTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// One MPEG-4 part 2 packet of 64 x 48 as the AVI demuxer gives FFmpeg's
// encoder's: before an I picture the stream's, object's and layer's headers
// (a clock of 25 a second) and a group header, then the picture header and
// some of its data.
struct SMpeg4Packet {
    char coding = 'I'; // I, P, B or S
    int secondsAdded = 0;
    int increment = 0; // of the clock of 25
    bool layer = true; // I pictures only
    int width = 64;
    bool interlaced = false;
    bool lowDelay = false;
    int groupSeconds = -1; // I pictures only: the group header's seconds, or none
    bool divx = false; // DivX's user data before the picture
    const char* xvid = nullptr; // XviD's user data before the picture
    bool marker = true; // after the time
    bool coded = true;
    bool twice = false; // a second picture in the packet
    // A B picture of this time packed behind the picture (-1: none), and
    // whether the B picture is coded.
    int packedB = -1;
    bool packedCoded = true;
    int quantiser = 26;
    int forward = 1; // the motion vectors' range codes
    int backward = 1;
    int dataBytes = 8; // of the picture's data after its header
};

void AddUnit(std::vector<uint8_t>& bytes, uint8_t code, const std::vector<uint8_t>& body)
{
    bytes.insert(bytes.end(), { 0, 0, 1, code });
    bytes.insert(bytes.end(), body.begin(), body.end());
}

std::vector<uint8_t> LayerBytes(const SMpeg4Packet& p)
{
    std::vector<uint8_t> bytes;
    AddUnit(bytes, 0xB0, { 0xF5 });
    AddUnit(bytes, 0xB5, { 0x09 });
    AddUnit(bytes, 0x00, {});
    CBitWriter layer;
    layer.Bits(1, 0); // random access
    layer.Bits(8, 0x11); // advanced simple
    layer.Bits(1, 1);
    layer.Bits(4, 5); // version
    layer.Bits(3, 1);
    layer.Bits(4, 1); // square pixels
    layer.Bits(1, 1); // control parameters
    layer.Bits(2, 1); // 4:2:0
    layer.Bits(1, p.lowDelay ? 1 : 0);
    layer.Bits(1, 0);
    layer.Bits(2, 0); // rectangular
    layer.Bits(1, 1);
    layer.Bits(16, 25);
    layer.Bits(1, 1);
    layer.Bits(1, 0); // no fixed rate
    layer.Bits(1, 1);
    layer.Bits(13, uint32_t(p.width));
    layer.Bits(1, 1);
    layer.Bits(13, 48);
    layer.Bits(1, 1);
    layer.Bits(1, p.interlaced ? 1 : 0);
    layer.Bits(1, 1); // no overlapped motion
    layer.Bits(2, 0); // no sprites
    layer.Bits(1, 0); // 8 bits
    layer.Bits(1, 0); // no quantiser matrices
    layer.Bits(1, 0); // half samples
    layer.Bits(1, 1); // no complexity estimation
    layer.Bits(1, 1); // no resynchronisation markers
    layer.Bits(1, 0); // not partitioned
    layer.Bits(1, 0); // no new prediction
    layer.Bits(1, 0); // full resolution
    layer.Bits(1, 0); // no scalability
    layer.Bits(8, 0x7F); // stuffing
    AddUnit(bytes, 0x20, layer.Bytes());
    return bytes;
}

std::vector<uint8_t> Mpeg4Bytes(const SMpeg4Packet& p)
{
    std::vector<uint8_t> bytes;
    if (p.coding == 'I' && p.layer)
        bytes = LayerBytes(p);
    if (p.divx)
        AddUnit(bytes, 0xB2, { 'D', 'i', 'v', 'X', '5', '0', '3', 'b', '1', '3', '9', '3', 'p' });
    if (p.xvid != nullptr)
        AddUnit(bytes, 0xB2, std::vector<uint8_t>(p.xvid, p.xvid + std::char_traits<char>::length(p.xvid)));
    if (p.coding == 'I' && p.groupSeconds >= 0) {
        CBitWriter group;
        group.Bits(5 + 6, 0);
        group.Bits(1, 1);
        group.Bits(6, uint32_t(p.groupSeconds));
        group.Bits(2, 0);
        AddUnit(bytes, 0xB3, group.Bytes());
    }
    const int pictures = p.twice || p.packedB >= 0 ? 2 : 1;
    for (int picture = 0; picture < pictures; ++picture) {
        const bool packed = picture == 1 && p.packedB >= 0;
        const char coding = packed ? 'B' : p.coding;
        const bool coded = packed ? p.packedCoded : p.coded;
        CBitWriter header;
        header.Bits(2, coding == 'I' ? 0 : coding == 'P' ? 1 : coding == 'B' ? 2 : 3);
        for (int i = 0; i < (packed ? 0 : p.secondsAdded); ++i)
            header.Bits(1, 1);
        header.Bits(1, 0);
        header.Bits(1, 1);
        header.Bits(5, uint32_t(packed ? p.packedB : p.increment));
        header.Bits(1, p.marker ? 1 : 0);
        header.Bits(1, coded ? 1 : 0);
        if (!coded) {
            // A picture not coded ends here.
            AddUnit(bytes, 0xB6, header.Bytes());
            continue;
        }
        if (coding == 'P')
            header.Bits(1, 0); // rounding
        header.Bits(3, 0); // intra DC threshold
        if (p.interlaced)
            header.Bits(2, 0);
        header.Bits(5, uint32_t(packed ? 26 : p.quantiser));
        if (coding != 'I')
            header.Bits(3, uint32_t(packed ? 1 : p.forward));
        if (coding == 'B')
            header.Bits(3, uint32_t(packed ? 1 : p.backward));
        for (int i = 0; i < p.dataBytes; ++i)
            header.Bits(8, 0x5A);
        AddUnit(bytes, 0xB6, header.Bytes());
    }
    return bytes;
}

SMpeg4Packet Picture(char coding, int increment, int secondsAdded = 0)
{
    SMpeg4Packet packet;
    packet.coding = coding;
    packet.increment = increment;
    packet.secondsAdded = secondsAdded;
    return packet;
}

template <class Change> SMpeg4Packet With(SMpeg4Packet packet, Change change)
{
    change(packet);
    return packet;
}

// Adds the packets until the count doubts; the number added.
size_t AddAll(
    CMpeg4Count& count, const std::vector<SMpeg4Packet>& packets, std::vector<SKeyPicture>& keys, int64_t first = 0)
{
    size_t counted = 0;
    for (; counted < packets.size(); ++counted) {
        const std::vector<uint8_t> bytes = Mpeg4Bytes(packets[counted]);
        const int64_t number = first + int64_t(counted);
        if (!count.Add(Packet(number, number, packets[counted].coding == 'I'), bytes.data(), bytes.size(), false, keys))
            break;
    }
    return counted;
}

// An MPEG-4 part 2 clip is counted from its headers while they leave no
// doubt, as FFmpeg's decoder gives its pictures: a B picture is shown at
// once, an I or P picture when the next I or P comes (or at the end); a
// fresh decoder drops the B pictures after its first I; a B picture whose
// time is not between those of the pictures around it is dropped, its time
// counted from the whole seconds of the picture before the later one, a
// group header setting them; so is a picture not coded, and a picture whose
// header the decoder refuses (a quantiser or a motion vector range of 0) or
// an I or P picture of fewer bits than half its macroblocks is none. An I
// picture is a key, its number known once it is shown. Anything the decoder
// would guess at or that may give other pictures ends the count.
TEST(Mpeg4CountTest, CountsByTheAnchorRuleAndTheTimesUpToTheFirstDoubt)
{
    const SMpeg4Packet I = With(Picture('I', 0), [](SMpeg4Packet& p) { p.groupSeconds = 0; });
    const auto refused
        = [](char coding, int increment, auto change) { return With(Picture(coding, increment), change); };
    const SCountCase<SMpeg4Packet> cases[] = {
        { "I and P pictures held, B pictures shown at once",
            { I, Picture('P', 3), Picture('B', 1), Picture('B', 2), Picture('P', 6), Picture('B', 4), Picture('B', 5) },
            7, 6, { 0 }, 7 },
        { "a fresh decoder drops the B pictures after its first I",
            { Picture('I', 3), Picture('B', 1), Picture('B', 2), Picture('P', 6) }, 4, 1, { 0 }, 2 },
        { "a later I picture's leading B pictures are given",
            { I, Picture('P', 3), Picture('B', 1), Picture('B', 2), Picture('I', 6), Picture('B', 4), Picture('B', 5),
                Picture('P', 9) },
            8, 7, { 0, 6 }, 8 },
        { "a B picture at the later picture's time (the decoder drops it)",
            { I, Picture('P', 3), Picture('B', 1), Picture('B', 3) }, 4, 2, { 0 }, 3 },
        { "a B picture at the earlier picture's time", { I, Picture('P', 3), Picture('B', 0) }, 3, 1, { 0 }, 2 },
        { "whole seconds: a B picture's counted from the earlier picture's",
            { Picture('I', 24), Picture('P', 2, 1), Picture('B', 0, 1), Picture('B', 1, 1) }, 4, 3, { 0 }, 4 },
        { "whole seconds: a B picture read from the later picture's",
            { Picture('I', 24), Picture('P', 2, 1), Picture('B', 1) }, 3, 1, { 0 }, 2 },
        { "a group header sets the seconds",
            { I, Picture('P', 3), With(Picture('I', 6), [](SMpeg4Packet& p) { p.groupSeconds = 1; }), Picture('B', 2) },
            4, 3, { 0 }, 4 },
        { "a picture not coded", { I, With(Picture('P', 3), [](SMpeg4Packet& p) { p.coded = false; }) }, 2, 0, {}, 1 },
        { "a P picture's motion vector range 0 (the decoder refuses it)",
            { I, Picture('P', 3), refused('P', 6, [](SMpeg4Packet& p) { p.forward = 0; }), Picture('B', 4),
                Picture('P', 9) },
            5, 3, { 0 }, 4 },
        { "a B picture's backward range 0",
            { I, Picture('P', 3), Picture('B', 1), refused('B', 2, [](SMpeg4Packet& p) { p.backward = 0; }) }, 4, 2,
            { 0 }, 3 },
        { "a later I picture's quantiser 0",
            { I, Picture('P', 3), refused('I', 6, [](SMpeg4Packet& p) { p.quantiser = 0; }), Picture('P', 9) }, 4, 2,
            { 0 }, 3 },
        { "a P picture of fewer bits than half its macroblocks",
            { I, Picture('P', 3), refused('P', 6, [](SMpeg4Packet& p) { p.dataBytes = 0; }), Picture('P', 9) }, 4, 2,
            { 0 }, 3 },
        { "the first I picture refused", { With(I, [](SMpeg4Packet& p) { p.quantiser = 0; }) }, 0, 0, {}, -1 },
        { "a sprite picture", { I, Picture('S', 3) }, 1, 0, {}, -1 },
        { "two pictures in a packet (packed B pictures)",
            { I, With(Picture('P', 3), [](SMpeg4Packet& p) { p.twice = true; }) }, 1, 0, {}, -1 },
        { "no marker after the time (the decoder guesses its length)",
            { I, With(Picture('P', 3), [](SMpeg4Packet& p) { p.marker = false; }) }, 1, 0, {}, -1 },
        { "no layer header before the first picture",
            { With(I, [](SMpeg4Packet& p) { p.layer = false; }), Picture('P', 3) }, 0, 0, {}, -1 },
        { "a P picture first", { Picture('P', 3), I }, 0, 0, {}, -1 },
        { "another picture size", { I, Picture('P', 3), With(Picture('I', 6), [](SMpeg4Packet& p) { p.width = 32; }) },
            2, 1, { 0 }, -1 },
        { "B pictures in a layer of low delay",
            { With(I, [](SMpeg4Packet& p) { p.lowDelay = true; }), Picture('P', 3), Picture('B', 1) }, 2, 1, { 0 },
            -1 },
    };
    for (const auto& c : cases) {
        CMpeg4Count count(64, 48, nullptr, 0, 0);
        std::vector<SKeyPicture> keys;
        ExpectCountOf(count, keys, AddAll(count, c.packets, keys), c);
    }
}

// In a layer of interlaced pictures the decoder also drops a B picture
// whose field times, counted in steps of the distance of the first B
// picture after the layer header, are not between those around it; and a
// key is one only where a run from it, leaving out the lone B pictures
// right after it, counts its field times in the same steps. Where the first
// B picture lies two pictures after an I or P picture, a B picture one
// picture before the next is dropped, and a run from the second key, whose
// first B picture lies one picture after its P picture, would count in
// steps of one.
TEST(Mpeg4CountTest, InterlacedPicturesCountTheirFieldTimesInTheFirstBPicturesSteps)
{
    const auto field = [](char coding, int increment, int groupSeconds = -1) {
        return With(Picture(coding, increment), [groupSeconds](SMpeg4Packet& p) {
            p.interlaced = true;
            p.groupSeconds = groupSeconds;
        });
    };
    const SCountCase<SMpeg4Packet> cases[] = {
        { "a key whose run's first B picture takes the same step",
            { field('I', 0, 0), field('P', 3), field('B', 1), field('B', 2), field('I', 6, 0), field('B', 4),
                field('B', 5), field('P', 9), field('B', 7), field('B', 8) },
            10, 9, { 0, 6 }, 10 },
        { "a key whose run's first B picture takes another step",
            { field('I', 0, 0), field('P', 4), field('B', 2), field('B', 3), field('I', 8, 0), field('B', 6),
                field('B', 7), field('P', 12), field('B', 9) },
            9, 6, { 0 }, 7 },
        { "a B picture between its anchors in picture times but not in the first one's steps",
            { field('I', 0, 0), field('P', 4), field('B', 2), field('P', 8), field('B', 7) }, 5, 3, { 0 }, 4 },
    };
    for (const auto& c : cases) {
        CMpeg4Count count(64, 48, nullptr, 0, 0);
        std::vector<SKeyPicture> keys;
        ExpectCountOf(count, keys, AddAll(count, c.packets, keys), c);
    }
}

// A sample an MP4's index lists twice is read twice, from the same place
// and with the same bytes, and the decoder gives a picture for each read:
// a duplicated I picture is two pictures and two keys, each numbered by its
// own read. A B picture whose time lies before an I or P picture read twice
// is dropped (the two anchors' times are the same).
TEST(Mpeg4CountTest, ASampleReadTwiceIsTwoPictures)
{
    const auto field = [](char coding, int increment, int groupSeconds = -1) {
        return With(Picture(coding, increment), [groupSeconds](SMpeg4Packet& p) {
            p.interlaced = true;
            p.groupSeconds = groupSeconds;
        });
    };
    struct SRead {
        SMpeg4Packet packet;
        int64_t number; // of the sample read: the same for one read twice
    };
    const struct {
        const char* name;
        std::vector<SRead> reads;
        int64_t total;
        std::vector<int64_t> keys;
    } cases[] = {
        { "an I picture read twice",
            { { field('I', 0, 0), 0 }, { field('P', 3), 1 }, { field('B', 1), 2 }, { field('B', 2), 3 },
                { field('I', 6, 0), 4 }, { field('I', 6, 0), 4 }, { field('P', 9), 5 }, { field('B', 7), 6 },
                { field('B', 8), 7 } },
            9, { 0, 4, 5 } },
        { "a P picture read twice, the B picture after it dropped",
            { { field('I', 0, 0), 0 }, { field('P', 3), 1 }, { field('B', 1), 2 }, { field('P', 6), 3 },
                { field('P', 6), 3 }, { field('B', 4), 4 }, { field('P', 9), 5 }, { field('B', 7), 6 } },
            7, { 0 } },
    };
    for (const auto& c : cases) {
        CMpeg4Count count(64, 48, nullptr, 0, 0);
        std::vector<SKeyPicture> keys;
        for (size_t i = 0; i < c.reads.size(); ++i) {
            const std::vector<uint8_t> bytes = Mpeg4Bytes(c.reads[i].packet);
            // The index's own stamp for each read; place and bytes the same.
            const SPacketMark mark = Packet(c.reads[i].number, int64_t(i), c.reads[i].packet.coding == 'I');
            ASSERT_TRUE(count.Add(mark, bytes.data(), bytes.size(), false, keys)) << c.name << ", read " << i;
        }
        count.Finish(keys);
        EXPECT_EQ(count.Settled(), c.total) << c.name;
        EXPECT_EQ(PicturesOf(keys), c.keys) << c.name;
    }
}

// Packed B pictures (DivX's user data says so): a packet holds a B picture
// behind its I or P picture, which the decoder keeps for the next packet
// only where the data before it decodes without an error: such a packet
// leaves a doubt, whether the B picture is coded or not. A packed stream
// without them is counted as any other. An I picture is a key only where a
// fresh decoder started at its packet packs too.
TEST(Mpeg4CountTest, PackedBPicturesLeaveADoubt)
{
    const auto divx = [](SMpeg4Packet packet) { return With(packet, [](SMpeg4Packet& p) { p.divx = true; }); };
    const SMpeg4Packet I = divx(With(Picture('I', 0), [](SMpeg4Packet& p) { p.groupSeconds = 0; }));
    const auto packed = [](char coding, int increment, int b) {
        return With(Picture(coding, increment), [b](SMpeg4Packet& p) { p.packedB = b; });
    };
    const SCountCase<SMpeg4Packet> cases[] = {
        { "a packed stream without B pictures", { I, Picture('P', 3), Picture('P', 6) }, 3, 2, { 0 }, 3 },
        { "a P picture with a B picture packed behind it", { I, packed('P', 3, 1), Picture('B', 2) }, 1, 0, {}, -1 },
        { "the packed B picture not coded",
            { I, With(packed('P', 3, 1), [](SMpeg4Packet& p) { p.packedCoded = false; }) }, 1, 0, {}, -1 },
        { "an I picture with a B picture packed behind it", { I, Picture('P', 3), packed('I', 6, 4) }, 2, 1, { 0 },
            -1 },
        { "an I picture without the user data is no key (a fresh decoder would not pack)",
            { I, Picture('P', 3), Picture('I', 6), Picture('P', 9) }, 4, 3, { 0 }, 4 },
        { "an I picture with it is one", { I, Picture('P', 3), divx(Picture('I', 6)), Picture('P', 9) }, 4, 3, { 0, 2 },
            4 },
    };
    for (const auto& c : cases) {
        CMpeg4Count count(64, 48, nullptr, 0, 0);
        std::vector<SKeyPicture> keys;
        ExpectCountOf(count, keys, AddAll(count, c.packets, keys), c);
    }
}

// The decoder reads the pictures of an XviD build it knows from the user
// data otherwise: an I picture is a key only where a fresh decoder started
// at its packet (with the configuration) knows the build the decode from
// the start knows there. A build learnt or changed after the first picture
// (the user data before it damaged) leaves a doubt: the decoder starts
// afresh there, and drops the B picture after it for want of references.
TEST(Mpeg4CountTest, AnXvidBuildLearntLateLeavesADoubt)
{
    const auto xvid = [](SMpeg4Packet packet, const char* text) {
        return With(packet, [text](SMpeg4Packet& p) { p.xvid = text; });
    };
    const SMpeg4Packet I = xvid(Picture('I', 0), "XviD0069");
    const SMpeg4Packet P = Picture('P', 3);
    const SMpeg4Packet lateI = Picture('I', 6);
    const SMpeg4Packet lastP = Picture('P', 9);
    const SCountCase<SMpeg4Packet> cases[] = {
        { "the build before every key", { I, P, xvid(lateI, "XviD0069"), lastP }, 4, 3, { 0, 2 }, 4 },
        { "a key without it (damaged) is none", { I, P, xvid(lateI, "X~iD0069"), lastP }, 4, 3, { 0 }, 4 },
        { "the first user data damaged: the build learnt at the next key",
            { Picture('I', 0), P, xvid(lateI, "XviD0069"), lastP }, 2, 1, { 0 }, -1 },
        { "the build changed", { I, P, xvid(lateI, "XviD0070"), lastP }, 2, 1, { 0 }, -1 },
        { "learnt after a P picture", { Picture('I', 0), xvid(P, "XviD0069") }, 1, 0, {}, -1 },
    };
    for (const auto& c : cases) {
        CMpeg4Count count(64, 48, nullptr, 0, 0);
        std::vector<SKeyPicture> keys;
        ExpectCountOf(count, keys, AddAll(count, c.packets, keys), c);
    }
    // The build in the configuration: a fresh decoder knows it at every key.
    std::vector<uint8_t> config = LayerBytes(I);
    AddUnit(config, 0xB2, { 'X', 'v', 'i', 'D', '0', '0', '6', '9' });
    const SMpeg4Packet bare = With(Picture('I', 0), [](SMpeg4Packet& p) { p.layer = false; });
    CMpeg4Count configured(64, 48, config.data(), config.size(), 0);
    std::vector<SKeyPicture> keys;
    EXPECT_EQ(AddAll(configured, { bare, P, With(lateI, [](SMpeg4Packet& p) { p.layer = false; }), lastP }, keys), 4u);
    EXPECT_EQ(PicturesOf(keys), (std::vector<int64_t> { 0, 2 }));
}

// Counted on from a key decoding found (picture 24): the B pictures after it
// were counted before it. The layer header may come in the stream's
// configuration only; a tag whose time fields the decoder reads otherwise
// is not counted, nor a packet the demuxer marks dropped or damaged, or one
// without a stamp. A count may start again at an I picture whose layer
// header a fresh decoder knows.
TEST(Mpeg4CountTest, StartsAtAKeyAndReadsTheLayerFromTheConfiguration)
{
    const SMpeg4Packet I;
    const std::vector<SMpeg4Packet> group = { I, Picture('B', 23, 0), Picture('B', 24), Picture('P', 2, 1) };
    CMpeg4Count fromKey(64, 48, nullptr, 0, 0);
    fromKey.StartAt(24);
    std::vector<SKeyPicture> found;
    EXPECT_EQ(AddAll(fromKey, group, found, 24), group.size());
    EXPECT_EQ(fromKey.Settled(), 25);
    EXPECT_EQ(PicturesOf(found), std::vector<int64_t> { 24 });
    CMpeg4Count fromKeyLost(64, 48, nullptr, 0, 0);
    fromKeyLost.StartAt(24);
    EXPECT_EQ(AddAll(fromKeyLost, { Picture('P', 2) }, found, 24), 0u);

    const std::vector<uint8_t> config = LayerBytes(I);
    const SMpeg4Packet bare = With(I, [](SMpeg4Packet& p) { p.layer = false; });
    CMpeg4Count configured(64, 48, config.data(), config.size(), 0);
    std::vector<SKeyPicture> keys;
    EXPECT_EQ(AddAll(configured, { bare, Picture('P', 3), Picture('I', 6), Picture('P', 9) }, keys), 4u);
    EXPECT_EQ(PicturesOf(keys), (std::vector<int64_t> { 0, 2 }));
    // Without the configuration, an I picture without the layer header is no
    // key: a fresh decoder would not know the layer.
    CMpeg4Count unconfigured(64, 48, nullptr, 0, 0);
    keys.clear();
    EXPECT_EQ(
        AddAll(unconfigured,
            { I, Picture('P', 3), With(Picture('I', 6), [](SMpeg4Packet& p) { p.layer = false; }), Picture('P', 9) },
            keys),
        4u);
    EXPECT_EQ(PicturesOf(keys), std::vector<int64_t> { 0 });
    CMpeg4Count otherLayer(64, 48, config.data(), config.size(), 0);
    EXPECT_EQ(AddAll(otherLayer, { With(I, [](SMpeg4Packet& p) { p.width = 32; }) }, keys), 0u);
    const uint32_t ump4 = uint32_t('U') | uint32_t('M') << 8 | uint32_t('P') << 16 | uint32_t('4') << 24;
    CMpeg4Count tagged(64, 48, nullptr, 0, ump4);
    EXPECT_EQ(AddAll(tagged, { I }, keys), 0u);

    const std::vector<uint8_t> key = Mpeg4Bytes(I);
    const std::vector<uint8_t> bareKey = Mpeg4Bytes(bare);
    const std::vector<uint8_t> inter = Mpeg4Bytes(Picture('P', 3));
    EXPECT_TRUE(StartsWithMpeg4Key(key.data(), key.size(), nullptr, 0));
    EXPECT_FALSE(StartsWithMpeg4Key(bareKey.data(), bareKey.size(), nullptr, 0));
    EXPECT_TRUE(StartsWithMpeg4Key(bareKey.data(), bareKey.size(), config.data(), config.size()));
    EXPECT_FALSE(StartsWithMpeg4Key(inter.data(), inter.size(), config.data(), config.size()));
    // A count from a key of interlaced pictures with B pictures would not
    // know the step of their field times.
    const std::vector<uint8_t> fields = Mpeg4Bytes(With(I, [](SMpeg4Packet& p) { p.interlaced = true; }));
    const std::vector<uint8_t> fieldsAtOnce
        = Mpeg4Bytes(With(I, [](SMpeg4Packet& p) { p.interlaced = p.lowDelay = true; }));
    EXPECT_FALSE(StartsWithMpeg4Key(fields.data(), fields.size(), nullptr, 0));
    EXPECT_TRUE(StartsWithMpeg4Key(fieldsAtOnce.data(), fieldsAtOnce.size(), nullptr, 0));
    EXPECT_FALSE(StartsWithMpeg4Key(nullptr, 0, nullptr, 0));

    CMpeg4Count count(64, 48, nullptr, 0, 0);
    EXPECT_FALSE(count.Add(Packet(0, 0, true), key.data(), key.size(), true, keys));
    EXPECT_FALSE(count.Add(Packet(0, SPacketMark::kNoStamp, true), key.data(), key.size(), false, keys));
    EXPECT_TRUE(count.Add(Packet(0, 0, true), key.data(), key.size(), false, keys));
}

} // namespace
