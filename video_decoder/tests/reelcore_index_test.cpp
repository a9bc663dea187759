// Where a clip's pictures are decoded from: the keys a seek starts at, their
// bound in number, and pictures counted from packets without decoding (one
// a packet, an H.264 clip's while its packets leave no doubt, an MJPEG
// clip's where a packet's headers leave none, and an MPEG-2 clip's from its
// picture and group headers).
#include "ClipCount.h"
#include "ClipH264Gaps.h"
#include "ClipIndex.h"
#include "ClipJpeg.h"
#include "ClipMpeg2.h"
#include "CountTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

SKeyPicture Key(int64_t number, int64_t picture, int64_t recovery = 0)
{
    return SKeyPicture { Packet(number, picture, true), picture, true, recovery };
}

// A seek starts at the last key whose first right picture is at or before
// its target and whose own picture is before the key it falls back from.
TEST(ClipIndexTest, ASeekStartsAtTheLastKeyAtOrBeforeItsTarget)
{
    CClipIndex index;
    for (const int64_t picture : { 0, 12, 24 })
        index.AddKey(Key(picture, picture));
    // A refresh's start whose recovery point is 5 pictures on.
    index.AddKey(Key(36, 36, 5));
    struct SCase {
        int64_t target;
        int64_t below;
        bool found;
        int64_t picture;
    };
    for (const SCase& c :
        { SCase { 0, INT64_MAX, true, 0 }, SCase { 11, INT64_MAX, true, 0 }, SCase { 12, INT64_MAX, true, 12 },
            SCase { 35, INT64_MAX, true, 24 }, SCase { 40, INT64_MAX, true, 24 }, SCase { 41, INT64_MAX, true, 36 },
            SCase { 50, 36, true, 24 }, SCase { 30, 24, true, 12 }, SCase { 5, 0, false, 0 } }) {
        SKeyPicture key;
        ASSERT_EQ(index.KeyFor(c.target, c.below, key), c.found) << c.target << " below " << c.below;
        if (c.found) {
            EXPECT_EQ(key.picture, c.picture) << c.target << " below " << c.below;
        }
    }
}

// A packet read again after a seek is the one marked before: where the
// demuxer places both, by place, size and bytes (its stamps may differ);
// where it places one only (a program stream's parser gives the first whole
// picture after a seek no place and stamps of its own), by size, bytes and
// key flag; where it places neither, by size, bytes and stamps.
TEST(ClipIndexTest, APacketReadAgainIsKnownByItsPlaceOrItsBytes)
{
    SPacketMark marked;
    marked.pos = 1000;
    marked.pts = 90;
    marked.dts = 80;
    marked.size = 500;
    marked.hash = 77;
    marked.key = true;
    auto changed = [&marked](auto change) {
        SPacketMark mark = marked;
        change(mark);
        return mark;
    };
    const struct {
        const char* name;
        SPacketMark read;
        bool same;
    } cases[] = {
        { "the same", marked, true },
        { "restamped", changed([](SPacketMark& m) {
             m.pts = 100;
             m.dts = SPacketMark::kNoStamp;
         }),
            true },
        { "elsewhere", changed([](SPacketMark& m) { m.pos = 2000; }), false },
        { "another size there", changed([](SPacketMark& m) { m.size = 590; }), false },
        { "unplaced, restamped", changed([](SPacketMark& m) {
             m.pos = -1;
             m.pts = SPacketMark::kNoStamp;
             m.dts = 90;
         }),
            true },
        { "unplaced, other bytes", changed([](SPacketMark& m) {
             m.pos = -1;
             m.hash = 78;
         }),
            false },
        { "unplaced, no key", changed([](SPacketMark& m) {
             m.pos = -1;
             m.key = false;
         }),
            false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SamePacket(c.read, marked), c.same) << c.name;
        EXPECT_EQ(SamePacket(marked, c.read), c.same) << c.name;
    }
    SPacketMark unplaced = marked;
    unplaced.pos = -1;
    EXPECT_TRUE(SamePacket(unplaced, unplaced));
    EXPECT_FALSE(SamePacket(unplaced, changed([](SPacketMark& m) {
        m.pos = -1;
        m.pts = 100;
    })));
}

// A sample an MP4's index lists twice is read twice, from the same place:
// a key read again so cannot be told from the one before it, and a seek to
// it reads the first. It is left out; the first stays, and so does a key
// whose packet is the same as one offered earlier but not right before it.
TEST(ClipIndexTest, AKeyReadTwiceFromOnePlaceIsIndexedOnce)
{
    CClipIndex index;
    index.AddKey(Key(0, 0));
    index.AddKey(Key(4, 199));
    SKeyPicture again = Key(4, 200);
    again.mark.pts = 200; // the index's next stamp
    index.AddKey(again);
    index.AddKey(Key(9, 300));
    EXPECT_EQ(index.Count(), 3u);
    SKeyPicture key;
    ASSERT_TRUE(index.KeyFor(250, INT64_MAX, key));
    EXPECT_EQ(key.picture, 199);
    ASSERT_TRUE(index.KeyFor(200, INT64_MAX, key));
    EXPECT_EQ(key.picture, 199);
    index.AddKey(Key(4, 400));
    EXPECT_EQ(index.Count(), 4u);
}

// A raw stream's parser places only the first packet that starts in each
// block the demuxer reads: a key it places nowhere, in a file whose keys it
// places, is left out, as a seek reads the packets again from a place and
// an earlier packet of the same size and end bytes (a still picture's)
// would pass for it. A file it places nothing in keeps its keys (known by
// their stamps too).
TEST(ClipIndexTest, AnUnplacedKeyAmongPlacedOnesIsLeftOut)
{
    const auto unplaced = [](SKeyPicture key) {
        key.mark.pos = -1;
        return key;
    };
    CClipIndex placed;
    placed.AddKey(Key(0, 0));
    placed.AddKey(Key(1, 1));
    placed.AddKey(unplaced(Key(2, 2)));
    placed.AddKey(Key(3, 3));
    EXPECT_EQ(placed.Count(), 3u);
    SKeyPicture key;
    ASSERT_TRUE(placed.KeyFor(2, INT64_MAX, key));
    EXPECT_EQ(key.picture, 1);

    CClipIndex nowhere;
    for (const int64_t picture : { 0, 1, 2 })
        nowhere.AddKey(unplaced(Key(picture, picture)));
    EXPECT_EQ(nowhere.Count(), 3u);
}

// A clip of more keys than the index holds keeps keys all through it, as
// far apart as the ones left, and a seek anywhere finds one close before.
TEST(ClipIndexTest, KeysPastTheBoundAreThinnedNotCut)
{
    CClipIndex index;
    const int64_t keys = int64_t(CClipIndex::kMaxKeys) * 5;
    for (int64_t i = 0; i < keys; ++i)
        index.AddKey(Key(i, i * 2));
    EXPECT_LE(index.Count(), CClipIndex::kMaxKeys);
    const int64_t last = (keys - 1) * 2;
    SKeyPicture key;
    ASSERT_TRUE(index.KeyFor(last, INT64_MAX, key));
    EXPECT_GE(key.picture, last - 2 * 16);
    ASSERT_TRUE(index.KeyFor(last / 2, INT64_MAX, key));
    EXPECT_GE(key.picture, last / 2 - 2 * 16);
}

