// Where a clip's pictures are decoded from: the keys a seek starts at, their
// bound in number, and pictures counted from packets without decoding.
#include "ClipIndex.h"

#include <gtest/gtest.h>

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

} // namespace
