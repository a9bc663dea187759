// The pictures an HEVC decoder holds for reference, as the count follows
// them: a damaged short-term reference set that names a picture the decoder
// does not hold makes FFmpeg make up a picture of that order count, and it
// then refuses the real picture of that count when it comes ("Duplicate POC
// in a sequence"). The count must not claim that picture: the one whose set
// names it is a doubt. The order is x265's with 3 B pictures in a pyramid
// (a P picture 4 on, then the B picture between, then the two outer ones).
#include "ClipHevc.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct SPacket {
    int type; // the NAL unit type
    int count; // the order count's low bits
    std::vector<int> shortTerm;
};

// Whether the count takes each packet's picture, in file order.
std::vector<bool> Taken(const std::vector<SPacket>& packets)
{
    SHevcSequenceSet sequence;
    sequence.pocLsbBits = 8;
    CHevcOrder order;
    std::vector<bool> taken;
    for (const SPacket& packet : packets) {
        SHevcSlice slice;
        slice.type = packet.type;
        slice.pocLsb = uint32_t(packet.count);
        slice.shortTerm = packet.shortTerm;
        int64_t count = 0;
        const bool next = order.Next(sequence, slice, count);
        taken.push_back(next && order.HoldsReferences(slice, count));
        if (!next || !taken.back())
            break; // the count stops at a doubt
    }
    return taken;
}

const int kIdr = 20;
const int kCra = 21;
const int kTrailN = 0;
const int kTrailR = 1;

std::vector<SPacket> Pyramid(int key, int first)
{
    return {
        { key, first, {} },
        { kTrailR, first + 4, { -4 } },
        { kTrailR, first + 2, { -2, 2 } },
        { kTrailN, first + 1, { -1, 1, 3 } },
        { kTrailN, first + 3, { -1, -3, 1 } },
        { kTrailR, first + 8, { -4, -8 } },
        { kTrailR, first + 6, { -2, -6, 2 } },
        { kTrailN, first + 5, { -1, -5, 1, 3 } },
        { kTrailN, first + 7, { -1, -3, -7, 1 } },
    };
}

} // namespace

TEST(HevcReferencesTest, APictureWhoseSetNamesOneTheDecoderDoesNotHoldIsADoubt)
{
    struct SCase {
        const char* name;
        std::vector<SPacket> packets;
        std::vector<bool> taken;
    };
    std::vector<SPacket> later = Pyramid(kIdr, 0);
    later[7].shortTerm.push_back(7); // picture 12, not decoded yet
    std::vector<SPacket> gone = Pyramid(kIdr, 0);
    gone[8].shortTerm.push_back(-5); // picture 2, let go by picture 8's set
    std::vector<SPacket> open = Pyramid(kCra, 40);
    open[0].shortTerm = { -4, -8 }; // pictures before the key: the decoder holds none
    const std::vector<bool> all(9, true);
    const SCase cases[] = {
        { "clean", Pyramid(kIdr, 0), all },
        { "a set naming a later picture", later, { true, true, true, true, true, true, true, false } },
        { "a set naming a picture let go", gone, { true, true, true, true, true, true, true, true, false } },
        { "the decoder's first key an open group's", open, all },
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.taken, Taken(c.packets)) << c.name;
}
