// CH264Sets: the H.264 parameter sets of a stream, as far as the count of
// its packets (ClipCount.h) reads them, and the check of a slice's header
// against them: every field read whole and within its bounds. A header the
// decoder would refuse (a damaged one) almost never passes; sets of kinds
// the count does not read (scaling matrices, slice groups) make a stream's
// slices doubtful, which only costs their decoding.
#pragma once

#include <cstddef>
#include <cstdint>

struct SSequenceSet {
    bool known = false;
    int chromaFormat = 1;
    bool separatePlanes = false;
    int lumaDepth = 8;
    int frameNumBits = 4;
    int pocType = 0;
    int pocLsbBits = 4;
    bool pocAlwaysZero = false;
    bool frameBlocksOnly = true;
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

struct SSliceHeader {
    uint32_t firstBlock = 0;
    bool idr = false;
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

private:
    static constexpr uint32_t kSequenceSets = 32;
    static constexpr uint32_t kPictureSets = 256;
    SSequenceSet m_sequence[kSequenceSets];
    SPictureSet m_picture[kPictureSets];
};