// Counted from packets: one picture a packet; a key's own picture comes
// after the leading pictures stored after it but shown before it (an open
// group); packets the decoder drops (before an edit list's start) and empty
// ones are no pictures.
TEST(ClipIndexTest, CountedPacketsPlaceKeysAfterTheirLeadingPictures)
{
    CClipIndex index;
    CPictureCounter counter(index, 0);
    // I2 B0 B1 | P5 B3 B4 | I8 B6 B7 | P11 B9 B10, shown in stamp order.
    const std::vector<std::pair<int64_t, bool>> packets { { 2, true }, { 0, false }, { 1, false }, { 5, false },
        { 3, false }, { 4, false }, { 8, true }, { 6, false }, { 7, false }, { 11, false }, { 9, false },
        { 10, false } };
    int64_t number = 0;
    for (const auto& [pts, key] : packets)
        counter.Add(Packet(number++, pts, key), false);
    SPacketMark empty = Packet(number++, 12, false);
    empty.size = 0;
    counter.Add(empty, false);
    counter.Add(Packet(number++, 13, false), true);
    counter.Finish();
    EXPECT_EQ(counter.Count(), 12);
    SKeyPicture key;
    ASSERT_TRUE(index.KeyFor(11, INT64_MAX, key));
    EXPECT_EQ(key.picture, 8);
    EXPECT_FALSE(key.exact);
    ASSERT_TRUE(index.KeyFor(7, INT64_MAX, key));
    EXPECT_EQ(key.picture, 2);
}

// A NAL unit with its 4-byte length before it, as a packet holds it.
std::vector<uint8_t> Prefixed(const std::vector<uint8_t>& unit)
{
    std::vector<uint8_t> bytes(4 + unit.size());
    bytes[2] = uint8_t(unit.size() >> 8);
    bytes[3] = uint8_t(unit.size());
    std::copy(unit.begin(), unit.end(), bytes.begin() + 4);
    return bytes;
}

// A baseline sequence set of 64 x 48 (4-bit frame numbers, 6-bit order
// counts) and picture set 0; with `fields`, a main profile set of a stream
// with fields (no adaptive frame and field blocks), direct prediction by
// 8x8 blocks as `direct8x8` says.
std::vector<uint8_t> SequenceSet(bool fields = false, uint32_t direct8x8 = 0)
{
    CBitWriter bits;
    bits.Bits(8, fields ? 77 : 66).Bits(16, 0).Number(0).Number(0).Number(0).Number(2).Number(2).Bits(1, 0);
    bits.Number(3).Number(2);
    if (fields)
        bits.Bits(1, 0).Bits(1, 0);
    else
        bits.Bits(1, 1);
    return bits.Bits(1, direct8x8).Bits(2, 0).Unit(0x67);
}

std::vector<uint8_t> PictureSet()
{
    CBitWriter bits;
    bits.Number(0).Number(0).Bits(2, 0).Number(0).Number(0).Number(0).Bits(3, 0);
    return bits.Signed(0).Signed(0).Signed(0).Bits(3, 0).Unit(0x68);
}

// What a packet of the tests' H.264 stream holds: an IDR, P or B picture,
// an I picture (with a recovery point at once, after some frames, or none),
// or a picture the count must doubt.
enum class EUnit {
    Idr,
    P,
    B,
    RecoveredI,
    PlainI,
    RefreshingP,
    InexactRefreshingP,
    Noise,
    OtherSet,
    BadHeader,
    TwoPictures,
    OrderMoved,
    TooManyReferences,
    ListChangesPastTheList,
    LongTermPastBounds,
    IllegalMarking,
    BadNonReference,
    LongTermIdr,
    LongTermP,
};

// Frames a refreshing picture's recovery point lies after it.
constexpr uint32_t kRefreshFrames = 2;

// A slice's header fields that the tests vary.
struct SSliceFields {
    uint8_t header = 0x41; // a P reference slice
    uint32_t type = 0;
    uint32_t set = 0;
    uint32_t frameNum = 0;
    uint32_t pocLsb = 0;
    int qp = 0;
    uint32_t references = 0; // overridden when above 0
    uint32_t listChanges = 0;
    uint32_t longTermIndex = 0; // a long-term marking (operation 6) when above 0
    uint32_t markingOperation = 0; // a marking of this one operation when above 0
    bool idrLongTerm = false; // an IDR picture's long-term reference flag
};

// A slice as an encoder writes it: frame number (4 bits) and order count
// (6 bits), the slice's QP `qp` from the set's.
std::vector<uint8_t> Slice(const SSliceFields& f)
{
    CBitWriter bits;
    bits.Number(0).Number(f.type).Number(f.set).Bits(4, f.frameNum % 16);
    const bool idr = (f.header & 0x1f) == 5;
    if (idr)
        bits.Number(0);
    bits.Bits(6, f.pocLsb % 64);
    if (f.type == 1)
        bits.Bits(1, 1); // direct prediction
    if (f.type != 2) {
        bits.Bits(1, f.references > 0 ? 1 : 0);
        if (f.references > 0) {
            bits.Number(f.references - 1);
            if (f.type == 1)
                bits.Number(0);
        }
        bits.Bits(1, f.listChanges > 0 ? 1 : 0);
        for (uint32_t i = 0; i < f.listChanges; ++i)
            bits.Number(0).Number(0);
        if (f.listChanges > 0)
            bits.Number(3);
        if (f.type == 1)
            bits.Bits(1, 0);
    }
    if ((f.header & 0x60) != 0) {
        if (idr) {
            bits.Bits(2, f.idrLongTerm ? 1 : 0);
        } else if (f.longTermIndex > 0) {
            bits.Bits(1, 1).Number(6).Number(f.longTermIndex).Number(0);
        } else if (f.markingOperation > 0) {
            bits.Bits(1, 1).Number(f.markingOperation).Number(0);
        } else {
            bits.Bits(1, 0);
        }
    }
    return Prefixed(bits.Signed(f.qp).Unit(f.header));
}

// Supplemental information with a recovery point `frames` frames on.
std::vector<uint8_t> RecoveryPoint(uint32_t frames, bool exact)
{
    CBitWriter payload;
    payload.Number(frames).Bits(1, exact ? 1 : 0).Bits(1, 0).Bits(2, 0);
    std::vector<uint8_t> bytes = payload.Unit(0);
    // The unit's header, the message's type (6) and size, the payload
    // (ended by a one bit, as a message not ending on a byte boundary is)
    // and the unit's stop bit.
    std::vector<uint8_t> unit { 0x06, 0x06, uint8_t(bytes.size() - 1) };
    unit.insert(unit.end(), bytes.begin() + 1, bytes.end());
    unit.push_back(0x80);
    return Prefixed(unit);
}

