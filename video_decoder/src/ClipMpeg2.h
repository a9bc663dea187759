// CMpeg2Count: numbers an MPEG-2 clip's pictures from its headers without
// decoding them, as long as they leave no doubt of what the decoder gives.
// The decoder shows a B picture at once and holds an I or P picture until
// the next I or P comes (or the clip ends); temporal references are not
// read. A fresh decoder started at the I picture of an open group drops the
// B pictures that follow it in the file (shown before it); of a closed group
// it gives them. A broken link changes nothing.
//
// Each packet must hold one whole frame picture: its header with a known
// coding type (the decoder guesses an unknown one), its coding extension,
// slices within the picture's rows (the decoder refuses a picture with a
// slice below them), and only the sequence headers the stream began with;
// the packet must carry a stamp. Keys: an I picture with a group header before it in
// its packet and a stamp to seek to; its own picture's number is known once
// the next I or P picture comes. Anything else (an I picture without a group
// header, field pictures, several pictures or none in a packet, a dropped or
// damaged packet, a changed sequence, a sequence end before more pictures)
// ends the count: past it the pictures are found by decoding, until a key
// decoding found past it.
//
// An MPEG-1 clip is read alike: its pictures carry no extensions (a packet
// with one, or with a picture of another coding type, leaves a doubt).
//
// Damage the count does not see: slices damaged past their headers (the
// decoder conceals them and still gives the picture).
#pragma once

#include "ClipAnchors.h"
#include "ClipIndex.h"
#include "ClipPictureCount.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CMpeg2Count final : public IPictureCount {
public:
    // The count of a stream of pictures `width` x `height`, of MPEG-1 with
    // `mpeg1`.
    CMpeg2Count(int width, int height, bool mpeg1 = false);

    void StartAt(int64_t picture) override;
    bool Add(const SPacketMark& mark, const uint8_t* data, size_t size, bool discarded,
        std::vector<SKeyPicture>& keys) override;
    // The held picture is shown.
    void Finish(std::vector<SKeyPicture>& keys) override;
    int64_t Settled() const override { return m_order.Shown(); }
    // Every picture is counted by the packets up to it and the end.
    bool Whole() const override { return true; }

private:
    int m_width = 0;
    int m_height = 0;
    bool m_mpeg1 = false;
    CAnchorOrder m_order;
    bool m_started = false;
    // Counted on from a key (StartAt): the pictures shown before it are.
    bool m_fromKey = false;
    bool m_dropLeading = false; // the B pictures after the first I that a fresh decoder drops
    bool m_ended = false; // a sequence end came
    // The first sequence header seen, every later one must repeat, and the
    // rows of blocks of its frame pictures.
    std::vector<uint8_t> m_sequence;
    int m_rows = 0;
};

// Whether an MPEG-1 or MPEG-2 packet holds an I picture with a group header before
// it: where a count may start again (see above).
bool StartsWithMpeg2Group(const uint8_t* data, size_t size);
