// CMpeg4Count: numbers an MPEG-4 part 2 clip's pictures from its headers
// without decoding them, as long as they leave no doubt of what the decoder
// gives. As with MPEG-2 (ClipMpeg2.h) the decoder shows a B picture at once
// and holds an I or P picture until the next I or P comes (or the clip
// ends); a fresh decoder drops the B pictures that follow its first I
// picture in the file, whatever the group header says. The decoder also
// drops a B picture whose time is not between those of the I or P pictures
// around it: the times are followed as the decoder keeps them (a group
// header sets their seconds), and such a B picture ends the count.
//
// The stream's layer header (in the stream's configuration or before the
// first picture) must be one the count reads whole: rectangular, progressive,
// without sprites, 4:2:0, the picture's size, with the decoder's delay
// written in it and no B pictures when it says there is none; every later
// one must repeat it. Each packet must hold one coded picture (I, P or B)
// whose time fields are sound, and before it only the headers of a stream's
// start (no studio profile, no DivX user data, whose packed B pictures the
// decoder unpacks); the packet must carry a stamp. Keys: an I picture whose
// layer header a fresh decoder knows (from the configuration or its own
// packet); its own picture's number is known once the next I or P picture
// comes. Anything else (a picture not coded, a sprite picture, several
// pictures or none in a packet, a dropped or damaged packet, a changed layer)
// ends the count: past it the pictures are found by decoding.
#pragma once

#include "ClipAnchors.h"
#include "ClipIndex.h"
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

    // The layer header read: what the count needs of it.
    struct SLayer {
        std::vector<uint8_t> bytes;
        uint32_t resolution = 0; // of the pictures' clock, ticks a second
        int timeBits = 0; // of a picture's time increment
        bool lowDelay = false;
    };

private:
    int m_width = 0;
    int m_height = 0;
    bool m_refused = false; // a configuration or tag the count does not read
    std::optional<SLayer> m_layer;
    bool m_configured = false; // the layer header is in the configuration
    CAnchorOrder m_order;
    bool m_started = false;
    // Since the first I picture: the B pictures a fresh decoder drops.
    bool m_dropLeading = false;
    // The times as the decoder keeps them, in units of the layer's clock.
    int64_t m_seconds = 0; // of the last I or P picture
    int64_t m_lastSeconds = 0; // of the one before it
    int64_t m_anchorTime = 0;
    int64_t m_anchorGap = 0; // between the last two I or P pictures
};

// Whether an MPEG-4 part 2 packet holds an I picture whose layer header a
// fresh decoder knows (from the stream's configuration `config` or the
// packet): where a count may start again.
bool StartsWithMpeg4Key(const uint8_t* data, size_t size, const uint8_t* config, size_t configSize);
