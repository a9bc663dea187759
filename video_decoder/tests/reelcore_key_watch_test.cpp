// Which keys a decode from an HEVC clip's start finds are places a run may
// start from: held to the order FFmpeg's decoder gives the pictures of a
// clip of interlaced fields in open groups (x265, a key every 15 fields, 3 B
// pictures), clean and with its second key's order count damaged (read 47
// for 15: FFmpeg shows that key's picture 30 places late and the pictures
// around the next keys in another order).
#include "ClipKeyWatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The NAL unit types of the clip's first 64 packets in file order.
const std::vector<int> kUnitTypes = { 20, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 21, 8, 8, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0,
    0, 21, 8, 8, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 21, 8, 8, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 21, 8, 8, 1, 0, 0 };

struct SCase {
    const char* name;
    std::vector<int64_t> shown; // the packets of the pictures, as shown
    std::vector<int64_t> settled; // the key packets a run may start at
};

// The keys settled, each by its packet, checking their pictures and that
// none settles before the pictures after it have shown it sound.
std::vector<int64_t> Settle(const std::vector<int64_t>& shown, bool watch, const char* name)
{
    CKeyWatch watcher(watch);
    watcher.Begin();
    for (size_t i = 0; i < kUnitTypes.size(); ++i)
        watcher.Sent(int64_t(i), kUnitTypes[i]);
    std::vector<int64_t> keys;
    std::vector<SFoundKey> settled;
    for (size_t picture = 0; picture < shown.size(); ++picture) {
        const int64_t stamp = shown[picture];
        const bool key = kUnitTypes[size_t(stamp)] >= 16 && kUnitTypes[size_t(stamp)] <= 23;
        SFoundKey found;
        found.key.mark.pos = stamp;
        found.key.picture = int64_t(picture);
        settled.clear();
        watcher.Shown(stamp, key ? &found : nullptr, settled);
        for (const SFoundKey& k : settled) {
            if (watch)
                EXPECT_EQ(k.key.picture + CKeyWatch::kWatchedPictures, int64_t(picture)) << name;
            else
                EXPECT_EQ(k.key.picture, int64_t(picture)) << name;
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
        { "clean",
            { 0, 2, 3, 4, 1, 6, 7, 8, 5, 10, 11, 12, 9, 14, 15, 13, 17, 18, 19, 16, 21, 22, 23, 20, 25, 26, 27, 24, 29,
                30, 28, 32, 33, 34, 31, 36, 37, 38, 35, 40, 41, 42, 39, 44, 45, 43, 47, 48, 49, 46, 51, 52, 53, 50, 55,
                56, 57, 54, 59, 60, 58, 62, 63 },
            { 0, 13, 28, 43, 58 } },
        // The damaged key (packet 13) is shown after pictures of packets
        // after it; the next two show before their skipped leading
        // pictures, the second before the damaged key's picture too. Only
        // the key after them is sound again.
        { "a key's order count damaged",
            { 0, 2, 3, 4, 1, 6, 7, 8, 5, 10, 11, 12, 9, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 13, 47, 48, 49, 46, 51, 52, 53, 50, 55,
                56, 57, 54, 59, 60, 58, 62, 63 },
            { 0, 58 } },
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Settle(c.shown, true, c.name), c.settled) << c.name;
    // A codec whose leading pictures are not told: every key at once, as
    // its picture comes.
    EXPECT_EQ(Settle(cases[1].shown, false, "not watched"), std::vector<int64_t>({ 0, 28, 43, 13, 58 }));
}

} // namespace
