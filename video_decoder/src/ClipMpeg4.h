// CMpeg4Count: numbers an MPEG-4 part 2 clip's pictures from its headers
// without decoding them, as long as they leave no doubt of what the decoder
// gives. As with MPEG-2 (ClipMpeg2.h) the decoder shows a B picture at once
// and holds an I or P picture until the next I or P comes (or the clip
// ends). Which pictures it gives follows from the headers and the times it
// keeps (ClipMpeg4Headers.h): a picture it refuses or drops is none, and a
// fresh decoder drops the B pictures until its second I or P picture.
//
// The stream's layer header (in the stream's configuration or before the
// first picture) must be one the count reads whole (ReadMpeg4Layer), of the
// picture's size, with the decoder's delay written in it and no B pictures
// when it says there is none; every later one must repeat it. Each packet
// must hold one picture (I, P or B) whose time fields are sound, and before
// it only the headers of a stream's start (no studio profile); the packet
// must carry a stamp, and the clip start with an I picture the decoder
// takes. Anything else (a sprite picture, several pictures or none in a
// packet, a dropped packet, a changed layer) ends the count: past it the
// pictures are found by decoding. A sample an MP4's index lists twice is
// read twice, from one place, and the decoder decodes each read: two
// pictures, and an I picture read twice two keys, each of its own read.
//
// Packed B pictures (DivX's user data says so; XviD writes it too): a
// packet may hold a B picture behind the I or P picture it decodes, which
// the decoder keeps and decodes for the next packet, but only where the
// data of the picture before it decodes without an error: damaged data
// loses it, and no header shows that. Such a packet leaves a doubt; a
// packed stream without B pictures is counted as any other.
//
// Keys: an I picture whose layer header a fresh decoder knows (from the
// configuration or its own packet), with the packing a fresh decoder reads
// from the configuration and the packet; its own picture's number known
// once the next I or P picture comes. A run from a key leaves out the lone
// B pictures that follow it up to the next I or P picture (a fresh decoder
// drops them; see IsLoneMpeg4BPicture). The decoder reads the pictures of
// an XviD build it knows from the user data otherwise: a key's fresh
// decoder must know the build the decode from the start knows there, and a
// build learnt or changed after the first picture (damaged user data before
// it) leaves a doubt, for the decoder starts afresh there and loses its
// references. In a layer of interlaced pictures
// with B pictures, the field times of such a run are counted in steps its
// own first B picture sets: the key is one only where the run then gives
// the same pictures as the decode from the clip's start (the same step,
// times that agree or differ by whole steps), which the count follows the
// run's own times to its first B picture to tell.
#pragma once

#include "ClipAnchors.h"
#include "ClipIndex.h"
#include "ClipMpeg4Headers.h"
#include "ClipPictureCount.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class CMpeg4Count final : public IPictureCount {
public:
    // The count of a stream of pictures `width` x `height` whose
    // configuration is `config` (may be empty) and whose codec tag is `tag`.
    CMpeg4Count(int width, int height, const uint8_t* config, size_t configSize, uint32_t tag);

    void StartAt(int64_t picture) override;
    bool Add(const SPacketMark& mark, const uint8_t* data, size_t size, bool discarded,
        std::vector<SKeyPicture>& keys) override;
    // The held picture is shown.
    void Finish(std::vector<SKeyPicture>& keys) override;
    int64_t Settled() const override { return m_order.Shown(); }
    // Every picture is counted by the packets up to it and the end.
    bool Whole() const override { return true; }

private:
    // A key whose run from it is followed until it is known to give the
    // decode's pictures.
    struct SCandidate {
        SPacketMark mark;
        std::optional<int64_t> picture; // once shown
        bool sure = false;
        CMpeg4Clock run; // the times of a decode from the key
        bool pastLeading = false; // the run has taken the next I or P picture
    };
    // Follows the candidates' runs over the packet read, whose picture the
    // decode from the start takes as `fate`; drops those whose run does not
    // give the same picture.
    void FollowRuns(const SMpeg4Packet& packet, EVopFate fate);
    // Gives the candidates of the keys just shown their pictures.
    void Place(const std::vector<SKeyPicture>& shown);
    // Hands on the keys of the first candidates that are sure and shown.
    void Release(std::vector<SKeyPicture>& keys);

    int m_width = 0;
    int m_height = 0;
    bool m_refused = false; // a configuration or tag the count does not read
    std::optional<SMpeg4Layer> m_layer;
    bool m_configured = false; // the layer header is in the configuration
    // Packed B pictures and the XviD build: as the configuration says, and
    // as the decoder has them now.
    CMpeg4UserDataState m_userData;
    CAnchorOrder m_order;
    bool m_started = false;
    CMpeg4Clock m_clock;
    std::vector<SCandidate> m_candidates; // in file order
};

// Whether an MPEG-4 part 2 packet holds an I picture whose layer header a
// fresh decoder knows (from the stream's configuration `config` or the
// packet), in a layer whose pictures a count from it numbers as the decode
// from the start does (not interlaced with B pictures): where a count may
// start again.
bool StartsWithMpeg4Key(const uint8_t* data, size_t size, const uint8_t* config, size_t configSize);