// The packet of a unit whose picture has frame number `frameNum` and order
// count `count` (places twice over).
std::vector<uint8_t> UnitBytes(EUnit unit, uint32_t frameNum, uint32_t count)
{
    SSliceFields f;
    f.frameNum = frameNum;
    f.pocLsb = count;
    auto withRecovery = [&f](uint32_t frames, bool exact) {
        std::vector<uint8_t> bytes = RecoveryPoint(frames, exact);
        const std::vector<uint8_t> slice = Slice(f);
        bytes.insert(bytes.end(), slice.begin(), slice.end());
        return bytes;
    };
    switch (unit) {
    case EUnit::Idr:
        f.header = 0x65;
        f.type = 2;
        break;
    case EUnit::P:
        break;
    case EUnit::B:
        f.header = 0x01;
        f.type = 1;
        break;
    case EUnit::RecoveredI:
        f.type = 2;
        return withRecovery(0, true);
    case EUnit::PlainI:
        f.type = 2;
        break;
    case EUnit::RefreshingP:
        return withRecovery(kRefreshFrames, true);
    case EUnit::InexactRefreshingP:
        return withRecovery(kRefreshFrames, false);
    case EUnit::Noise:
        return { 0x9C, 0x3A, 0x71, 0x05, 0xE2, 0x44 };
    case EUnit::OtherSet:
        f.set = 1;
        break;
    case EUnit::BadHeader:
        f.qp = 40; // a QP of 66
        break;
    case EUnit::TwoPictures: {
        std::vector<uint8_t> bytes = Slice(f);
        const std::vector<uint8_t> second = Slice(f);
        bytes.insert(bytes.end(), second.begin(), second.end());
        return bytes;
    }
    case EUnit::OrderMoved:
        f.pocLsb = count - 5; // shown before pictures stored after it but shown before it
        break;
    case EUnit::TooManyReferences:
        f.references = 17;
        break;
    case EUnit::ListChangesPastTheList:
        f.references = 2;
        f.listChanges = 3;
        break;
    case EUnit::LongTermPastBounds:
        f.longTermIndex = 16;
        break;
    case EUnit::IllegalMarking:
        f.markingOperation = 13; // there are operations 0 to 6
        break;
    case EUnit::BadNonReference:
        f.header = 0x01;
        f.type = 1;
        f.qp = 40;
        break;
    case EUnit::LongTermIdr:
        f.header = 0x65;
        f.type = 2;
        f.idrLongTerm = true;
        break;
    case EUnit::LongTermP:
        f.longTermIndex = 1;
        break;
    }
    return Slice(f);
}

bool IsIdr(EUnit unit)
{
    return unit == EUnit::Idr || unit == EUnit::LongTermIdr;
}

bool IsReference(EUnit unit)
{
    return unit != EUnit::B && unit != EUnit::BadNonReference;
}

struct SCountedPacket {
    EUnit unit;
    int64_t pts; // in milliseconds
};

// A packet's NAL units after start codes instead of length prefixes, as an
// MPEG transport stream carries them.
std::vector<uint8_t> WithStartCodes(const std::vector<uint8_t>& prefixed)
{
    std::vector<uint8_t> bytes;
    for (size_t at = 0; at + 4 <= prefixed.size();) {
        const size_t length = (size_t(prefixed[at + 2]) << 8) | prefixed[at + 3];
        bytes.insert(bytes.end(), { 0, 0, 0, 1 });
        bytes.insert(
            bytes.end(), prefixed.begin() + std::ptrdiff_t(at + 4), prefixed.begin() + std::ptrdiff_t(at + 4 + length));
        at += 4 + length;
    }
    return bytes;
}

// Counts packets with the stamps, frame numbers and order counts an
// encoder gives them (decode stamps two pictures behind): false at the
// first packet that leaves a doubt, whose number goes to `refused`. The
// keys handed on are appended to `keys`, as the numbers of their first
// right pictures, and the count is finished at the end. With
// `startCodes`, the packets carry their units after start codes and the
// first one the parameter sets.
// lost: a packet lost on the way (its picture keeps its frame number, and
// the count is not given it).
bool CountPackets(CPacketCount& count, const std::vector<SCountedPacket>& packets, int& refused,
    std::vector<int64_t>& keys, int64_t firstPts = 0, bool startCodes = false, size_t lost = SIZE_MAX)
{
    uint32_t frameNum = 0;
    int64_t groupStart = 0;
    refused = -1;
    for (size_t i = 0; i < packets.size(); ++i) {
        const SCountedPacket& packet = packets[i];
        const int64_t place = (packet.pts - firstPts) / 40;
        if (IsIdr(packet.unit)) {
            frameNum = 0;
            groupStart = place;
        }
        std::vector<uint8_t> bytes
            = UnitBytes(packet.unit, frameNum, uint32_t(std::max<int64_t>(2 * (place - groupStart), 0)));
        if (startCodes) {
            if (i == 0) {
                std::vector<uint8_t> sets = Prefixed(SequenceSet());
                const std::vector<uint8_t> pictureSet = Prefixed(PictureSet());
                sets.insert(sets.end(), pictureSet.begin(), pictureSet.end());
                bytes.insert(bytes.begin(), sets.begin(), sets.end());
            }
            bytes = WithStartCodes(bytes);
        }
        if (IsReference(packet.unit))
            ++frameNum;
        if (i == lost)
            continue;
        SPacketMark mark = Packet(int64_t(i), packet.pts, IsIdr(packet.unit));
        mark.dts = firstPts + int64_t(i) * 40 - 80;
        std::vector<SKeyPicture> found;
        if (!count.Add(mark, bytes.data(), bytes.size(), false, found)) {
            refused = int(i);
            return false;
        }
        for (const SKeyPicture& key : found)
            keys.push_back(key.FirstRight());
    }
    std::vector<SKeyPicture> found;
    count.Finish(found);
    for (const SKeyPicture& key : found)
        keys.push_back(key.FirstRight());
    return true;
}

// The stream's avcC: 4-byte lengths, one sequence set, picture set 0.
std::vector<uint8_t> Config()
{
    std::vector<uint8_t> config { 1, 66, 0, 30, 0xFF, 0xE1 };
    for (const std::vector<uint8_t>& set : { SequenceSet(), PictureSet() }) {
        if (set[0] == 0x68)
            config.push_back(1);
        config.push_back(uint8_t(set.size() >> 8));
        config.push_back(uint8_t(set.size()));
        config.insert(config.end(), set.begin(), set.end());
    }
    return config;
}
const std::vector<uint8_t> kConfig = Config();

// Groups of six pictures, stored I P B B P B and shown at places 0 to 5
// after the group's start, the first I an IDR picture.
std::vector<SCountedPacket> Groups(const std::vector<EUnit>& firstUnits)
{
    std::vector<SCountedPacket> packets;
    int64_t first = 0;
    for (const EUnit unit : firstUnits) {
        for (const auto& [kind, place] : std::vector<std::pair<EUnit, int64_t>> {
                 { unit, 0 }, { EUnit::P, 3 }, { EUnit::B, 1 }, { EUnit::B, 2 }, { EUnit::P, 5 }, { EUnit::B, 4 } })
            packets.push_back({ kind, (first + place) * 40 });
        first += 6;
    }
    return packets;
}

// Two closed groups, shown at places 0 to 11.
std::vector<SCountedPacket> CleanGroups()
{
    return Groups({ EUnit::Idr, EUnit::Idr });
}

