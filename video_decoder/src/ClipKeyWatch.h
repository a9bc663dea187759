// CKeyWatch: which keys a decode from a clip's start finds are places a run
// may start from, for a codec whose slice headers name a picture's leading
// pictures (HEVC). A decoder started at a key gives the key's picture
// first, then every picture of the packets after it in the decoder's order,
// less the leading pictures it skips (those of a CRA key); the decode from
// the start gives the same pictures in the same order after the key's own
// only where nothing before the key in the file is shown after it and only
// its leading pictures of those after it are shown before it. A sound
// stream is always so; a damaged order count (a key's picture read far
// later or earlier than its place) breaks it, and a run from such a key
// numbers every picture after it wrong. So a key found by decoding waits
// until the pictures shown around it have shown it sound (kWatchedPictures
// pictures after its own, a decoder's whole store of pictures, or the clip's
// end), and is dropped where they do not.
#pragma once

#include "ClipIndex.h"

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

// A key found by decoding, and whether a count may start at it.
struct SFoundKey {
    SKeyPicture key;
    bool idr = false;
};

class CKeyWatch {
public:
    static constexpr int kWatchedPictures = 16;

    // `watch`: the codec's packets are told with their slices' unit types;
    // without, every key is settled at once.
    explicit CKeyWatch(bool watch = false)
        : m_watch(watch)
    {
    }
    // A new decode: nothing sent or shown before counts.
    void Begin();
    // A packet sent to the decoder with stamp `stamp` (rising), the NAL
    // unit type of its first slice (-1 where none was read).
    void Sent(int64_t stamp, int unitType);
    // The decoder gave the picture of the packet stamped `stamp`, a key
    // where `found`: keys shown sound by now are appended to `settled`, in
    // the order found.
    void Shown(int64_t stamp, const SFoundKey* found, std::vector<SFoundKey>& settled);
    // The decode has given its last picture: every key still watched and
    // sound is settled.
    void Finish(std::vector<SFoundKey>& settled);

private:
    // The stamp of the random access key a leading picture's packet follows,
    // or -1 for a packet that holds none.
    int64_t LeaderOf(int64_t stamp) const;

    struct SWatched {
        SFoundKey found;
        int64_t stamp = 0;
        int left = kWatchedPictures;
        bool broken = false;
    };
    bool m_watch;
    int64_t m_lastKeyStamp = -1;
    std::deque<std::pair<int64_t, int64_t>> m_leading; // stamp, its key's
    std::deque<int64_t> m_shown; // the last pictures' stamps
    std::deque<SWatched> m_watched;
};
