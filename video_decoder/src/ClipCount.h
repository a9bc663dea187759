// CPacketCount: numbers an H.264 or HEVC clip's pictures from its packets without
// decoding them, as long as the packets leave no doubt that the decoder
// gives exactly the same pictures in the same places: each packet holds one
// whole picture (its NAL units and slice headers sound, one first slice),
// every packet has its shown stamp, decode stamps rise, the shown stamps
// fill the frame rate's places one by one with none twice or missing, the
// pictures' order counts (which the decoder shows them by) run in the
// stamps' order, a packet waits behind no more pictures than the decoder
// holds back, and the clip starts at an IDR picture (or, for HEVC, a CRA
// picture, whose skipped leading pictures leave a doubt). Picture k is then
// the one in place k.
//
// HEVC is read alike (ClipHevc.h): each packet one picture whose slice
// segment headers read whole and sound (a later one the decoder refuses
// loses the picture it would have shown at that packet), shown (its output
// flag set), of a layer and a sequence set the stream began with; no BLA
// picture, no end of sequence, no IDR picture that drops pictures not yet
// shown. An IDR picture may have leading pictures after it in the file
// (shown before it, after every picture before it); a CRA picture is a key
// where nothing before it in the file is shown after it.
//
// Keys are where a decode may start: an IDR picture that comes when every
// place before its own is filled and none after it is (nothing crosses it)
// has the number of the packets before it; a picture with a recovery point
// (the I pictures of open groups, the start of each refresh of a clip
// refreshed bit by bit) gives every picture from the recovery point's on,
// when no picture before it in the file is shown after its own: an I
// picture's at once, a refresh's from as far again past the point it names
// (x264's refreshes, decoded from their start, still differ from the decode
// from the clip's start up to there).
//
// The first packet that leaves a doubt (a damaged, refused, repeated, lost
// or restamped one, an edit list's dropped packets, fields in packets of
// their own) ends the count: past it the pictures must be found by decoding,
// until an IDR key whose picture decoding found starts a count again. What
// was counted before it stays right, as no packet after it changes the
// pictures the decoder gave before. A reference picture missing, or one
// whose slice header does not read (its reference marking unknown), leaves
// the keys since the last IDR picture no places to start from for the
// pictures past it (KeysSoundThrough). Damage the count does not see, as it
// does not change which pictures come where: a picture whose coded data
// (past its slice headers) is damaged is shown in its place, concealed from
// the pictures decoded before it, which differ between a decode from the
// clip's start and a seek's decode from a key (so may the pictures after
// it, up to the next IDR picture); a header that reads whole and in order
// but names references the decoder does not hold (concealed alike); and a
// damaged recovery point that still reads whole and names a nearer recovery
// than the encoder's (a seek to a picture in between shows what the decoder
// makes of it from the key).
#pragma once

#include "ClipHeaders.h"
#include "ClipHevc.h"
#include "ClipIndex.h"
#include "ClipOrder.h"
#include "ClipPictureCount.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Reads an HEVC stream's configuration, an hvcC record or parameter sets
// after start codes, into `sets`, and the length prefix of the NAL units of
// its packets (0 for start codes); false where it does not read.
bool ReadHevcConfig(const uint8_t* config, size_t size, CHevcSets& sets, int& nalLengthSize);
// The same for H.264: an avcC record or parameter sets after start codes.
bool ReadH264Config(const uint8_t* config, size_t size, CH264Sets& sets, int& nalLengthSize);
// What an H.264 packet holds: its picture's first slice header, and its
// recovery point if it has one.
struct SAccessUnit {
    bool idr = false;
    SSliceHeader slice;
    bool recovers = false;
    SRecoveryPoint recovery;
    // A slice header of a reference picture that does not read sound: how
    // the decoder keeps references from it on is not known.
    bool referenceRefused = false;
};
// Reads the packet's NAL units (each after a length prefix of
// `nalLengthSize` bytes, or with 0 after a start code, as in an MPEG
// transport stream); false unless they chain exactly to its end,
// are of the kinds a picture's packet carries, and hold exactly one picture
// (slice headers sound against the parameter sets, one slice that starts
// the picture, first). Parameter sets it carries become known. A refused
// reference slice header is noted in `unit` (referenceRefused).
bool ReadAccessUnit(const uint8_t* data, size_t size, int nalLengthSize, CH264Sets& sets, SAccessUnit& unit);
// Whether the packet holds a slice of an IDR picture (of HEVC with `hevc`).
bool HoldsIdrSlice(const uint8_t* data, size_t size, int nalLengthSize, bool hevc = false);
// The NAL unit type of an HEVC packet's first slice segment; -1 where its
// units do not read or hold none.
int HevcSliceType(const uint8_t* data, size_t size, int nalLengthSize);
// Reads an HEVC packet's NAL units as ReadAccessUnit does an H.264 one: one
// picture, its first slice segment first (`slice`) and every segment sound,
// and every
// other unit of a kind that leaves the decoder's pictures as they are.
bool ReadHevcPicture(const uint8_t* data, size_t size, int nalLengthSize, CHevcSets& sets, SHevcSlice& slice);

