// CHevcSets: the HEVC parameter sets of a stream as far as the count of its
// packets (ClipCount.h) reads them, the check of a picture's first slice
// segment header against them (every field read whole and within the
// bounds the decoder holds it to, as for H.264 in ClipHeaders.h), and the
// picture order counts as FFmpeg's decoder derives them. Sets of kinds the
// count does not read (layers, screen content, scaling lists of 4:4:4)
// make a stream's pictures doubtful, which only costs their decoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A short-term reference set: how many pictures before and after the
// current one it names, and how many of them the current picture uses.
struct SHevcReferenceSet {
    std::vector<int> before; // order count deltas, nearest first
    std::vector<int> after;
    std::vector<bool> beforeUsed;
    std::vector<bool> afterUsed;
    int Used() const;
};

struct SHevcSequenceSet {
    bool known = false;
    std::vector<uint8_t> bytes; // the unit as read: a changed set shows
    int chromaFormat = 1;
    bool separatePlanes = false;
    int lumaDepth = 8;
    int pocLsbBits = 4;
    uint32_t blockRows = 1; // rows of coding tree blocks
    uint32_t blockColumns = 1;
    bool sao = false;
    std::vector<SHevcReferenceSet> referenceSets;
    bool longTerm = false;
    std::vector<bool> longTermUsed; // of the sets' long-term pictures
    bool temporalMvp = false;
};

struct SHevcPictureSet {
    bool known = false;
    uint32_t sequenceSet = 0;
    bool dependentSlices = false;
    bool outputFlag = false;
    int extraSliceHeaderBits = 0;
    bool cabacInit = false;
    uint32_t refs0 = 1;
    uint32_t refs1 = 1;
    int initQp = 26;
    bool sliceChromaOffsets = false;
    bool weighted = false;
    bool weightedBi = false;
    bool tiles = false;
    uint32_t tileColumns = 1;
    uint32_t tileRows = 1;
    bool entropySync = false;
    bool loopFilterAcrossSlices = false;
    bool deblockingOverride = false;
    bool deblockingDisabled = false;
    bool listsModification = false;
    bool headerExtension = false;
    bool chromaOffsetList = false;
};

// What a picture's first slice segment says of it.
struct SHevcSlice {
    int type = 0; // the NAL unit type
    int temporalId = 0;
    bool noOutputOfPrior = false;
    uint32_t pictureSet = 0;
    uint32_t sequenceSet = 0;
    bool output = true;
    uint32_t pocLsb = 0;
    // The order count differences of the pictures its short-term reference
    // set names: those it uses and those it keeps for later pictures.
    std::vector<int> shortTerm;
};

enum : int {
    kHevcRadlN = 6, // the first leading picture's type
    kHevcRaslN = 8,
    kHevcRaslR = 9,
    kHevcBlaFirst = 16,
    kHevcBlaLast = 18,
    kHevcIdrWithLeading = 19,
    kHevcIdr = 20,
    kHevcCra = 21,
    kHevcIrapLast = 23, // random access types end here (two reserved)
};

class CHevcSets {
public:
    // A sequence or picture parameter set NAL unit (its two header bytes
    // first); false when it cannot be read, is of a kind the count does not
    // read, or changes a sequence set already known (the decoder begins a
    // new sequence there).
    bool ReadSequenceSet(const uint8_t* nal, size_t length);
    bool ReadPictureSet(const uint8_t* nal, size_t length);
    // Whether the first slice segment of a picture (a NAL unit of a slice
    // type) reads whole and sound against the sets known.
    bool ReadSlice(const uint8_t* nal, size_t length, SHevcSlice& slice) const;
    // Whether a later slice segment of the picture whose first is `first`
    // reads whole and sound alike: the decoder refuses the packet of a
    // picture with a slice it cannot read, and with it the picture it
    // would have shown then.
    bool ReadLaterSlice(const uint8_t* nal, size_t length, const SHevcSlice& first) const;
    const SHevcSequenceSet& SequenceOf(const SHevcSlice& slice) const
    {
        return m_sequence[m_picture[slice.pictureSet].sequenceSet];
    }

private:
    // A slice segment header; the first of its picture without `first`.
    bool ReadSegment(const uint8_t* nal, size_t length, const SHevcSlice* first, SHevcSlice& slice) const;

    static constexpr uint32_t kSequenceSets = 16;
    static constexpr uint32_t kPictureSets = 64;
    SHevcSequenceSet m_sequence[kSequenceSets];
    SHevcPictureSet m_picture[kPictureSets];
};

// The number of an HEVC video, sequence or picture parameter set NAL unit
// (its two header bytes first): the one a later unit of the same type and
// number replaces. False when it cannot be read.
bool HevcParameterSetId(const uint8_t* nal, size_t length, uint32_t& id);

// The order counts of an HEVC stream's pictures in decoding order, as
// FFmpeg's decoder derives them from the last picture of the lowest
// temporal layer, and the leading pictures it skips: those of the clip's
// first CRA picture.
class CHevcOrder {
public:
    // The order count of the next picture; false where the decoder skips
    // it or where this count does not follow the decoder (a BLA picture,
    // a new sequence set).
    bool Next(const SHevcSequenceSet& sequence, const SHevcSlice& slice, int64_t& count);
    // Whether the decoder holds every picture the short-term reference set
    // of the picture Next counted last (`slice`, at order count `count`)
    // names. For one it lacks (a damaged set) FFmpeg makes up a picture of
    // that count, and refuses a later picture of the same count as long as
    // it holds the made-up one. Held after it: the pictures it named and
    // its own.
    bool HoldsReferences(const SHevcSlice& slice, int64_t count);

private:
    int m_lastTid0 = 0;
    int64_t m_skipUpTo = INT64_MAX; // RASL pictures up to this count are skipped
    uint32_t m_sequenceSet = UINT32_MAX;
    bool m_begins = false; // the last picture counted holds no earlier one
    std::vector<int64_t> m_held;
};