// A clean clip is counted whole, its IDR keys at their places; the first
// packet that leaves a doubt whether the decoder gives its picture there
// ends the count, and what was counted before it stays. A key is handed on
// once a picture shown after it has been counted: a key's own damaged
// order count shows only then.
TEST(PacketCountTest, CountsPacketsUntilTheFirstThatLeavesADoubt)
{
    struct SCase {
        std::string name;
        std::vector<SCountedPacket> packets;
        int heldBack;
        int refused; // the packet that ends the count, -1 for none
        int64_t settled;
        std::vector<int64_t> keys;
    };
    auto changed = [](size_t at, SCountedPacket packet) {
        std::vector<SCountedPacket> packets = CleanGroups();
        packets[at] = packet;
        return packets;
    };
    // A B-frame before the second key shown after it, the key in its place:
    // every place filled once.
    auto crossing = [] {
        std::vector<SCountedPacket> packets = CleanGroups();
        packets[5].pts = 6 * 40;
        packets[6].pts = 4 * 40;
        return packets;
    };
    auto without = [](size_t at) {
        std::vector<SCountedPacket> packets = CleanGroups();
        packets.erase(packets.begin() + std::ptrdiff_t(at));
        return packets;
    };
    const std::vector<SCase> cases {
        { "clean", CleanGroups(), 1, -1, 12, { 0, 6 } },
        { "a time twice", changed(3, { EUnit::B, 40 }), 1, 3, 2, { 0 } },
        { "a time missing", without(4), 1, 5, 5, { 0 } },
        { "a time twice after a key", changed(7, { EUnit::P, 5 * 40 }), 1, 7, 7, { 0 } },
        { "crossing a key", crossing(), 1, 6, 4, { 0 } },
        { "noise", changed(8, { EUnit::Noise, 7 * 40 }), 1, 8, 7, { 0 } },
        { "another parameter set", changed(1, { EUnit::OtherSet, 3 * 40 }), 1, 1, 1, {} },
        { "a header out of bounds", changed(1, { EUnit::BadHeader, 3 * 40 }), 1, 1, 1, {} },
        { "two pictures", changed(4, { EUnit::TwoPictures, 5 * 40 }), 1, 4, 4, { 0 } },
        { "a field's time", changed(1, { EUnit::P, 3 * 40 + 20 }), 1, 1, 1, {} },
        { "deeper than held back", CleanGroups(), 0, 2, 1, {} },
        { "no IDR first", changed(0, { EUnit::P, 0 }), 1, 0, 0, {} },
        // Headers that read whole but that the decoder drops or shows
        // elsewhere.
        { "an order count out of the times' order", changed(7, { EUnit::OrderMoved, 9 * 40 }), 1, 8, 7, { 0 } },
        { "more references than a frame holds", changed(1, { EUnit::TooManyReferences, 3 * 40 }), 1, 1, 1, {} },
        { "list changes past the list", changed(4, { EUnit::ListChangesPastTheList, 5 * 40 }), 1, 4, 4, { 0 } },
        { "a long-term number past its bounds", changed(7, { EUnit::LongTermPastBounds, 9 * 40 }), 1, 7, 7, { 0 } },
    };
    for (const SCase& c : cases) {
        CPacketCount count;
        ASSERT_TRUE(CPacketCount::For(kConfig.data(), kConfig.size(), 25.0 / 1000, c.heldBack, count));
        int refused = -1;
        std::vector<int64_t> keys;
        CountPackets(count, c.packets, refused, keys);
        EXPECT_EQ(refused, c.refused) << c.name;
        EXPECT_EQ(count.Settled(), c.settled) << c.name;
        EXPECT_EQ(keys, c.keys) << c.name;
        if (c.refused < 0) {
            EXPECT_TRUE(count.Whole()) << c.name;
        }
    }
}

// Pictures with a recovery point are keys too (an open group's I picture,
// the start of each refresh of a clip refreshed bit by bit), their first
// right picture a refresh's span past the recovery point (at once for an
// intra picture's); an I picture without one, a
// recovery point that is not exact, and a picture before which the file
// holds one shown after it are not.
TEST(PacketCountTest, RecoveryPointsAreKeysFromTheirFirstRightPicture)
{
    struct SCase {
        std::string name;
        std::vector<SCountedPacket> packets;
        std::vector<int64_t> keys; // first right pictures
    };
    // The open group's I picture stored before two leading B pictures of
    // the group before (shown before it): I8 B6 B7.
    auto open = [] {
        std::vector<SCountedPacket> packets = Groups({ EUnit::Idr });
        for (const auto& [unit, place] :
            std::vector<std::pair<EUnit, int64_t>> { { EUnit::P, 7 }, { EUnit::RecoveredI, 10 }, { EUnit::B, 6 },
                { EUnit::B, 8 }, { EUnit::B, 9 }, { EUnit::P, 11 }, { EUnit::P, 12 } })
            packets.push_back({ unit, place * 40 });
        return packets;
    };
    // The recovery point's picture stored before a B picture shown after
    // it: not a key.
    auto crossed = [] {
        std::vector<SCountedPacket> packets = Groups({ EUnit::Idr });
        for (const auto& [unit, place] : std::vector<std::pair<EUnit, int64_t>> {
                 { EUnit::P, 8 }, { EUnit::RecoveredI, 6 }, { EUnit::B, 7 }, { EUnit::P, 9 }, { EUnit::P, 10 } })
            packets.push_back({ unit, place * 40 });
        return packets;
    };
    const std::vector<SCase> cases {
        { "an open group", open(), { 0, 10 } },
        // The recovery point: the reference picture two frame numbers on,
        // the P picture shown at 11, five past the refresh's start at 6;
        // right from another such span on (an encoder's refresh, decoded
        // from its start, may differ that long past the point it names).
        { "refreshed bit by bit", Groups({ EUnit::Idr, EUnit::RefreshingP, EUnit::P }), { 0, 6 + 2 * 5 + 1 } },
        { "an I picture without a recovery point", Groups({ EUnit::Idr, EUnit::PlainI, EUnit::P }), { 0 } },
        { "a recovery point not exact", Groups({ EUnit::Idr, EUnit::InexactRefreshingP, EUnit::P }), { 0 } },
        { "a recovery point crossed", crossed(), { 0 } },
        // A decoder started at a recovery point after a long-term reference
        // lacks it, and the short-term references it keeps differ (37189:
        // a damaged IDR slice header said long-term): until an IDR picture
        // or a marking that drops every reference.
        { "after an IDR picture marked long-term", Groups({ EUnit::LongTermIdr, EUnit::RecoveredI }), { 0 } },
        { "after a picture marked long-term", Groups({ EUnit::Idr, EUnit::LongTermP, EUnit::RecoveredI }), { 0 } },
        { "a long-term reference let go at an IDR picture",
            Groups({ EUnit::LongTermIdr, EUnit::Idr, EUnit::RecoveredI }), { 0, 6, 12 } },
    };
    for (const SCase& c : cases) {
        CPacketCount count;
        ASSERT_TRUE(CPacketCount::For(kConfig.data(), kConfig.size(), 25.0 / 1000, 2, count));
        int refused = -1;
        std::vector<int64_t> keys;
        EXPECT_TRUE(CountPackets(count, c.packets, refused, keys)) << c.name << ": refused " << refused;
        EXPECT_EQ(keys, c.keys) << c.name;
    }
}

