// CPacketCount: numbers an H.264 clip's pictures from its packets without
// decoding them, as long as the packets leave no doubt that the decoder
// gives exactly the same pictures in the same places: each packet holds one
// whole picture (its NAL units and slice headers sound, one first slice),
// every packet has its shown stamp, decode stamps rise, the shown stamps
// fill the frame rate's places one by one with none twice or missing, a
// packet waits behind no more
// pictures than the decoder holds back, and the clip starts at an IDR
// picture. Picture k is then the one in place k, and an IDR picture that
// comes when every place before its own is filled and none after it is
// (nothing crosses it) has the number of the packets before it.
//
// The first packet that leaves a doubt (a damaged, refused, repeated, lost
// or restamped one, an edit list's dropped packets, fields in packets of
// their own) ends the count: past it the pictures must be found by decoding,
// until an IDR key whose picture decoding found starts a count again. What
// was counted before it stays right, as no packet after it changes the
// pictures the decoder gave before.
#pragma once

#include "ClipHeaders.h"
#include "ClipIndex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CPacketCount {
public:
    // The count of a stream of decoder configuration `config` (the
    // stream's avcC record, which gives the NAL units' length prefix and
    // the picture parameter sets), `picturesPerStamp` (the frame rate times
    // the stream's time base), the decoder holding `heldBack` pictures back
    // for reordering; false when the configuration cannot be read.
    static bool For(const uint8_t* config, size_t size, double picturesPerStamp, int heldBack, CPacketCount& count);

    // Counts on from an IDR key whose picture is `picture` (found by
    // decoding): its packet is the first to be added.
    void StartAt(int64_t picture);
    // The next packet of the stream in file order, `discarded` where the
    // demuxer marks it dropped. False when it leaves a doubt (the count ends
    // there; nothing is changed). `keyPicture` is the number of the
    // packet's picture when it is an IDR key to decode from, else -1.
    bool Add(const SPacketMark& mark, const uint8_t* data, size_t size, bool discarded, int64_t& keyPicture);
    // Pictures whose places are all filled: pictures 0 to Settled() - 1.
    int64_t Settled() const { return m_next; }
    // Whether every place up to the last packet's is filled (at the end:
    // the count is the clip's length).
    bool Whole() const { return m_ahead.empty(); }

private:
    int m_nalLengthSize = 4;
    CH264Sets m_sets; // the parameter sets known so far
    double m_picturesPerStamp = 1;
    int m_heldBack = 0;
    int64_t m_read = 0;
    int64_t m_base = 0; // the place of the first packet
    int64_t m_firstPts = 0;
    int64_t m_lastDts = SPacketMark::kNoStamp;
    int64_t m_next = 0; // the first place not yet filled
    std::vector<int64_t> m_ahead; // places filled past m_next
};

// What an H.264 packet of length-prefixed NAL units holds.
struct SAccessUnit {
    bool idr = false;
};
// Reads the packet's NAL units; false unless they chain exactly to its end,
// are of the kinds a picture's packet carries, and hold exactly one picture
// (slice headers sound against the parameter sets, one slice that starts
// the picture, first). Parameter sets it carries become known.
bool ReadAccessUnit(const uint8_t* data, size_t size, int nalLengthSize, CH264Sets& sets, SAccessUnit& unit);
