// CClipIndex: where the pictures of a clip can be decoded from. Picture k of
// a clip is the k-th picture its decoder gives when the clip is decoded from
// its start; the decoder's order, not the file's time stamps, numbers them.
// A key packet decoded after the decoder has been emptied gives its own
// picture and from then on the pictures that follow it from the start (or,
// at a recovery point, those from a few pictures on), so the index keeps,
// for key packets in file order, the number of their own picture and of the
// first one they give right. A seek decodes from the last such key at or
// before its target.
//
// The keys are bounded in number: past kMaxKeys every other one is dropped,
// and later keys are kept only as far apart as those left (a seek then
// decodes a little longer; the clip stays whole).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct SPacketMark {
    static constexpr int64_t kNoStamp = INT64_MIN;
    int64_t pos = -1; // in the file; -1 where the demuxer does not say
    int64_t pts = kNoStamp; // in the stream's time base
    int64_t dts = kNoStamp;
    uint32_t size = 0;
    uint32_t hash = 0; // of the packet's first and last bytes
    bool key = false;
};

// The hash of a packet of `size` bytes in its mark, of its first and last
// bytes: `head` holds its first min(size, kMarkEnds) bytes, and `end` points
// past its last byte, after at least min(size - kMarkEnds, kMarkEnds) of its
// last bytes (the whole packet at `data`: MarkHash(data, data + size, size)).
constexpr size_t kMarkEnds = 32;
uint32_t MarkHash(const uint8_t* head, const uint8_t* end, uint32_t size);
// Whether two marks are of the same packet (read again after a seek).
bool SamePacket(const SPacketMark& a, const SPacketMark& b);
// The earliest of a packet's stamps, to seek before it (kNoStamp if none).
int64_t EarliestStamp(const SPacketMark& mark);

struct SKeyPicture {
    SPacketMark mark;
    int64_t picture = 0; // the number of the key's own picture
    // Found by decoding; else counted from the packets (one picture a
    // packet), which a damaged or unusual clip may make wrong.
    bool exact = false;
    // Pictures from the key's own on that a decode from the key does not
    // give as a decode from the clip's start does: those shown before the
    // recovery point of a clip refreshed bit by bit (0 for a key that gives
    // its own picture right).
    int64_t recovery = 0;
    // The first picture a decode from the key gives right.
    int64_t FirstRight() const { return picture + recovery; }
    // The parameter sets a decoder from the clip's start has read before
    // the key's packet, which a decoder started at the key is given first
    // (ClipSets.h); null where the stream's configuration holds them all.
    std::shared_ptr<const std::vector<uint8_t>> sets = nullptr;
    // An H.264 or HEVC IDR picture's key: a decoder forgets there all it
    // held, wherever it started.
    bool idr = false;
};

class CClipIndex {
public:
    static constexpr size_t kMaxKeys = size_t { 1 } << 15;

    // The next key in file order. A key whose pictures do not come after
    // the last one's is no place to start from and is left out, and so is
    // one whose packet cannot be told from the key's before it (a sample an
    // MP4's index lists twice: one place, size and bytes), as a seek to it
    // reads the first of them.
    void AddKey(const SKeyPicture& key);
    // The last key whose first right picture is at or before `picture` and
    // whose own picture is before `below`; false when there is none.
    bool KeyFor(int64_t picture, int64_t below, SKeyPicture& key) const;
    size_t Count() const { return m_keys.size(); }
    // The last key; false when there is none.
    bool Last(SKeyPicture& key) const;
    // Leaves out the keys whose own picture comes after `picture`.
    void DropAfter(int64_t picture);
    // The own picture of the last IDR key (0 where there is none).
    int64_t LastIdr() const;

private:
    // Whether a key comes after the last one kept, far enough.
    bool Follows(const SKeyPicture& key) const;

    std::vector<SKeyPicture> m_keys;
    int64_t m_minGap = 0; // pictures between kept keys, once thinned
    std::optional<SPacketMark> m_lastOffered; // kept or not
    bool m_placed = false; // a key offered had a place in the file
};

// Counts a clip's pictures from its packets without decoding them, one a
// packet, and gives the index its keys: a key's own picture comes after the
// packets before it and after the leading pictures that follow it in the
// file but are shown before it (an open group's B-frames).
class CPictureCounter {
public:
    CPictureCounter(CClipIndex& index, int64_t first);
    // The next packet of the stream in file order; `discarded`: one the
    // decoder drops (before an edit list's start).
    void Add(const SPacketMark& mark, bool discarded);
    // The end of the clip: the last key is placed.
    void Finish();
    int64_t Count() const { return m_count; }

private:
    CClipIndex* m_index;
    int64_t m_count;
    bool m_pending = false;
    SKeyPicture m_key;
    int m_after = 0; // packets looked at after the pending key
};
