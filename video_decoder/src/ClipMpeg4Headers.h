// The headers of an MPEG-4 part 2 stream as FFmpeg's decoder reads them, and
// the times it keeps from picture to picture: what the count of a clip's
// pictures (ClipMpeg4.h) needs to tell, for each packet, whether the decoder
// gives a picture for it and which.
//
// The decoder refuses a picture whose header it cannot read whole (a
// quantiser or motion vector range of 0, too few bits left for the
// interlace fields and the quantiser), an I or P picture with fewer bits
// than half its number of macroblocks, and it drops a picture not coded and
// a B picture whose time is not between those of the I or P pictures
// around it (in a layer of interlaced pictures, also one whose field times,
// counted in steps of the first B picture's distance after the layer
// header, are not). Its times are kept in 16 bits where it keeps them so.
#pragma once

#include "ClipAnchors.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Start codes (after 00 00 01) of a picture header and of layer headers.
constexpr uint8_t kMpeg4VopCode = 0xB6;
constexpr uint8_t kMpeg4FirstLayerCode = 0x20;
constexpr uint8_t kMpeg4LastLayerCode = 0x2F;

// The layer header read: what the count needs of it.
struct SMpeg4Layer {
    std::vector<uint8_t> bytes;
    uint32_t resolution = 0; // of the pictures' clock, ticks a second
    int timeBits = 0; // of a picture's time increment
    bool lowDelay = false;
    bool interlaced = false;
    int quantBits = 5; // of a picture's quantiser
    int64_t macroblocks = 0;
};

// Reads a layer header's body (after its start code); false when the count
// does not read it whole: a layer the decoder refuses or reads otherwise
// (studio profile, another shape, sprites, a guessed delay, complexity
// estimation, new prediction, reduced resolution, scalability). `width` and
// `height`, where not 0, must be the layer's.
bool ReadMpeg4Layer(const uint8_t* body, size_t size, int width, int height, SMpeg4Layer& layer);

// What one picture header says.
struct SMpeg4Vop {
    EPictureCoding coding = EPictureCoding::None;
    int64_t secondsAdded = 0;
    int64_t increment = 0;
    bool coded = true;
    // A header the decoder cannot read whole: it refuses the picture.
    bool refused = false;
    // Bits of the packet left after the header.
    int64_t bitsLeft = 0;
};

// What the user data says: DivX's whether the stream packs a B picture
// behind the picture before it in the same packet, and the XviD build (the
// decoder reads the pictures of the builds it knows otherwise, its inverse
// transform among them).
struct SMpeg4UserData {
    std::optional<bool> packed;
    std::optional<int> xvidBuild;
};

// What one packet (or the configuration, which holds no picture) holds, read
// from its start codes.
struct SMpeg4Packet {
    std::optional<SMpeg4Layer> layer;
    std::optional<int64_t> groupSeconds; // the time a group header sets
    // What the user data before the picture says.
    SMpeg4UserData said;
    // Only the picture's start code: no header before it, nothing after.
    bool lonePicture = false;
    SMpeg4Vop vop;
};

// Reads the start codes of one packet of `size` bytes; false when they
// leave a doubt. `layer` is the one known before it (null for none).
bool ReadMpeg4Packet(
    const uint8_t* data, size_t size, int width, int height, const SMpeg4Layer* layer, SMpeg4Packet& packet);

// What the user data before a packet's first picture says (the last such
// text read of each kind).
SMpeg4UserData Mpeg4UserDataOf(const uint8_t* data, size_t size);

// What a decoder has of the user data: the stream configuration's, then each
// packet's over it. A fresh decoder started at a key has what the
// configuration and the key's packet say, and decodes on as the decode from
// the start only where that is what the decode from the start has there.
class CMpeg4UserDataState {
public:
    explicit CMpeg4UserDataState(const SMpeg4UserData& config = {})
        : m_config(config)
        , m_now(config)
    {
    }
    void Restart() { m_now = m_config; }
    // What the decoder has after a packet whose user data says `said`.
    SMpeg4UserData After(const SMpeg4UserData& said) const { return Over(m_now, said); }
    void Take(const SMpeg4UserData& said) { m_now = After(said); }
    const SMpeg4UserData& Now() const { return m_now; }
    // Whether a fresh decoder started at the packet just taken, whose user
    // data says `said`, has what this decoder has now.
    bool FreshAlike(const SMpeg4UserData& said) const;

private:
    static SMpeg4UserData Over(SMpeg4UserData base, const SMpeg4UserData& said);
    SMpeg4UserData m_config;
    SMpeg4UserData m_now;
};

// What the decoder does with a picture.
enum class EVopFate {
    Anchor, // an I or P picture decoded (held until the next one comes)
    ShownB, // a B picture decoded and shown at once
    Dropped, // no picture, the header read (not coded, or a B picture out of time or without references)
    Refused, // no picture: the header or the picture's size refused
};

// The times and references a decoder keeps from picture to picture.
class CMpeg4Clock {
public:
    // A picture of `packet` (its layer header read, or the configuration's
    // read again before the decoder's first whole picture header, with
    // `configured`) in a layer `layer`: what the decoder does with it.
    EVopFate Take(const SMpeg4Packet& packet, const SMpeg4Layer& layer, bool configured);
    // The step of the field times (0 until a B picture set it).
    int FieldStep() const { return m_fieldStep; }
    int64_t LastAnchorTime() const { return m_lastAnchorTime; }

private:
    int64_t m_seconds = 0; // of the last I or P picture
    int64_t m_lastSeconds = 0; // of the one before it
    int64_t m_lastAnchorTime = 0;
    uint16_t m_anchorGap = 0;
    int m_fieldStep = 0;
    int m_references = 0; // I or P pictures decoded, up to 2
    int64_t m_headers = 0; // picture headers read whole
};

// Whether a packet holds only one B picture's header and data: after a key
// a fresh decoder drops such a picture for want of references, and one kept
// from it would change the step of its field times (see CMpeg4Clock). A run
// from a key leaves them out until a packet whose first picture is no B
// picture (see EndsMpeg4Leading).
bool IsLoneMpeg4BPicture(const uint8_t* data, size_t size);
bool EndsMpeg4Leading(const uint8_t* data, size_t size);

// The lone B pictures right after a run's MPEG-4 part 2 key, which the run
// leaves out (see IsLoneMpeg4BPicture).
class CMpeg4Leading {
public:
    // A run begins: from an MPEG-4 part 2 key, or otherwise.
    void Begin(bool fromMpeg4Key) { m_withholding = fromMpeg4Key; }
    // Whether the run leaves out its next packet after the key.
    bool Withholds(const uint8_t* data, size_t size)
    {
        if (!m_withholding)
            return false;
        if (IsLoneMpeg4BPicture(data, size))
            return true;
        m_withholding = !EndsMpeg4Leading(data, size);
        return false;
    }

private:
    bool m_withholding = false;
};