// A reference picture lost (its frame number missed) leaves a doubt, and
// past it the keys since the last IDR picture are no places to start from:
// the pictures after the gap refer, through reference lists that reach that
// much further back, to pictures before such a key. So does a reference
// picture whose slice header does not read (a marking the decoder refuses,
// a damaged header): the decoder drops the picture or keeps references
// other than the encoder's, the lists after it differing with what was
// decoded before the key. Any other doubt leaves every key one.
TEST(PacketCountTest, AReferencePictureLostLeavesNoKeySinceTheLastIdrPicture)
{
    struct SCase {
        std::string name;
        std::vector<SCountedPacket> packets;
        size_t lost;
        int refused;
        std::vector<int64_t> keys;
        int64_t soundThrough;
    };
    // Stored I P B B P B from the key at 6: the P shown at 11 is packet 10.
    auto changed = [](std::vector<SCountedPacket> packets, size_t at, EUnit unit) {
        packets[at].unit = unit;
        return packets;
    };
    const std::vector<EUnit> open { EUnit::Idr, EUnit::RecoveredI, EUnit::P };
    const std::vector<SCase> cases {
        { "after an open group's key", Groups({ EUnit::Idr, EUnit::RecoveredI, EUnit::P }), 10, 11, { 0, 6 }, 0 },
        { "before an open group's key is settled", Groups({ EUnit::Idr, EUnit::RecoveredI }), 7, 8, { 0 }, 0 },
        { "after an IDR key", Groups({ EUnit::Idr, EUnit::Idr, EUnit::P }), 10, 11, { 0, 6 }, 6 },
        // Its place stays empty: the count is not whole.
        { "a picture no other refers to", Groups({ EUnit::Idr, EUnit::RecoveredI, EUnit::P }), 8, -1, { 0, 6 },
            INT64_MAX },
        { "a marking the decoder refuses", changed(Groups(open), 10, EUnit::IllegalMarking), SIZE_MAX, 10, { 0, 6 },
            0 },
        { "a reference picture's header out of bounds", changed(Groups(open), 10, EUnit::BadHeader), SIZE_MAX, 10,
            { 0, 6 }, 0 },
        { "a marking refused after an IDR key",
            changed(Groups({ EUnit::Idr, EUnit::Idr, EUnit::P }), 10, EUnit::IllegalMarking), SIZE_MAX, 10, { 0, 6 },
            6 },
        { "a header out of bounds no other picture refers to", changed(Groups(open), 11, EUnit::BadNonReference),
            SIZE_MAX, 11, { 0, 6 }, INT64_MAX },
    };
    for (const SCase& c : cases) {
        CPacketCount count;
        ASSERT_TRUE(CPacketCount::For(kConfig.data(), kConfig.size(), 25.0 / 1000, 2, count));
        int refused = -1;
        std::vector<int64_t> keys;
        EXPECT_EQ(CountPackets(count, c.packets, refused, keys, 0, false, c.lost), c.refused < 0) << c.name;
        EXPECT_EQ(refused, c.refused) << c.name;
        EXPECT_EQ(keys, c.keys) << c.name;
        EXPECT_EQ(count.KeysSoundThrough(), c.soundThrough) << c.name;
    }
}

// Decoded after a doubt ended the count, a stream still tells where a
// reference picture is missing: a frame number that does not follow the
// last reference picture's, or a reference picture's marking the decoder
// refuses. A picture no other refers to shares the number after the last
// reference picture's, an IDR picture starts the numbers again, and the
// first picture read (a decode starts there) follows whatever it holds. The
// parameter sets may come in the configuration or before the first packet.
// So is whether the decoder holds a long-term reference.
TEST(H264GapsTest, AReferencePictureMissingIsTold)
{
    struct SUnit {
        EUnit unit;
        uint32_t frameNum;
    };
    const struct {
        const char* name;
        std::vector<SUnit> units;
        int missing; // the first packet told, or -1
    } cases[] = {
        { "in order", { { EUnit::Idr, 0 }, { EUnit::P, 1 }, { EUnit::B, 2 }, { EUnit::P, 2 }, { EUnit::B, 3 } }, -1 },
        { "a reference picture dropped", { { EUnit::Idr, 0 }, { EUnit::P, 1 }, { EUnit::B, 3 }, { EUnit::P, 3 } }, 2 },
        { "a picture no other refers to dropped", { { EUnit::Idr, 0 }, { EUnit::P, 1 }, { EUnit::P, 2 } }, -1 },
        { "numbers begun again at an IDR picture",
            { { EUnit::Idr, 0 }, { EUnit::P, 1 }, { EUnit::Idr, 0 }, { EUnit::P, 1 } }, -1 },
        { "a decode begun at a recovery point", { { EUnit::RecoveredI, 7 }, { EUnit::B, 8 }, { EUnit::P, 8 } }, -1 },
        { "a marking refused", { { EUnit::Idr, 0 }, { EUnit::P, 1 }, { EUnit::IllegalMarking, 2 } }, 2 },
        { "a header out of bounds no other picture refers to",
            { { EUnit::Idr, 0 }, { EUnit::BadNonReference, 1 }, { EUnit::P, 1 } }, -1 },
    };
    for (const auto& c : cases) {
        for (const bool startCodes : { false, true }) {
            CH264Gaps gaps;
            if (startCodes) {
                ASSERT_TRUE(gaps.Begin(nullptr, 0));
                std::vector<uint8_t> sets = Prefixed(SequenceSet());
                const std::vector<uint8_t> pictureSet = Prefixed(PictureSet());
                sets.insert(sets.end(), pictureSet.begin(), pictureSet.end());
                sets = WithStartCodes(sets);
                gaps.GiveSets(sets.data(), sets.size());
            } else {
                ASSERT_TRUE(gaps.Begin(kConfig.data(), kConfig.size()));
            }
            int missing = -1;
            for (size_t i = 0; i < c.units.size(); ++i) {
                std::vector<uint8_t> bytes = UnitBytes(c.units[i].unit, c.units[i].frameNum, 0);
                if (startCodes)
                    bytes = WithStartCodes(bytes);
                if (gaps.Missing(bytes.data(), bytes.size()) && missing < 0)
                    missing = int(i);
            }
            EXPECT_EQ(missing, c.missing) << c.name << (startCodes ? ", after start codes" : "");
        }
    }
    // A long-term reference is held from its marking to the next IDR
    // picture: a recovery point then is no place to start from.
    const struct {
        const char* name;
        std::vector<EUnit> units;
        bool held;
    } holds[] = {
        { "none marked", { EUnit::Idr, EUnit::P }, false },
        { "a P picture marked", { EUnit::Idr, EUnit::LongTermP, EUnit::P }, true },
        { "an IDR picture marked", { EUnit::LongTermIdr, EUnit::P }, true },
        { "up to the next IDR picture", { EUnit::LongTermIdr, EUnit::P, EUnit::Idr }, false },
    };
    for (const auto& c : holds) {
        CH264Gaps gaps;
        ASSERT_TRUE(gaps.Begin(kConfig.data(), kConfig.size()));
        uint32_t frameNum = 0;
        for (const EUnit unit : c.units) {
            if (IsIdr(unit))
                frameNum = 0;
            const std::vector<uint8_t> bytes = UnitBytes(unit, frameNum++, 0);
            EXPECT_FALSE(gaps.Missing(bytes.data(), bytes.size())) << c.name;
        }
        EXPECT_EQ(gaps.LongTermHeld(), c.held) << c.name;
    }
}

