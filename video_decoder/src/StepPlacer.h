// CStepPlacer: the step of a clip each decoded picture is shown on. Pictures
// are placed by their time stamps, so that a lost picture (a damaged packet
// the decoder dropped) costs only its own step: the steps of lost pictures
// show the picture before again. One stamp is not trusted on its own when it
// jumps ahead of decode order (a muxer glitch, a cut recording): the jump is
// taken only when the packets refused since the picture before account for
// it, or when the next picture goes on from it; otherwise the picture keeps
// its place in decode order and costs at most its own step. A stamp behind
// decode order, or past the clip's end, keeps decode order at once.
//
// Decode order starts at step 0 when the clip opens. Where the clip's stamps
// run behind that order from its first pictures on (its first picture's
// stamp moved ahead, so the stream seems to start one picture late), the
// stamps are read that many steps later, so that a seek finds the pictures
// where stepping shows them.
//
// After a seek decode order is not known (unless the input went back to the
// clip's start, where it starts at step 0 as after the open): the first
// picture decoded may be the one whose stamp is wrong. A picture's stamp
// gives its place once its neighbours agree with it (see Anchors); from
// there on the pictures are placed as stepping places them, whatever their
// stamps say. Pictures before the target are kept, the last of them
// standing in for the target's steps should the target's own picture be
// lost, as stepping there would show.
// Pictures decoded before such a place is found are kept as that stand-in
// only when nothing better is found (the player first seeks further back).
#pragma once

#include <cstdint>

class CStepPlacer {
public:
    // The step of a picture without a time stamp.
    static constexpr int64_t kNoStamp = INT64_MIN;

    enum class Kind {
        None,
        Queue, // queue it, repeatsBefore steps after the picture before
        Hold, // keep it until the next picture (or the end) says where it goes
        Before, // before the seek's target: keep it as the picture before
        // Decoded after a seek before any picture's place was found: keep it
        // as the picture before, to be shown only when nothing better is
        // found.
        Unplaced,
    };
    struct SPlace {
        Kind kind = Kind::None;
        int64_t repeatsBefore = 0;
        // The first picture queued since a seek: its repeated steps want the
        // picture kept as the one before.
        bool first = false;
    };
    struct SPlaced {
        SPlace held; // the picture held before this one, if there was one
        SPlace current;
    };

    // A freshly opened clip of `total` steps: decode order starts at step 0.
    void Start(int64_t total);
    // After a seek to step `target` (0-based); `fromStart` when the input
    // was put back to the clip's start, where decode order starts at step 0
    // as after the open.
    void Seek(int64_t target, bool fromStart);
    // A decoded picture: the step its stamp falls on (at most the total;
    // kNoStamp without a stamp) and the packets refused since the picture
    // before.
    SPlaced Take(int64_t stamp, int lost);
    // The end of the input: where the held picture goes (kind None when no
    // picture is held). Nothing after it says otherwise, and it lies within
    // the clip, so its own stamp is taken; but after a seek a picture that
    // came after others whose places were not found stays unplaced.
    SPlace Flush();
    // No picture is queued since the seek yet.
    bool Seeking() const { return m_seeking; }
    // Steps by which the clip's stamps are read later (see above); found from
    // the first pictures after the open. Seeks wait for it.
    int64_t Offset() const { return m_offset; }
    bool OffsetFound() const { return m_offsetFound; }

private:
    // Whether a picture stamped `stamp` has its place there: the next
    // picture (stamped `next`, `lost` packets refused between them) goes on
    // from it, right after it or after the picture before it went on to it
    // too (`before`, kNoStamp when there is none).
    static bool Anchors(int64_t before, int64_t stamp, int64_t next, int lost);
    SPlace Place(int64_t step, int lost);
    SPlace Route(int64_t step);
    SPlace Hold(int64_t step, int lost);
    // After a seek, before decode order is known: places the held picture
    // and this one once the held one's place is found.
    SPlaced Land(int64_t step, int lost);
    // The first pictures after the open: the offset, once a picture's place
    // is found.
    void FindOffset(int64_t step, int lost);

    int64_t m_total = 0;
    int64_t m_target = 0;
    bool m_seeking = false;
    bool m_landing = false; // after a seek, decode order is not found yet
    int64_t m_next = 0; // the step of the next picture in decode order
    bool m_holding = false;
    int64_t m_heldStep = 0;
    int m_heldLost = 0;
    // Stamps of the two pictures before this one since the open or the seek
    // (kNoStamp: none, or no stamp), and the step the last placed one went
    // to.
    int64_t m_stampBefore = kNoStamp;
    int64_t m_lastStamp = kNoStamp;
    int64_t m_lastStep = 0;
    int m_unplaced = 0; // pictures since the seek whose places were not found
    int64_t m_offset = 0;
    bool m_offsetFound = false;
    int m_startPictures = 0;
};
