// The list of a clip's pictures made from its packets, without decoding:
// the step each packet's picture is shown on, the clip's length, the packets
// a seek decodes from, and packets found again after a seek. Stamps here are
// in steps (one tick a step, starting at 0).
#include "PictureIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int64_t kNone = SPacketMark::kNoStamp;
constexpr int64_t kSkipped = -1;

struct SPacket {
    int64_t pts;
    int64_t dts = kNone;
    bool key = true;
    uint32_t hash = 0; // 0: a hash of its own
};

CPictureIndex Listed(const std::vector<SPacket>& packets, bool reorders, int64_t declared = 0)
{
    CPictureIndex index;
    for (size_t i = 0; i < packets.size(); ++i) {
        SPacketMark mark;
        mark.pos = int64_t(i) * 100;
        mark.pts = packets[i].pts;
        mark.dts = packets[i].dts;
        mark.size = 10;
        mark.hash = packets[i].hash != 0 ? packets[i].hash : uint32_t(i + 1);
        mark.key = packets[i].key;
        EXPECT_TRUE(index.Add(mark));
    }
    index.Build(1.0, 0, reorders, declared);
    return index;
}

std::vector<int64_t> Slots(const CPictureIndex& index)
{
    std::vector<int64_t> slots;
    for (size_t i = 0; i < index.Count(); ++i)
        slots.push_back(index.SlotOf(int(i)));
    return slots;
}

// Packets of `gops` groups of six pictures as an encoder with two B-frames
// stores them: I0 P3 B1 B2 P5 B4, each stamped with the step it is shown on.
std::vector<SPacket> WithBFrames(int gops)
{
    std::vector<SPacket> packets;
    for (int g = 0; g < gops; ++g) {
        const int64_t b = g * 6;
        for (const int64_t shown : { 0, 3, 1, 2, 5, 4 })
            packets.push_back({ b + shown, kNone, shown == 0 });
    }
    return packets;
}

TEST(PictureIndexTest, EachPacketGoesToTheStepItsPictureIsShownOn)
{
    std::vector<SPacket> farAhead = WithBFrames(4);
    farAhead[0].pts = 10000; // the first packet's stamp far past the clip's end
    std::vector<int64_t> farAheadSlots;
    for (const SPacket& packet : WithBFrames(4))
        farAheadSlots.push_back(packet.pts);

    const struct Case {
        const char* name;
        std::vector<SPacket> packets;
        bool reorders;
        int64_t declared;
        std::vector<int64_t> slots;
        int64_t total;
    } cases[] = {
        { "in file order", { { 0 }, { 1 }, { 2 }, { 3 } }, false, 0, { 0, 1, 2, 3 }, 4 },
        { "a picture missing from the file", { { 0 }, { 1 }, { 2 }, { 4 }, { 5 } }, false, 0, { 0, 1, 2, 4, 5 }, 6 },
        { "one stamp jumping ahead", { { 0 }, { 1 }, { 9 }, { 3 }, { 4 } }, false, 0, { 0, 1, 2, 3, 4 }, 5 },
        { "one stamp behind", { { 0 }, { 1 }, { 0 }, { 3 }, { 4 } }, false, 0, { 0, 1, 2, 3, 4 }, 5 },
        { "the first stamp moved ahead", { { 2 }, { 1 }, { 2 }, { 3 } }, false, 0, { 0, 1, 2, 3 }, 4 },
        { "the last picture far ahead", { { 0 }, { 1 }, { 2 }, { 100 } }, false, 4, { 0, 1, 2, 3 }, 4 },
        { "the last picture within the declared count", { { 0 }, { 1 }, { 3 } }, false, 4, { 0, 1, 3 }, 4 },
        { "B-frames", WithBFrames(1), true, 0, { 0, 3, 1, 2, 5, 4 }, 6 },
        // As AVI stores them: references without a stamp, shown when the
        // next reference is decoded.
        { "references without stamps",
            { { kNone, 0 }, { kNone, 1, false }, { 2, 2, false }, { 3, 3, false }, { kNone, 4, false }, { 5, 5, false },
                { 6, 6, false } },
            true, 0, { 0, 3, 1, 2, 6, 4, 5 }, 7 },
        { "a packet stored twice", { { 0 }, { 1 }, { 1, kNone, true, 2 }, { 2 } }, false, 0, { 0, 1, kSkipped, 2 }, 3 },
        { "two packets of one time", { { 0 }, { 1 }, { 1 }, { 2 } }, false, 0, { 0, 1, 2, 3 }, 4 },
        { "B-frames, the first stamp past the end", farAhead, true, 0, farAheadSlots, 24 },
    };
    for (const Case& c : cases) {
        const CPictureIndex index = Listed(c.packets, c.reorders, c.declared);
        EXPECT_EQ(Slots(index), c.slots) << c.name;
        EXPECT_EQ(index.Total(), c.total) << c.name;
    }
}

// A seek decodes from the last key packet before its target after which no
// picture of an earlier step comes (an open GOP's key frame is one: its
// leading pictures are shown before it).
TEST(PictureIndexTest, ASeekDecodesFromTheKeyPacketBeforeItsTarget)
{
    const CPictureIndex index = Listed(WithBFrames(3), true);
    const struct Case {
        int64_t target;
        int start;
    } cases[] = { { 0, 0 }, { 5, 0 }, { 6, 6 }, { 11, 6 }, { 12, 12 }, { 17, 12 } };
    for (const Case& c : cases)
        EXPECT_EQ(index.StartFor(c.target), c.start) << "to " << c.target;
    EXPECT_EQ(index.StartBefore(12), 6);
    EXPECT_EQ(index.StartBefore(6), 0);
    EXPECT_EQ(index.StartBefore(0), 0);

    // A key packet whose stamp lies behind an earlier picture is no start.
    std::vector<SPacket> packets = WithBFrames(3);
    packets[1].pts = 7; // P3 moved past the second group's key frame
    const CPictureIndex moved = Listed(packets, true);
    EXPECT_EQ(moved.StartFor(moved.SlotOf(6)), 0);
    EXPECT_EQ(moved.StartFor(moved.SlotOf(12)), 12);
}

// A packet read again after a seek is known by its place, size and bytes;
// where the demuxer gives no place, by the packet expected next.
TEST(PictureIndexTest, APacketReadAgainIsFound)
{
    CPictureIndex index;
    for (int i = 0; i < 4; ++i) {
        SPacketMark mark;
        mark.pos = i < 2 ? int64_t(i) * 100 : -1;
        mark.pts = i;
        mark.size = 10;
        mark.hash = i < 2 ? uint32_t(i) : 7; // the last two look alike
        EXPECT_TRUE(index.Add(mark));
    }
    index.Build(1.0, 0, false, 0);
    SPacketMark read = index.Mark(1);
    EXPECT_EQ(index.Find(read, 0), 1);
    read.hash = 99;
    EXPECT_EQ(index.Find(read, 0), -1);
    const SPacketMark alike = index.Mark(3);
    EXPECT_EQ(index.Find(alike, 0), 2);
    EXPECT_EQ(index.Find(alike, 3), 3);
}

} // namespace
