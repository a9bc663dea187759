// CVp9Count: numbers a VP9 clip's pictures from its frames' uncompressed
// headers without decoding them, as long as the headers leave no doubt that
// the decoder gives a picture for each shown frame and none for the others.
// VP9 has no reordering: each shown frame (and each frame that shows one
// decoded before) is the next picture.
//
// A packet holds one frame, or several after a superframe index that must
// split it exactly. Each frame must read whole and be one the decoder takes:
// profile 0 (8 bits, 4:2:0; other profiles are decoded), the frame marker,
// the sync code, the stream's own picture size (a change of size is
// decoded), references it names already decoded, no sign bias but the
// alt-ref's (another changes the compressed header's syntax), the stream's
// own tiles, a compressed header and tiles whose sizes chain within the
// frame, each starting without its marker bit set; and its time must be its
// first picture's place at the stream's frame rate (VP9 shows its frames in
// the order they come, a packet's frames at one time; where the container
// names no rate, the one the demuxer guessed; without either, after the
// packet's before). Any other packet (damaged, dropped by the demuxer, lost,
// stored twice, even under a time of its own, re-timed, or, in MP4 and MOV,
// cut short: ClipSampleGaps.h) ends the count:
// past it the pictures are found by decoding, until a key that decoding
// found past it. A frame decoded twice, or after one lost, is often no
// picture: decoded with other probabilities than the encoder's, its data
// runs out and the decoder refuses it, and the frames after it, up to the
// next key (or to the clip's end, after a superframe whose first frame the
// decoder refused: DecoderFeed.h).
//
// Keys: a packet whose first frame is a key frame and that shows a picture.
// A key frame refreshes every reference and resets every probability
// context, so a decode from the key's packet gives the same pictures as one
// from the clip's start. Intra-only frames are no keys: they keep the
// references they do not refresh and may keep the contexts.
//
// Damage the count does not see: tile data damaged past its first byte, a
// packet cut short where its container stores its size alone (Matroska,
// WebM, IVF), and header values that still read as an encoder writes them (a
// probability update of the compressed header, which probability context a
// frame loads). The decoder refuses such a frame, and often the frames after it,
// only when its tiles run out of data well before their last block, which
// the headers cannot tell.
#pragma once

#include "ClipIndex.h"
#include "ClipPictureCount.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CVp9Count final : public IPictureCount {
public:
    // The count of a stream of pictures `width` x `height`, `picturesPerStamp`
    // the frame rate times the stream's time base (0 when not known).
    CVp9Count(int width, int height, double picturesPerStamp = 0);

    // The next packet of the stream in file order, `discarded` where the
    // demuxer marks it dropped or damaged. False when it leaves a doubt (the
    // count ends there; nothing is changed). A key it is is appended to
    // `keys`.
    bool Add(const SPacketMark& mark, const uint8_t* data, size_t size, bool discarded,
        std::vector<SKeyPicture>& keys) override;
    // Counts on from a key whose picture is `picture` (found by decoding):
    // its packet is the first to be added.
    void StartAt(int64_t picture) override;
    // Every key is settled by its own packet, every picture by its frame.
    void Finish(std::vector<SKeyPicture>&) override { }
    // Pictures counted: pictures 0 to Settled() - 1.
    int64_t Settled() const override { return m_pictures; }
    bool Whole() const override { return true; }
    // The decoder refuses a frame whose tiles' data runs out before their
    // last block.
    bool DoubtsCutShort() const override { return true; }

private:
    // What one frame is, read from its headers.
    struct SFrame {
        bool showsExisting = false;
        int existing = 0; // the reference shown again
        bool key = false;
        bool shown = false;
        uint8_t refresh = 0; // the references it replaces
        int tiles = -1; // its tile columns' and rows' logarithms, packed
    };
    // Reads one frame's headers against the references held; false when it
    // leaves a doubt.
    bool ReadFrame(const uint8_t* data, size_t size, SFrame& frame) const;

    int m_width = 0;
    int m_height = 0;
    int64_t m_pictures = 0;
    double m_picturesPerStamp = 0;
    // The time of the last packet counted (none at a start), and of the
    // first with the number of its picture.
    int64_t m_lastStamp = SPacketMark::kNoStamp;
    int64_t m_firstStamp = SPacketMark::kNoStamp;
    int64_t m_firstPicture = 0;
    // Which of the decoder's eight references hold a picture.
    std::array<bool, 8> m_held {};
    // The stream's tiles, as its first frame counted has them (-1: none yet).
    int m_tiles = -1;
    // The last packet counted, to tell it stored again.
    uint32_t m_lastSize = 0;
    uint32_t m_lastHash = 0;
};

// Splits a VP9 packet into its frames: after a superframe index, the frames
// it lists, which must fill the packet before the index exactly; else the
// packet is one frame. False when an index is there but does not split the
// packet exactly, or a frame would be empty.
bool SplitVp9Packet(const uint8_t* data, size_t size, std::vector<std::pair<size_t, size_t>>& frames);
// Whether a VP9 packet's first frame is a key frame: its frame marker, a
// key frame's type and sync code.
bool StartsWithVp9Key(const uint8_t* data, size_t size);