// The codecs counted from their packets.
enum class ECountedCodec { H264, Hevc };

class CPacketCount final : public IPictureCount {
public:
    // The count of a stream of decoder configuration `config` (the
    // stream's avcC or hvcC record, which gives the NAL units' length prefix
    // and the parameter sets; or the parameter sets after start codes, or
    // nothing, for a stream whose units follow start codes and carry their
    // sets), `picturesPerStamp` (the frame rate times
    // the stream's time base), the decoder holding `heldBack` pictures back
    // for reordering; false when the configuration cannot be read.
    static bool For(const uint8_t* config, size_t size, double picturesPerStamp, int heldBack, CPacketCount& count,
        ECountedCodec codec = ECountedCodec::H264);

    // Counts on from an IDR key whose picture is `picture` (found by
    // decoding): its packet is the first to be added.
    void StartAt(int64_t picture) override;
    // The next packet of the stream in file order, `discarded` where the
    // demuxer marks it dropped. False when it leaves a doubt (the count ends
    // there; nothing is changed). Keys it settles (its own or earlier ones,
    // see m_confirming) are appended to `keys`, in file order.
    bool Add(const SPacketMark& mark, const uint8_t* data, size_t size, bool discarded,
        std::vector<SKeyPicture>& keys) override;
    // The end of the clip, counted whole: the keys still waiting for a
    // picture shown after them to show their order count sound.
    void Finish(std::vector<SKeyPicture>& keys) override;
    // Pictures whose places are all filled: pictures 0 to Settled() - 1.
    int64_t Settled() const override { return m_next; }
    // Whether every place up to the last packet's is filled (at the end:
    // the count is the clip's length).
    bool Whole() const override { return m_ahead.empty(); }
    // A reference picture missing, or one whose slice header does not read
    // sound (its reference marking unknown: the decoder may drop the
    // picture, or keep other references than the encoder's): the pictures
    // after it refer, through reference lists that reach further back or
    // hold other pictures, to pictures before the keys since the last IDR
    // picture, which a decode from such a key lacks.
    int64_t KeysSoundThrough() const override { return m_keysSoundThrough; }

private:
    // What the count takes of a packet's one picture, of either codec.
    struct SPicture {
        // Begins the order counts again: every picture before it in the
        // file is shown before it.
        bool idr = false;
        // May be followed in the file by pictures shown before it (an
        // HEVC IDR picture's decodable leading pictures).
        bool leading = false;
        // A key where no picture before it in the file is shown after it
        // (an HEVC CRA picture; its skipped leading pictures are shown
        // before it).
        bool randomAccess = false;
        int64_t count = 0; // the order count
        SAccessUnit unit; // H.264: the recovery point
    };
    // Reads the packet's picture, its order count from `order`; false when
    // it leaves a doubt.
    bool ReadPicture(const uint8_t* data, size_t size, CPictureOrder& order, CHevcOrder& hevcOrder, SPicture& picture);

    // A key whose recovery point has not come yet: the reference picture of
    // frame number `frameNum`.
    struct SPendingKey {
        SKeyPicture key;
        uint32_t frameNum = 0;
        int waited = 0;
    };
    // Whether a picture of order count `count` in place `slot` is shown in
    // its place among the pictures before it.
    bool InOrder(int64_t slot, int64_t count, bool idr) const;
    // Takes in the order count of the picture counted last.
    void KeepOrder(int64_t slot, int64_t count, bool idr);
    // Keys waiting for their recovery point, given the picture counted last.
    void Recover(const SAccessUnit& unit, int64_t slot);
    // Hands on the keys whose first right picture lies more than `after`
    // places before the first place not yet filled.
    void Release(int64_t after, std::vector<SKeyPicture>& keys);

    int m_nalLengthSize = 4;
    bool m_hevc = false;
    CH264Sets m_sets; // the parameter sets known so far
    CHevcSets m_hevcSets;
    double m_picturesPerStamp = 1;
    int m_heldBack = 0;
    int64_t m_read = 0;
    int64_t m_base = 0; // the place of the first packet
    int64_t m_firstPts = 0;
    int64_t m_lastDts = SPacketMark::kNoStamp;
    int64_t m_next = 0; // the first place not yet filled
    int64_t m_lastIdr = 0; // the place of the last IDR picture
    // A long-term reference marked since the last IDR picture: a decoder
    // started at a later recovery point lacks it, and keeps other
    // short-term references than the decode from the start, which the
    // long-term one crowds out; such a key is no place to start from.
    CLongTermHold m_longTerm;
    int64_t m_keysSoundThrough = INT64_MAX;
    std::vector<int64_t> m_ahead; // places filled past m_next
    CPictureOrder m_order;
    CHevcOrder m_hevcOrder;
    // Places and order counts of the last pictures since the last IDR
    // picture, and the highest count of those before them.
    std::vector<std::pair<int64_t, int64_t>> m_counts;
    bool m_hasFloor = false;
    int64_t m_floor = 0;
    std::vector<SPendingKey> m_pending;
    // Keys found, until a picture shown after the first one they give right
    // has been counted in order: a damaged order count of the key's own
    // picture shows then.
    std::vector<SKeyPicture> m_confirming;
};