// The index leaves out the keys past a picture, and takes later ones again.
TEST(ClipIndexTest, KeysPastAPictureAreDropped)
{
    CClipIndex index;
    for (const int64_t picture : { 0, 30, 60 })
        index.AddKey(SKeyPicture { Packet(picture, picture * 40, true), picture, true });
    index.DropAfter(0);
    SKeyPicture key;
    ASSERT_TRUE(index.KeyFor(45, INT64_MAX, key));
    EXPECT_EQ(key.picture, 0);
    index.AddKey(SKeyPicture { Packet(90, 90 * 40, true), 90, true });
    ASSERT_TRUE(index.KeyFor(95, INT64_MAX, key));
    EXPECT_EQ(key.picture, 90);
    EXPECT_EQ(index.Count(), 2u);
}

// Packets whose NAL units follow start codes (a transport stream's), the
// parameter sets among them, are counted alike; a packet that does not
// begin with a start code is doubted.
TEST(PacketCountTest, PacketsWithStartCodesAreCountedAlike)
{
    for (const bool noise : { false, true }) {
        CPacketCount count;
        ASSERT_TRUE(CPacketCount::For(nullptr, 0, 25.0 / 1000, 1, count));
        std::vector<SCountedPacket> packets = CleanGroups();
        if (noise)
            packets[8] = { EUnit::Noise, 7 * 40 };
        int refused = -1;
        std::vector<int64_t> keys;
        EXPECT_EQ(CountPackets(count, packets, refused, keys, 0, true), !noise);
        EXPECT_EQ(refused, noise ? 8 : -1);
        EXPECT_EQ(count.Settled(), noise ? 7 : 12);
        const std::vector<int64_t> expected = noise ? std::vector<int64_t> { 0 } : std::vector<int64_t> { 0, 6 };
        EXPECT_EQ(keys, expected);
    }
}

// A count started again at an IDR key whose picture decoding found (past a
// doubtful stretch) places the pictures after it from there.
TEST(PacketCountTest, ACountFromAKeyPlacesPicturesFromItsPicture)
{
    for (const bool idrFirst : { true, false }) {
        CPacketCount count;
        ASSERT_TRUE(CPacketCount::For(kConfig.data(), kConfig.size(), 25.0 / 1000, 1, count));
        count.StartAt(30);
        std::vector<SCountedPacket> packets = CleanGroups();
        if (!idrFirst)
            packets.erase(packets.begin());
        // Times of a clip that goes on: the key's at 1.2 s.
        for (SCountedPacket& packet : packets)
            packet.pts += 1200;
        int refused = -1;
        std::vector<int64_t> keys;
        EXPECT_EQ(CountPackets(count, packets, refused, keys, 1200), idrFirst);
        EXPECT_EQ(count.Settled(), idrFirst ? 42 : 30);
        const std::vector<int64_t> expected = idrFirst ? std::vector<int64_t> { 30, 36 } : std::vector<int64_t> {};
        EXPECT_EQ(keys, expected);
    }
}

// Packets the demuxer marks dropped (before an edit list's start) or that
// lack a shown time are doubted.
// A stream with fields (frame_mbs_only off) whose sequence set turns direct
// prediction by 8x8 blocks off: FFmpeg's decoder refuses its B slices (a
// broken encoder's), so the count doubts them; with it on they read.
TEST(PacketCountTest, BSlicesOfAStreamWithFieldsWithoutDirect8x8AreDoubted)
{
    auto slice = [](uint32_t type) {
        CBitWriter bits;
        bits.Number(0).Number(type).Number(0).Bits(4, 1).Bits(1, 0).Bits(6, 2);
        if (type == 1)
            bits.Bits(1, 1);
        bits.Bits(1, 0).Bits(1, 0);
        if (type == 1)
            bits.Bits(1, 0);
        return bits.Signed(0).Unit(0x01);
    };
    for (const uint32_t direct8x8 : { 0u, 1u }) {
        CH264Sets sets;
        const std::vector<uint8_t> sequence = SequenceSet(true, direct8x8);
        const std::vector<uint8_t> picture = PictureSet();
        ASSERT_TRUE(sets.ReadSequenceSet(sequence.data(), sequence.size()));
        ASSERT_TRUE(sets.ReadPictureSet(picture.data(), picture.size()));
        SSliceHeader header;
        const std::vector<uint8_t> p = slice(0);
        const std::vector<uint8_t> b = slice(1);
        EXPECT_TRUE(sets.ReadSlice(p.data(), p.size(), header)) << direct8x8;
        EXPECT_EQ(sets.ReadSlice(b.data(), b.size(), header), direct8x8 == 1) << direct8x8;
    }
}

TEST(PacketCountTest, DroppedOrUnstampedPacketsAreDoubted)
{
    const std::vector<uint8_t> bytes = UnitBytes(EUnit::Idr, 0, 0);
    for (const bool dropped : { true, false }) {
        CPacketCount count;
        ASSERT_TRUE(CPacketCount::For(kConfig.data(), kConfig.size(), 25.0 / 1000, 1, count));
        SPacketMark mark = Packet(0, dropped ? 0 : SPacketMark::kNoStamp, true);
        std::vector<SKeyPicture> keys;
        EXPECT_FALSE(count.Add(mark, bytes.data(), bytes.size(), dropped, keys)) << dropped;
    }
}

// A JPEG without the segment at `at`.
std::vector<uint8_t> WithoutSegment(const std::vector<uint8_t>& jpeg, size_t at)
{
    std::vector<uint8_t> bytes = jpeg;
    const size_t length = 2 + ((size_t(jpeg[at + 2]) << 8) | jpeg[at + 3]);
    bytes.erase(bytes.begin() + ptrdiff_t(at), bytes.begin() + ptrdiff_t(at + length));
    return bytes;
}

