// Which open-group (CRA) keys of an HEVC stream a run may start from, by the
// order counts a decoder started at each derives beside the decode from the
// start's: held to FFmpeg's decode of an x265 stream (640x480, a key every
// 30 pictures, 2 B pictures, open groups; its packets' unit types and order
// count bits as FFmpeg reads them). Clean, every run from a key gives what
// the decode from the start gives. With the counts of packets 53 and 83
// (1-based) damaged (read 182 for 54 and 212 for 84), the counts after each
// go back by 256: FFmpeg's decode from the start (an IDR picture) shows the
// leading pictures of the keys of packets 59 and 89, while a decoder started
// at the key of packet 29 skips those of packet 59 (their counts, 58 and 59
// less 256, are not past its key's 30), and one started at packet 59 (count
// 60) those of packet 89: a run from either numbered the pictures past them
// two late.
#include "ClipOpenRuns.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The unit type and order count bits of each packet, in file order.
const std::vector<std::pair<int, int>> kClean
    = { { 20, 0 }, { 1, 3 }, { 0, 1 }, { 0, 2 }, { 1, 6 }, { 0, 4 }, { 0, 5 }, { 1, 9 }, { 0, 7 }, { 0, 8 }, { 1, 12 },
          { 0, 10 }, { 0, 11 }, { 1, 15 }, { 0, 13 }, { 0, 14 }, { 1, 18 }, { 0, 16 }, { 0, 17 }, { 1, 21 }, { 0, 19 },
          { 0, 20 }, { 1, 24 }, { 0, 22 }, { 0, 23 }, { 1, 27 }, { 0, 25 }, { 0, 26 }, { 21, 30 }, { 8, 28 }, { 8, 29 },
          { 1, 33 }, { 0, 31 }, { 0, 32 }, { 1, 36 }, { 0, 34 }, { 0, 35 }, { 1, 39 }, { 0, 37 }, { 0, 38 }, { 1, 42 },
          { 0, 40 }, { 0, 41 }, { 1, 45 }, { 0, 43 }, { 0, 44 }, { 1, 48 }, { 0, 46 }, { 0, 47 }, { 1, 51 }, { 0, 49 },
          { 0, 50 }, { 1, 54 }, { 0, 52 }, { 0, 53 }, { 1, 57 }, { 0, 55 }, { 0, 56 }, { 21, 60 }, { 8, 58 }, { 8, 59 },
          { 1, 63 }, { 0, 61 }, { 0, 62 }, { 1, 66 }, { 0, 64 }, { 0, 65 }, { 1, 69 }, { 0, 67 }, { 0, 68 }, { 1, 72 },
          { 0, 70 }, { 0, 71 }, { 1, 75 }, { 0, 73 }, { 0, 74 }, { 1, 78 }, { 0, 76 }, { 0, 77 }, { 1, 81 }, { 0, 79 },
          { 0, 80 }, { 1, 84 }, { 0, 82 }, { 0, 83 }, { 1, 87 }, { 0, 85 }, { 0, 86 }, { 21, 90 }, { 8, 88 }, { 8, 89 },
          { 1, 93 }, { 0, 91 }, { 0, 92 }, { 1, 96 }, { 0, 94 }, { 0, 95 }, { 1, 99 }, { 0, 97 }, { 0, 98 } };

std::vector<std::pair<int, int>> Damaged()
{
    std::vector<std::pair<int, int>> packets = kClean;
    packets[52].second = 182;
    packets[82].second = 212;
    return packets;
}

// The CRA keys found unsound, each by its packet (0-based), as the packet
// that shows it.
std::vector<std::pair<int64_t, int64_t>> Unsound(const std::vector<std::pair<int, int>>& packets)
{
    SHevcSequenceSet sequence;
    sequence.pocLsbBits = 8;
    CHevcOpenRuns runs;
    std::vector<std::pair<int64_t, int64_t>> found;
    for (size_t i = 0; i < packets.size(); ++i) {
        SHevcSlice slice;
        slice.type = packets[i].first;
        slice.pocLsb = uint32_t(packets[i].second);
        std::vector<int64_t> unsound;
        runs.Take(int64_t(i), sequence, slice, unsound);
        for (const int64_t key : unsound)
            found.emplace_back(key, int64_t(i));
    }
    return found;
}

} // namespace

TEST(OpenRunsTest, AnOpenGroupKeyIsUnsoundWhereItsRunSkipsALeadingPictureTheDecodeFromTheStartShows)
{
    struct SCase {
        const char* name;
        std::vector<std::pair<int, int>> packets;
        std::vector<std::pair<int64_t, int64_t>> unsound;
    };
    const SCase cases[] = {
        { "clean", kClean, {} },
        { "two order counts damaged", Damaged(), { { 28, 59 }, { 58, 89 } } },
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.unsound, Unsound(c.packets)) << c.name;
}
