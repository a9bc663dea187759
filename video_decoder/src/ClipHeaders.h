// CH264Sets: the H.264 parameter sets of a stream, as far as the count of
// its packets (ClipCount.h) reads them, and the check of a slice's header
// against them: every field read whole and within its bounds. A header the
// decoder would refuse (a damaged one) almost never passes (what passes and
// the decoder still drops shows in the order counts, see ClipOrder.h); sets of kinds
// the count does not read (scaling matrices, slice groups) make a stream's
// slices doubtful, which only costs their decoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SSequenceSet {
    bool known = false;
    int chromaFormat = 1;
    bool separatePlanes = false;
    int lumaDepth = 8;
    int frameNumBits = 4;
    int pocType = 0;
    int pocLsbBits = 4;
    bool pocAlwaysZero = false;
    // Order counts of type 1: the offsets of a non-reference picture and of
    // the bottom field, and those of the reference frames of one cycle.
    int offsetForNonReference = 0;
    int offsetToBottomField = 0;
    std::vector<int> referenceOffsets;
    bool frameBlocksOnly = true;
    // B slices' direct prediction by 8x8 blocks: the decoder refuses a B
    // slice of a stream with fields that has it off.
    bool direct8x8 = true;
};

struct SPictureSet {
    bool known = false;
    uint32_t sequenceSet = 0;
    bool cabac = false;
    bool bottomFieldPoc = false;
    uint32_t refs0 = 1;
    uint32_t refs1 = 1;
    bool weighted = false;
    uint32_t bipred = 0;
    int initQp = 26;
    bool deblockingControl = false;
    bool redundantCount = false;
};

// What a slice's header says of its picture: where the picture's order
// count comes from and how it is kept for reference.
struct SSliceHeader {
    uint32_t firstBlock = 0;
    bool idr = false;
    bool reference = false;
    bool intra = false; // an I slice
    uint32_t pictureSet = 0;
    uint32_t frameNum = 0;
    uint32_t idrId = 0;
    uint32_t pocLsb = 0; // type 0
    int bottomDelta = 0; // type 0, with the bottom field's own count
    int pocDeltas[2] = { 0, 0 }; // type 1
    // Memory management operation 5: every reference dropped and the order
    // counts begun again.
    bool resetsMemory = false;
    // The picture is marked a long-term reference (an IDR picture's flag,
    // memory management operations 3 and 6).
    bool makesLongTerm = false;
};

class CH264Sets {
public:
    // A sequence or picture parameter set NAL unit (its header byte first);
    // false when it cannot be read or is of a kind the count does not read.
    bool ReadSequenceSet(const uint8_t* nal, size_t length);
    bool ReadPictureSet(const uint8_t* nal, size_t length);
    // Whether the slice NAL unit's header reads whole and sound against the
    // sets known.
    bool ReadSlice(const uint8_t* nal, size_t length, SSliceHeader& slice) const;
    // The sequence set of a slice read whole.
    const SSequenceSet& SequenceOf(const SSliceHeader& slice) const
    {
        return m_sequence[m_picture[slice.pictureSet].sequenceSet];
    }

private:
    static constexpr uint32_t kSequenceSets = 32;
    static constexpr uint32_t kPictureSets = 256;
    SSequenceSet m_sequence[kSequenceSets];
    SPictureSet m_picture[kPictureSets];
};

// A recovery point: decoding from its picture on gives every picture shown
// from the reference picture `frames` frame numbers on as a decode from the
// clip's start gives it (`exact`: to the last bit).
struct SRecoveryPoint {
    uint32_t frames = 0;
    bool exact = false;
    bool brokenLink = false;
};
// Looks for a recovery point among the messages of a supplemental
// information NAL unit (its header byte first).
bool ReadRecoveryPoint(const uint8_t* nal, size_t length, SRecoveryPoint& point);

// The number of an H.264 sequence or picture parameter set NAL unit (its
// header byte first, of type 7 or 8): the one a later unit of the same
// number replaces. False when it cannot be read.
bool H264ParameterSetId(const uint8_t* nal, size_t length, uint32_t& id);