// An MJPEG packet surely gives a picture where the count reads it to its end
// as FFmpeg's decoder does: its segments up to the scan, each of a kind and
// with values the decoder takes, and the scan's end; every other packet is
// decoded.
TEST(JpegCountTest, APictureIsSureWhereItsSegmentsAndScanAreReadAsTheDecoderReadsThem)
{
    const std::vector<uint8_t> jpeg = clipgen::FlatJpegs(64, 48, 1).front();
    ASSERT_GT(jpeg.size(), 200u);
    const size_t frame = clipgen::JpegSegmentAt(jpeg, 0xC0);
    const size_t quantisation = clipgen::JpegSegmentAt(jpeg, 0xDB);
    const size_t huffman = clipgen::JpegSegmentAt(jpeg, 0xC4);
    const size_t scan = clipgen::JpegSegmentAt(jpeg, 0xDA);
    ASSERT_TRUE(frame != 0 && quantisation != 0 && huffman != 0 && scan != 0);
    const size_t middle = scan + (jpeg.size() - scan) / 2;
    auto changed = [&jpeg](size_t at, std::initializer_list<uint8_t> values) {
        std::vector<uint8_t> bytes = jpeg;
        std::copy(values.begin(), values.end(), bytes.begin() + ptrdiff_t(at));
        return bytes;
    };
    auto added = [&jpeg](size_t at, std::initializer_list<uint8_t> values) {
        std::vector<uint8_t> bytes = jpeg;
        bytes.insert(bytes.begin() + ptrdiff_t(at), values.begin(), values.end());
        return bytes;
    };
    std::vector<uint8_t> scrambled = jpeg;
    clipgen::Scramble(scrambled);
    const struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int height;
        bool sure;
    } cases[] = {
        { "whole", jpeg, 48, true },
        { "of another size", jpeg, 24, false },
        { "scrambled", scrambled, 48, false },
        { "start of image lost", changed(1, { 0x00 }), 48, false },
        { "cut in its frame header", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + ptrdiff_t(frame + 4)), 48,
            false },
        { "frame header longer than it is", changed(frame + 3, { uint8_t(jpeg[frame + 3] + 1) }), 48, false },
        { "frame header of 12 bits", changed(frame + 4, { 12 }), 48, false },
        { "frame header of arithmetic coding", changed(frame + 1, { 0xC9 }), 48, false },
        { "quantisation table of precision 2",
            changed(quantisation + 4, { uint8_t(0x20 | (jpeg[quantisation + 4] & 15)) }), 48, false },
        { "Huffman table of class 3", changed(huffman + 4, { uint8_t(0x30 | (jpeg[huffman + 4] & 15)) }), 48, false },
        { "a restart interval of 6 bytes", added(scan, { 0xFF, 0xDD, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00 }), 48, false },
        { "a restart interval of 4 bytes", added(scan, { 0xFF, 0xDD, 0x00, 0x04, 0x00, 0x00 }), 48, true },
        { "an application segment the decoder acts on",
            added(scan, { 0xFF, 0xEE, 0x00, 0x08, 'A', 'd', 'o', 'b', 'e', 0 }), 48, false },
        { "a comment", added(scan, { 0xFF, 0xFE, 0x00, 0x06, 'a', 'b', 'c', 'd' }), 48, true },
        { "a frame marker inside the scan", changed(middle, { 0xFF, 0xC0, 0x00, 0x11, 0x00 }), 48, false },
        { "a marker inside the scan that cuts it short", changed(middle, { 0xFF, 0x01 }), 48, false },
        { "a restart marker inside the scan", changed(middle, { 0xFF, 0xD3 }), 48, true },
        { "cut short (the decoder ends the picture at the packet's end)",
            std::vector<uint8_t>(jpeg.begin(), jpeg.end() - 40), 48, true },
        { "bytes after its end", added(jpeg.size(), { 0, 0, 0 }), 48, true },
        { "a marker byte after its end", added(jpeg.size(), { 0, 0xFF, 0xC4 }), 48, false },
    };
    for (const Case& c : cases) {
        const SJpegPicture read = ReadJpegPicture(c.bytes.data(), c.bytes.size(), 64, c.height, {});
        EXPECT_EQ(read.sure, c.sure) << c.name;
    }
    EXPECT_FALSE(ReadJpegPicture(nullptr, 0, 64, 48, {}).sure);
}

// A sure picture stands on its own (a key) where a fresh decoder is left
// with the tables the decode from the start has: it defines again every
// table the packets before defined.
TEST(JpegCountTest, APictureStandsAloneWhereItDefinesEveryTableDefinedBefore)
{
    const std::vector<uint8_t> jpeg = clipgen::FlatJpegs(64, 48, 1).front();
    const SJpegPicture whole = ReadJpegPicture(jpeg.data(), jpeg.size(), 64, 48, {});
    ASSERT_TRUE(whole.sure);
    EXPECT_TRUE(whole.standsAlone);
    EXPECT_NE(whole.defines.quantisation, 0);
    const std::vector<uint8_t> bare = WithoutSegment(jpeg, clipgen::JpegSegmentAt(jpeg, 0xC4));
    const SJpegPicture first = ReadJpegPicture(bare.data(), bare.size(), 64, 48, {});
    const SJpegPicture after = ReadJpegPicture(bare.data(), bare.size(), 64, 48, whole.defines);
    EXPECT_TRUE(first.sure && first.standsAlone) << "no table before it";
    EXPECT_TRUE(after.sure) << "after a picture with Huffman tables";
    EXPECT_FALSE(after.standsAlone) << "after a picture with Huffman tables";
    EXPECT_TRUE(ReadJpegPicture(jpeg.data(), jpeg.size(), 64, 48, whole.defines).standsAlone);
    // A doubt names the tables the decoder may take from it.
    std::vector<uint8_t> noise = jpeg;
    noise[clipgen::JpegSegmentAt(jpeg, 0xC0) + 4] = 12;
    const SJpegPicture doubt = ReadJpegPicture(noise.data(), noise.size(), 64, 48, {});
    EXPECT_FALSE(doubt.sure);
    EXPECT_TRUE(whole.defines.Covers(doubt.defines));
    EXPECT_TRUE(doubt.defines.Covers(whole.defines));
}

// One MPEG-2 packet of 64 x 48, as the PS and TS demuxers give it: a
// sequence header and group header before an I picture, the picture header,
// its coding extension and a slice.
struct SMpeg2Packet {
    char coding = 'I'; // I, P or B; a digit: that coding type
    bool sequence = true; // I pictures only, as the others
    int width = 64;
    int rate = 3; // the sequence header's frame rate code
    bool group = true; // I pictures only
    bool closed = false;
    bool brokenLink = false;
    int structure = 3; // a frame picture
    bool extension = true;
    bool slices = true;
    bool slicesFirst = false; // before the coding extension
    bool twice = false; // a second picture in the packet
    bool ended = false; // a sequence end after it
    bool junk = false; // bytes before its first start code
    int sliceRows = 3; // a slice on each row of blocks from the first (the picture has 3)
};

std::vector<uint8_t> Mpeg2Bytes(const SMpeg2Packet& p)
{
    std::vector<uint8_t> bytes;
    auto unit = [&bytes](uint8_t code, std::initializer_list<uint8_t> body) {
        bytes.insert(bytes.end(), { 0, 0, 1, code });
        bytes.insert(bytes.end(), body);
    };
    if (p.junk)
        bytes.push_back(0x42);
    const bool intra = p.coding == 'I';
    if (intra && p.sequence) {
        unit(0xB3,
            { uint8_t(p.width >> 4), uint8_t((p.width & 15) << 4), 48, uint8_t(0x10 | p.rate), 0xFF, 0xFF, 0xE0,
                0x18 });
        unit(0xB5, { 0x14, 0x8A, 0x00, 0x01, 0x00, 0x00 });
    }
    if (intra && p.group)
        unit(0xB8, { 0x00, 0x08, 0x00, uint8_t((p.closed ? 0x40 : 0) | (p.brokenLink ? 0x20 : 0)) });
    const uint8_t type = p.coding == 'I' ? 1
        : p.coding == 'P'                ? 2
        : p.coding == 'B'                ? 3
                                         : uint8_t((p.coding - '0') & 7);
    for (int picture = 0; picture < (p.twice ? 2 : 1); ++picture) {
        unit(0x00, { 0x00, uint8_t(type << 3), 0xFF, 0xF8 });
        auto slices = [&] {
            // A slice's start code is its row of blocks, from 1.
            for (int row = 0; row < p.sliceRows; ++row)
                unit(uint8_t(0x01 + row), { 0x12, 0x34, 0x56 });
        };
        if (p.slices && p.slicesFirst)
            slices();
        if (p.extension)
            unit(0xB5, { 0x8F, 0xFF, uint8_t(0xF0 | p.structure), 0x80, 0x80 });
        if (p.slices && !p.slicesFirst)
            slices();
    }
    if (p.ended)
        unit(0xB7, {});
    return bytes;
}

