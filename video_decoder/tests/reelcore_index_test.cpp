// Where a clip's pictures are decoded from: the keys a seek starts at, their
// bound in number, and pictures counted from packets without decoding (one
// a packet, and an H.264 clip's while its packets leave no doubt).
#include "ClipCount.h"
#include "ClipIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

SPacketMark Packet(int64_t number, int64_t pts, bool key)
{
    SPacketMark mark;
    mark.pos = number * 100;
    mark.pts = pts;
    mark.size = 10;
    mark.hash = uint32_t(number + 1);
    mark.key = key;
    return mark;
}

SKeyPicture Key(int64_t number, int64_t picture)
{
    return SKeyPicture { Packet(number, picture, true), picture, true };
}

// A seek starts at the last key whose own picture is at or before its
// target and before the key it falls back from.
TEST(ClipIndexTest, ASeekStartsAtTheLastKeyAtOrBeforeItsTarget)
{
    CClipIndex index;
    for (const int64_t picture : { 0, 12, 24 })
        index.AddKey(Key(picture, picture));
    struct SCase {
        int64_t target;
        int64_t below;
        bool found;
        int64_t picture;
    };
    for (const SCase& c :
        { SCase { 0, INT64_MAX, true, 0 }, SCase { 11, INT64_MAX, true, 0 }, SCase { 12, INT64_MAX, true, 12 },
            SCase { 35, INT64_MAX, true, 24 }, SCase { 30, 24, true, 12 }, SCase { 5, 0, false, 0 } }) {
        SKeyPicture key;
        ASSERT_EQ(index.KeyFor(c.target, c.below, key), c.found) << c.target << " below " << c.below;
        if (c.found) {
            EXPECT_EQ(key.picture, c.picture) << c.target << " below " << c.below;
        }
    }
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

// Bits of an H.264 NAL unit, written as an encoder writes them.
class CBitWriter {
public:
    CBitWriter& Bits(int count, uint32_t value)
    {
        for (int i = count - 1; i >= 0; --i)
            Bit((value >> i) & 1u);
        return *this;
    }
    CBitWriter& Number(uint32_t value)
    {
        const uint32_t code = value + 1;
        int length = 0;
        while ((code >> length) > 1)
            ++length;
        return Bits(length, 0).Bits(length + 1, code);
    }
    CBitWriter& Signed(int value) { return Number(value > 0 ? uint32_t(2 * value - 1) : uint32_t(-2 * value)); }
    // The NAL unit: its header byte, the bits and the stop bit.
    std::vector<uint8_t> Unit(uint8_t header)
    {
        Bit(1);
        while (m_count % 8 != 0)
            Bit(0);
        std::vector<uint8_t> unit(1 + m_bytes.size(), header);
        std::copy(m_bytes.begin(), m_bytes.end(), unit.begin() + 1);
        return unit;
    }

private:
    void Bit(uint32_t bit)
    {
        if (m_count % 8 == 0)
            m_bytes.push_back(0);
        m_bytes.back() = uint8_t(m_bytes.back() | (bit << (7 - m_count % 8)));
        ++m_count;
    }
    std::vector<uint8_t> m_bytes;
    size_t m_count = 0;
};

// A NAL unit with its 4-byte length before it, as a packet holds it.
std::vector<uint8_t> Prefixed(const std::vector<uint8_t>& unit)
{
    std::vector<uint8_t> bytes(4 + unit.size());
    bytes[2] = uint8_t(unit.size() >> 8);
    bytes[3] = uint8_t(unit.size());
    std::copy(unit.begin(), unit.end(), bytes.begin() + 4);
    return bytes;
}

// A baseline sequence set of 64 x 48 (4-bit frame numbers and order counts)
// and picture set 0.
std::vector<uint8_t> SequenceSet()
{
    return CBitWriter()
        .Bits(8, 66)
        .Bits(16, 0)
        .Number(0)
        .Number(0)
        .Number(0)
        .Number(0)
        .Number(2)
        .Bits(1, 0)
        .Number(3)
        .Number(2)
        .Bits(4, 0b1000)
        .Unit(0x67);
}

std::vector<uint8_t> PictureSet()
{
    CBitWriter bits;
    bits.Number(0).Number(0).Bits(2, 0).Number(0).Number(0).Number(0).Bits(3, 0);
    return bits.Signed(0).Signed(0).Signed(0).Bits(3, 0).Unit(0x68);
}

// H.264 packets at 25 pictures a second in milliseconds: an IDR, P or B
// picture, or packets the count must doubt.
enum class EUnit { Idr, P, B, Noise, OtherSet, BadHeader, TwoPictures };

// A slice of type `type` naming picture set `set`: frame number and order
// count 0, the slice's QP `qp` from the set's.
std::vector<uint8_t> Slice(uint8_t header, uint32_t type, uint32_t set, int qp = 0)
{
    CBitWriter bits;
    bits.Number(0).Number(type).Number(set).Bits(4, 0);
    const bool idr = (header & 0x1f) == 5;
    if (idr)
        bits.Number(0);
    bits.Bits(4, 0);
    if (type == 1)
        bits.Bits(1, 1); // direct prediction
    if (type != 2)
        bits.Bits(type == 1 ? 3 : 2, 0); // no override, no list changes
    if ((header & 0x60) != 0)
        bits.Bits(idr ? 2 : 1, 0); // no marking
    return Prefixed(bits.Signed(qp).Unit(header));
}

std::vector<uint8_t> UnitBytes(EUnit unit)
{
    switch (unit) {
    case EUnit::Idr:
        return Slice(0x65, 2, 0);
    case EUnit::P:
        return Slice(0x41, 0, 0);
    case EUnit::B:
        return Slice(0x01, 1, 0);
    case EUnit::Noise:
        return { 0x9C, 0x3A, 0x71, 0x05, 0xE2, 0x44 };
    case EUnit::OtherSet:
        return Slice(0x41, 0, 1);
    case EUnit::BadHeader:
        return Slice(0x41, 0, 0, 40); // a QP of 66
    case EUnit::TwoPictures: {
        std::vector<uint8_t> bytes = UnitBytes(EUnit::P);
        const std::vector<uint8_t> second = UnitBytes(EUnit::P);
        bytes.insert(bytes.end(), second.begin(), second.end());
        return bytes;
    }
    }
    return {};
}

struct SCountedPacket {
    EUnit unit;
    int64_t pts;
};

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

// Two closed groups, I B B P, shown at places 0 to 11.
std::vector<SCountedPacket> CleanGroups()
{
    std::vector<SCountedPacket> packets;
    for (const int64_t first : { 0, 6 }) {
        for (const auto& [unit, place] : std::vector<std::pair<EUnit, int64_t>> { { EUnit::Idr, 0 }, { EUnit::P, 3 },
                 { EUnit::B, 1 }, { EUnit::B, 2 }, { EUnit::P, 5 }, { EUnit::B, 4 } })
            packets.push_back({ unit, (first + place) * 40 });
    }
    return packets;
}

// A clean clip is counted whole, its IDR keys at their places; the first
// packet that leaves a doubt whether the decoder gives its picture there
// ends the count, and what was counted before it stays.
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
        { "a time twice after a key", changed(7, { EUnit::P, 5 * 40 }), 1, 7, 7, { 0, 6 } },
        { "crossing a key", crossing(), 1, 6, 4, { 0 } },
        { "noise", changed(8, { EUnit::Noise, 7 * 40 }), 1, 8, 7, { 0, 6 } },
        { "another parameter set", changed(1, { EUnit::OtherSet, 3 * 40 }), 1, 1, 1, { 0 } },
        { "a header out of bounds", changed(1, { EUnit::BadHeader, 3 * 40 }), 1, 1, 1, { 0 } },
        { "two pictures", changed(4, { EUnit::TwoPictures, 5 * 40 }), 1, 4, 4, { 0 } },
        { "a field's time", changed(1, { EUnit::P, 3 * 40 + 20 }), 1, 1, 1, { 0 } },
        { "deeper than held back", CleanGroups(), 0, 2, 1, { 0 } },
        { "no IDR first", changed(0, { EUnit::P, 0 }), 1, 0, 0, {} },
    };
    for (const SCase& c : cases) {
        CPacketCount count;
        ASSERT_TRUE(CPacketCount::For(kConfig.data(), kConfig.size(), 25.0 / 1000, c.heldBack, count));
        int refused = -1;
        std::vector<int64_t> keys;
        for (size_t i = 0; i < c.packets.size() && refused < 0; ++i) {
            const std::vector<uint8_t> bytes = UnitBytes(c.packets[i].unit);
            SPacketMark mark = Packet(int64_t(i), c.packets[i].pts, c.packets[i].unit == EUnit::Idr);
            mark.dts = int64_t(i) * 40 - 80;
            int64_t key = -1;
            if (!count.Add(mark, bytes.data(), bytes.size(), false, key))
                refused = int(i);
            else if (key >= 0)
                keys.push_back(key);
        }
        EXPECT_EQ(refused, c.refused) << c.name;
        EXPECT_EQ(count.Settled(), c.settled) << c.name;
        EXPECT_EQ(keys, c.keys) << c.name;
        if (c.refused < 0) {
            EXPECT_TRUE(count.Whole()) << c.name;
        }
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
        std::vector<int64_t> keys;
        bool counted = true;
        for (size_t i = 0; i < packets.size() && counted; ++i) {
            const std::vector<uint8_t> bytes = UnitBytes(packets[i].unit);
            // Times of a clip that goes on: the key's at 1.2 s.
            const SPacketMark mark = Packet(int64_t(i), 1200 + packets[i].pts, packets[i].unit == EUnit::Idr);
            int64_t key = -1;
            counted = count.Add(mark, bytes.data(), bytes.size(), false, key);
            if (counted && key >= 0)
                keys.push_back(key);
        }
        EXPECT_EQ(counted, idrFirst);
        EXPECT_EQ(count.Settled(), idrFirst ? 42 : 30);
        const std::vector<int64_t> expected = idrFirst ? std::vector<int64_t> { 30, 36 } : std::vector<int64_t> {};
        EXPECT_EQ(keys, expected);
    }
}

// Packets the demuxer marks dropped (before an edit list's start) or that
// lack a shown time are doubted.
TEST(PacketCountTest, DroppedOrUnstampedPacketsAreDoubted)
{
    const std::vector<uint8_t> bytes = UnitBytes(EUnit::Idr);
    for (const bool dropped : { true, false }) {
        CPacketCount count;
        ASSERT_TRUE(CPacketCount::For(kConfig.data(), kConfig.size(), 25.0 / 1000, 1, count));
        SPacketMark mark = Packet(0, dropped ? 0 : SPacketMark::kNoStamp, true);
        int64_t key = -1;
        EXPECT_FALSE(count.Add(mark, bytes.data(), bytes.size(), dropped, key)) << dropped;
    }
}

} // namespace
