// CParameterTrail: the H.264 and HEVC parameter sets a decoder from a clip's
// start has read by each place of the file. A decoder started afresh at a
// key knows only the stream's configuration: where the sets come in the
// packets (a transport stream, an elementary stream) and only before the
// first picture, or change on the way, it refuses every picture from the
// key on. A run from a key first gives its decoder the sets in force there
// (SKeyPicture::sets), as one packet of the stream's own NAL units, with
// the encoder's version text where an H.264 stream names it (the decoder
// decodes by it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CParameterTrail {
public:
    using CSets = std::shared_ptr<const std::vector<uint8_t>>;

    // For a stream of H.264 (HEVC with `hevc`) whose packets hold their NAL
    // units after a length prefix of `nalLengthSize` bytes, or (0) after
    // start codes; a negative size follows nothing (another codec).
    CParameterTrail(int nalLengthSize = -1, bool hevc = false);

    // Starts again at the packet at `pos` in the file with the sets `sets`
    // in force there (a pass resumed at a key), or with none.
    void Restart(const CSets& sets = nullptr, int64_t pos = -1);
    // Takes in the sets a packet of the stream at `pos` carries, in file
    // order (those before its first picture's slices: an access unit's sets
    // come before its slices).
    void Take(const uint8_t* data, size_t size, int64_t pos);
    // The sets read before the packet at `pos` (the latest of each type and
    // number, video sets first, then sequence and picture sets), as one
    // packet of the stream's format; null when none were read. `pos` -1
    // (not known) gives those read so far.
    CSets Before(int64_t pos) const;
    bool Follows() const { return m_nalLengthSize >= 0; }

private:
    struct SUnit {
        int type = 0;
        uint32_t id = 0;
        std::vector<uint8_t> bytes;
    };
    // Takes in one unit; false where the packet's sets end (a slice).
    bool TakeUnit(const uint8_t* nal, size_t length, int64_t pos);
    // The sets of m_units as a packet.
    CSets Packed() const;

    int m_nalLengthSize = -1;
    bool m_hevc = false;
    std::vector<SUnit> m_units; // ordered by type, then number
    size_t m_bytes = 0;
    // The sets in force from the packet after each place on, in file order.
    std::vector<std::pair<int64_t, CSets>> m_changes;
    CSets m_start; // before the first change
};

// Gives a decoder just made the parameter sets `sets` (see
// CParameterTrail::Before); nothing for null.
struct AVCodecContext;
void GiveSets(AVCodecContext* decoder, const CParameterTrail::CSets& sets);