// An MPEG-2 clip is counted from its headers while they leave no doubt: a
// B picture is shown at once, an I or P picture when the next I or P comes
// (or at the end, or at a sequence end), temporal references unread; a
// fresh decoder drops the B pictures after an open group's first I and
// gives a closed group's; an I picture with a group header is a key, its
// number known once it is shown. Anything the decoder would guess at or
// that may give other pictures ends the count; a count goes on from a key
// decoding found.
TEST(Mpeg2CountTest, CountsByTheAnchorRuleUpToTheFirstDoubt)
{
    const SMpeg2Packet I;
    SMpeg2Packet closed;
    closed.closed = true;
    SMpeg2Packet P;
    P.coding = 'P';
    SMpeg2Packet B;
    B.coding = 'B';
    auto with = [](SMpeg2Packet packet, auto change) {
        change(packet);
        return packet;
    };
    const SCountCase<SMpeg2Packet> cases[] = {
        { "a closed group first: its B pictures after the I are given", { closed, B, B, P, B, B }, 6, 5, { 2 }, 6 },
        { "an open group first: a fresh decoder drops its B pictures after the I", { I, B, B, P, B, B }, 6, 3, { 0 },
            4 },
        { "an open group later: its leading B pictures are given", { closed, P, B, B, I, B, B, P }, 8, 7, { 0, 6 }, 8 },
        { "a broken link changes nothing",
            { closed, P, B, B, with(I, [](SMpeg2Packet& p) { p.brokenLink = true; }), B, B, P }, 8, 7, { 0, 6 }, 8 },
        { "a P picture's held until the next I", { closed, P, B, B, I }, 5, 4, { 0 }, 5 },
        { "a sequence end shows the held picture", { closed, B, B, with(P, [](SMpeg2Packet& p) { p.ended = true; }) },
            4, 4, { 2 }, 4 },
        { "pictures after a sequence end", { closed, with(P, [](SMpeg2Packet& p) { p.ended = true; }), B }, 2, 2, { 0 },
            -1 },
        { "an unknown coding type (the decoder guesses one)",
            { closed, P, with(B, [](SMpeg2Packet& p) { p.coding = '0'; }) }, 2, 1, { 0 }, -1 },
        { "a D picture's coding type", { closed, P, with(B, [](SMpeg2Packet& p) { p.coding = '4'; }) }, 2, 1, { 0 },
            -1 },
        { "a field picture", { closed, with(P, [](SMpeg2Packet& p) { p.structure = 1; }) }, 1, 0, {}, -1 },
        { "two pictures in a packet", { closed, with(B, [](SMpeg2Packet& p) { p.twice = true; }) }, 1, 0, {}, -1 },
        { "no coding extension", { closed, with(P, [](SMpeg2Packet& p) { p.extension = false; }) }, 1, 0, {}, -1 },
        { "no slices", { closed, with(P, [](SMpeg2Packet& p) { p.slices = false; }) }, 1, 0, {}, -1 },
        { "a slice below the picture (the decoder refuses it)",
            { closed, with(P, [](SMpeg2Packet& p) { p.sliceRows = 4; }) }, 1, 0, {}, -1 },
        { "no slice on the last row (cut short, concealed)",
            { closed, with(P, [](SMpeg2Packet& p) { p.sliceRows = 2; }) }, 1, 0, {}, -1 },
        { "slices before the coding extension", { closed, with(P, [](SMpeg2Packet& p) { p.slicesFirst = true; }) }, 1,
            0, {}, -1 },
        { "bytes before the first start code", { closed, with(P, [](SMpeg2Packet& p) { p.junk = true; }) }, 1, 0, {},
            -1 },
        { "an I picture without a group header", { with(I, [](SMpeg2Packet& p) { p.group = false; }) }, 0, 0, {}, -1 },
        { "a P picture first", { P, closed }, 0, 0, {}, -1 },
        { "another picture size", { closed, P, with(I, [](SMpeg2Packet& p) { p.width = 32; }) }, 2, 1, { 0 }, -1 },
        { "another frame rate", { closed, P, with(I, [](SMpeg2Packet& p) { p.rate = 4; }) }, 2, 1, { 0 }, -1 },
    };
    for (const auto& c : cases) {
        CMpeg2Count count(64, 48);
        std::vector<SKeyPicture> keys;
        size_t counted = 0;
        for (; counted < c.packets.size(); ++counted) {
            const std::vector<uint8_t> bytes = Mpeg2Bytes(c.packets[counted]);
            if (!count.Add(Packet(int64_t(counted), int64_t(counted), c.packets[counted].coding == 'I'), bytes.data(),
                    bytes.size(), false, keys))
                break;
        }
        ExpectCountOf(count, keys, counted, c);
    }
    // Counted on from a key decoding found (picture 24): the B pictures
    // after it, open group or closed, were counted before it.
    for (const SMpeg2Packet& key : { I, closed }) {
        CMpeg2Count fromKey(64, 48);
        fromKey.StartAt(24);
        std::vector<SKeyPicture> found;
        int64_t number = 24;
        for (const SMpeg2Packet& packet : { key, B, B, P }) {
            const std::vector<uint8_t> bytes = Mpeg2Bytes(packet);
            EXPECT_TRUE(
                fromKey.Add(Packet(number, number, packet.coding == 'I'), bytes.data(), bytes.size(), false, found));
            ++number;
        }
        EXPECT_EQ(fromKey.Settled(), 25);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found.front().picture, 24);
    }
    CMpeg2Count fromKeyLost(64, 48);
    fromKeyLost.StartAt(24);
    std::vector<SKeyPicture> found;
    const std::vector<uint8_t> inter = Mpeg2Bytes(P);
    EXPECT_FALSE(fromKeyLost.Add(Packet(24, 24, false), inter.data(), inter.size(), false, found));
    // Where a count may start again, as decoding tells a key.
    const std::vector<uint8_t> key = Mpeg2Bytes(I);
    EXPECT_TRUE(StartsWithMpeg2Group(key.data(), key.size()));
    const std::vector<uint8_t> noGroup = Mpeg2Bytes(with(I, [](SMpeg2Packet& p) { p.group = false; }));
    EXPECT_FALSE(StartsWithMpeg2Group(noGroup.data(), noGroup.size()));
    EXPECT_FALSE(StartsWithMpeg2Group(inter.data(), inter.size()));
    EXPECT_FALSE(StartsWithMpeg2Group(key.data(), 10));
    EXPECT_FALSE(StartsWithMpeg2Group(nullptr, 0));
    // A packet the demuxer marks dropped or damaged, or without a stamp.
    CMpeg2Count count(64, 48);
    std::vector<SKeyPicture> keys;
    EXPECT_FALSE(count.Add(Packet(0, 0, true), key.data(), key.size(), true, keys));
    EXPECT_FALSE(count.Add(Packet(0, SPacketMark::kNoStamp, true), key.data(), key.size(), false, keys));
    EXPECT_TRUE(count.Add(Packet(0, 0, true), key.data(), key.size(), false, keys));
}

} // namespace
