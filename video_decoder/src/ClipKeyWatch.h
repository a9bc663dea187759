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
//
// A picture of a packet before the key that the decoder still holds when it
// shows the key's own picture is shown after it, however late: a damaged
// order count read far ahead (a B picture's read 32 later) keeps the decoder
// holding it until its count comes, past any number of pictures watched.
// Meanwhile it takes a place of the decoder's store, so the decoder shows
// the pictures after the key a place sooner, in another order than a fresh
// decoder does. A key is dropped, too, where any packet before it, sent and
// neither refused nor a leading picture the decoder skips, has given no
// picture yet when the key's own comes.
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
    // The packet stamped `stamp` gives no picture to wait for: the decoder
    // refused it, or its picture was taken away before the watch saw it.
    void Gone(int64_t stamp);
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
    // The decode's first random access key: the decoder skips its RASL
    // pictures.
    int64_t m_firstKeyStamp = -1;
    // Packets sent whose picture has not come yet, in stamp order.
    std::deque<int64_t> m_awaited;
    std::deque<std::pair<int64_t, int64_t>> m_leading; // stamp, its key's
    std::deque<int64_t> m_shown; // the last pictures' stamps
    std::deque<SWatched> m_watched;
};
