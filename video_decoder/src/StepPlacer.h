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
// After a seek nothing is in order yet: pictures before the target (or past
// the end) are kept, the last of them standing in for the target's steps
// should the target's own picture be lost, as stepping there would show.
#pragma once

#include <cstdint>

class CStepPlacer {
public:
    enum class Kind {
        None,
        Queue, // queue it, repeatsBefore steps after the picture before
        Hold, // keep it until the next picture (or the end) says where it goes
        Before, // before the seek's target: keep it as the picture before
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
    // After a seek to step `target` (0-based).
    void Seek(int64_t target);
    // A decoded picture: the step its stamp falls on (at most the total; -1
    // without a stamp) and the packets refused since the picture before.
    SPlaced Take(int64_t step, int lost);
    // The end of the input: where the held picture goes (kind None when no
    // picture is held). Nothing after it says otherwise, and it lies within
    // the clip, so its own stamp is taken.
    SPlace Flush();
    // A seek's pictures are not placed yet.
    bool Seeking() const { return m_next < 0; }

private:
    SPlace Place(int64_t step, int lost);
    SPlace Queue(int64_t repeats);
    int64_t Base() const { return Seeking() ? m_target : m_next; }

    int64_t m_total = 0;
    int64_t m_target = 0;
    int64_t m_next = 0; // the step of the next picture in decode order; -1 while seeking
    bool m_holding = false;
    int64_t m_heldStep = 0;
    int m_heldLost = 0;
};
