// CVp8Count: numbers a VP8 clip's pictures from its frames' headers without
// decoding them, as long as the headers leave no doubt that the decoder
// gives a picture for each shown frame and none for the others. VP8 has no
// reordering and one frame a packet: each shown frame is the next picture,
// a hidden one (an alternate reference) gives none.
//
// FFmpeg's decoder refuses a frame only for what its first partition's
// header says: a frame tag, a key frame's start code and size, a first
// partition within the packet, and the partitions of coefficients it names
// chaining within the packet, none empty; an inter frame before the first
// key frame gives nothing. What comes after (the blocks' data) never makes
// it refuse the frame. So each packet must read as a frame the decoder
// takes, of the stream's own size; any other (damaged, cut, of another
// size, dropped by the demuxer) ends the count: past it the pictures are
// found by decoding, until a key that decoding found past it.
//
// Keys: a shown key frame. A key frame replaces every reference and resets
// the probabilities, segmentation and filter deltas, so a decode from it
// gives the same pictures as one from the clip's start.
#pragma once

#include "ClipIndex.h"
#include "ClipPictureCount.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CVp8Count final : public IPictureCount {
public:
    // The count of a stream of pictures `width` x `height`.
    CVp8Count(int width, int height);

    bool Add(const SPacketMark& mark, const uint8_t* data, size_t size, bool discarded,
        std::vector<SKeyPicture>& keys) override;
    void StartAt(int64_t picture) override;
    void Finish(std::vector<SKeyPicture>&) override { }
    int64_t Settled() const override { return m_pictures; }
    bool Whole() const override { return true; }

private:
    int m_width = 0;
    int m_height = 0;
    int64_t m_pictures = 0;
    // A key frame has been read: the decoder holds every reference.
    bool m_keyed = false;
};

// What a VP8 frame's headers say, when the decoder takes it.
struct SVp8Frame {
    bool key = false;
    bool shown = false;
    int width = 0; // key frames only
    int height = 0;
};
// Reads a VP8 frame's tag, a key frame's start code and size, and its first
// partition's header as far as the partitions of coefficients; false where
// FFmpeg's decoder refuses the frame.
bool ReadVp8Frame(const uint8_t* data, size_t size, SVp8Frame& frame);
// Whether a VP8 packet is a key frame the decoder takes.
bool StartsWithVp8Key(const uint8_t* data, size_t size);
