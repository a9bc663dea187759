// Which keys a decode from an HEVC clip's start finds are places a run may
// start from: held to the order FFmpeg's decoder gives the pictures of two
// clips of open groups (x265). One of interlaced fields, a key every 15
// fields, 3 B pictures, clean and with its second key's order count damaged
// (read 47 for 15: FFmpeg shows that key's picture 30 places late and the
// pictures around the next keys in another order). One of frames, a key
// every 12, 2 B pictures, with the order count of its third packet (a B
// picture) damaged (read 34 for 2): FFmpeg holds that picture until its
// count comes, 31 pictures on, and meanwhile shows the B pictures before
// their P picture (a fresh decoder started at a key after the damage shows
// them after it).
#include "ClipKeyWatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The NAL unit types of the clips' first 64 packets in file order.
const std::vector<int> kFields = { 20, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 21, 8, 8, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,
    21, 8, 8, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 21, 8, 8, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 21, 8, 8, 1, 0, 0 };
const std::vector<int> kFrames = { 20, 1, 1, 0, 1, 1, 0, 1, 1, 0, 21, 9, 8, 1, 1, 0, 1, 1, 0, 1, 1, 0, 21, 9, 8, 1, 1,
    0, 1, 1, 0, 1, 1, 0, 21, 9, 8, 1, 1, 0, 1, 1, 0, 1, 1, 0, 21, 9, 8, 1, 1, 0, 1, 1, 0, 1, 1, 0, 21, 9, 8, 1, 1, 0 };

struct SCase {
    const char* name;
    const std::vector<int>* types; // of the clip's packets
    int64_t first; // the packet the decode starts at
    std::vector<int64_t> shown; // the packets of the pictures, as shown
    std::vector<int64_t> refused; // packets the decoder refused
    std::vector<int64_t> settled; // the key packets a run may start at
};

// The keys settled, each by its packet, checking their pictures and that
// none settles before the pictures after it have shown it sound.
std::vector<int64_t> Settle(const SCase& c, bool watch)
{
    CKeyWatch watcher(watch);
    watcher.Begin();
    const std::vector<int>& types = *c.types;
    for (size_t i = size_t(c.first); i < types.size(); ++i)
        watcher.Sent(int64_t(i), types[i]);
    for (const int64_t stamp : c.refused)
        watcher.Gone(stamp);
    std::vector<int64_t> keys;
    std::vector<SFoundKey> settled;
    for (size_t picture = 0; picture < c.shown.size(); ++picture) {
        const int64_t stamp = c.shown[picture];
        const bool key = types[size_t(stamp)] >= 16 && types[size_t(stamp)] <= 23;
        SFoundKey found;
        found.key.mark.pos = stamp;
        found.key.picture = int64_t(picture);
        settled.clear();
        watcher.Shown(stamp, key ? &found : nullptr, settled);
        for (const SFoundKey& k : settled) {
            if (watch)
                EXPECT_EQ(k.key.picture + CKeyWatch::kWatchedPictures, int64_t(picture)) << c.name;
            else
                EXPECT_EQ(k.key.picture, int64_t(picture)) << c.name;
            keys.push_back(k.key.mark.pos);
        }
    }
    settled.clear();
    watcher.Finish(settled);
    for (const SFoundKey& k : settled)
        keys.push_back(k.key.mark.pos);
    return keys;
}

TEST(KeyWatchTest, AKeyIsAPlaceToStartOnlyWhereThePicturesAroundItShowItSound)
{
    const SCase cases[] = {
        { "fields, clean", &kFields, 0,
            { 0, 2, 3, 4, 1, 6, 7, 8, 5, 10, 11, 12, 9, 14, 15, 13, 17, 18, 19, 16, 21, 22, 23, 20, 25, 26, 27, 24, 29,
                30, 28, 32, 33, 34, 31, 36, 37, 38, 35, 40, 41, 42, 39, 44, 45, 43, 47, 48, 49, 46, 51, 52, 53, 50, 55,
                56, 57, 54, 59, 60, 58, 62, 63 },
            {}, { 0, 13, 28, 43, 58 } },
        // The damaged key (packet 13) is shown after pictures of packets
        // after it; the next two show before their skipped leading
        // pictures, the second before the damaged key's picture too. Only
        // the key after them is sound again.
        { "fields, a key's order count damaged", &kFields, 0,
            { 0, 2, 3, 4, 1, 6, 7, 8, 5, 10, 11, 12, 9, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 13, 47, 48, 49, 46, 51, 52, 53, 50, 55,
                56, 57, 54, 59, 60, 58, 62, 63 },
            {}, { 0, 58 } },
        { "frames, clean", &kFrames, 0,
            { 0, 3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13, 18, 17, 16, 21, 20, 19, 24, 23, 22, 27, 26, 25, 30,
                29, 28, 33, 32, 31, 36, 35, 34, 39, 38, 37, 42, 41, 40, 45, 44, 43, 48, 47, 46, 51, 50, 49, 54, 53, 52,
                57, 56, 55, 60, 59, 58, 63, 62, 61 },
            {}, { 0, 10, 22, 34, 46, 58 } },
        // Packet 2's picture, held from the start, is shown 10 pictures
        // after the second key's and 22 after the first's (past the pictures
        // watched): neither key is a place to start. The key after it is.
        { "frames, a B picture's order count damaged", &kFrames, 0,
            { 0, 3, 1, 5, 6, 4, 8, 9, 7, 11, 12, 10, 14, 15, 13, 17, 18, 16, 20, 21, 19, 23, 24, 22, 26, 27, 25, 29, 30,
                28, 32, 33, 31, 2, 36, 35, 34, 39, 38, 37, 42, 41, 40, 45, 44, 43, 48, 47, 46, 51, 50, 49, 54, 53, 52,
                57, 56, 55, 60, 59, 58, 63, 62, 61 },
            {}, { 0, 34, 46, 58 } },
        // A packet the decoder refused gives no picture to wait for.
        { "frames, a B picture refused", &kFrames, 0,
            { 0, 3, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13, 18, 17, 16, 21, 20, 19, 24, 23, 22, 27, 26, 25, 30, 29,
                28, 33, 32, 31, 36, 35, 34, 39, 38, 37, 42, 41, 40, 45, 44, 43, 48, 47, 46, 51, 50, 49, 54, 53, 52, 57,
                56, 55, 60, 59, 58, 63, 62, 61 },
            { 2 }, { 0, 10, 22, 34, 46, 58 } },
        // A decode started at a key: the decoder skips its RASL pictures.
        { "frames, from the second key", &kFrames, 10,
            { 10, 15, 14, 13, 18, 17, 16, 21, 20, 19, 24, 23, 22, 27, 26, 25, 30, 29, 28, 33, 32, 31, 36, 35, 34, 39,
                38, 37, 42, 41, 40, 45, 44, 43, 48, 47, 46, 51, 50, 49, 54, 53, 52, 57, 56, 55, 60, 59, 58, 63, 62,
                61 },
            {}, { 10, 22, 34, 46, 58 } },
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Settle(c, true), c.settled) << c.name;
    // A codec whose leading pictures are not told: every key at once, as
    // its picture comes.
    EXPECT_EQ(Settle(cases[1], false), std::vector<int64_t>({ 0, 28, 43, 13, 58 }));
}

} // namespace
