// CH264Sets: see ClipHeaders.h.
#include "ClipHeaders.h"
#include "ClipNal.h"

#include <vector>

namespace {

// References a frame's list may hold.
constexpr uint32_t kMostFrameReferences = 16;
// Bytes of a supplemental information unit looked through for a recovery
// point: the messages before it (an encoder's settings as text) fit.
constexpr size_t kMostSupplementBytes = 16 * 1024;
constexpr uint32_t kRecoveryPoint = 6;

// Profiles whose sequence sets carry the chroma format and bit depths.
bool HasChromaFormat(uint32_t profile)
{
    for (const uint32_t high : { 100u, 110u, 122u, 244u, 44u, 83u, 86u, 118u, 128u, 138u, 139u, 134u, 135u }) {
        if (profile == high)
            return true;
    }
    return false;
}

// A reference list's changes: each an operation and its number, ended by 3;
// no more of them than the list holds references (`refs`), each naming a
// picture the list can hold (frame numbers apart by at most `frameNums`,
// long-term numbers up to 31). The decoder refuses a slice whose changes
// overrun the list.
bool SkipListChanges(CBits& bits, uint32_t refs, uint32_t frameNums)
{
    bool changed = false;
    if (!bits.Flag(changed))
        return false;
    for (uint32_t i = 0; changed && i <= refs; ++i) {
        uint32_t operation = 0;
        uint32_t number = 0;
        if (!bits.Number(operation, 3))
            return false;
        if (operation == 3)
            return true;
        if (i == refs || !bits.Number(number, operation == 2 ? 31 : frameNums - 1))
            return false;
    }
    return !changed;
}

// A weight table's weights and offsets for `refs` references.
bool SkipWeights(CBits& bits, uint32_t refs, bool chroma)
{
    for (uint32_t i = 0; i < refs; ++i) {
        for (int plane = 0; plane < (chroma ? 2 : 1); ++plane) {
            bool present = false;
            if (!bits.Flag(present))
                return false;
            for (int part = 0; present && part < (plane == 0 ? 1 : 2); ++part) {
                int weight = 0;
                int offset = 0;
                if (!bits.Signed(weight, -128, 127) || !bits.Signed(offset, -128, 127))
                    return false;
            }
        }
    }
    return true;
}

} // namespace

bool CH264Sets::ReadSequenceSet(const uint8_t* nal, size_t length)
{
    if (length < 2)
        return false;
    CBits bits(nal + 1, length - 1);
    uint32_t profile = 0;
    uint32_t id = 0;
    SSequenceSet set;
    if (!bits.Bits(8, profile) || !bits.Skip(16) || !bits.Number(id, kSequenceSets - 1))
        return false;
    if (HasChromaFormat(profile)) {
        uint32_t chroma = 0;
        uint32_t lumaDepth = 0;
        uint32_t chromaDepth = 0;
        bool scaling = false;
        if (!bits.Number(chroma, 3) || (chroma == 3 && !bits.Flag(set.separatePlanes)) || !bits.Number(lumaDepth, 6)
            || !bits.Number(chromaDepth, 6) || !bits.Skip(1) || !bits.Flag(scaling) || scaling)
            return false;
        set.chromaFormat = int(chroma);
        set.lumaDepth = 8 + int(lumaDepth);
    }
    uint32_t frameNum = 0;
    uint32_t pocType = 0;
    if (!bits.Number(frameNum, 12) || !bits.Number(pocType, 2))
        return false;
    set.frameNumBits = int(frameNum) + 4;
    set.pocType = int(pocType);
    if (pocType == 0) {
        uint32_t lsb = 0;
        if (!bits.Number(lsb, 12))
            return false;
        set.pocLsbBits = int(lsb) + 4;
    } else if (pocType == 1) {
        uint32_t cycle = 0;
        if (!bits.Flag(set.pocAlwaysZero) || !bits.Signed(set.offsetForNonReference, INT32_MIN + 1, INT32_MAX)
            || !bits.Signed(set.offsetToBottomField, INT32_MIN + 1, INT32_MAX) || !bits.Number(cycle, 255))
            return false;
        set.referenceOffsets.resize(cycle);
        for (int& offset : set.referenceOffsets) {
            if (!bits.Signed(offset, INT32_MIN + 1, INT32_MAX))
                return false;
        }
    }
    uint32_t refs = 0;
    uint32_t size = 0;
    if (!bits.Number(refs, 16) || !bits.Skip(1) || !bits.Number(size) || !bits.Number(size)
        || !bits.Flag(set.frameBlocksOnly) || (!set.frameBlocksOnly && !bits.Skip(1)) || !bits.Flag(set.direct8x8))
        return false;
    set.known = true;
    m_sequence[id] = set;
    return true;
}

bool CH264Sets::ReadPictureSet(const uint8_t* nal, size_t length)
{
    if (length < 2)
        return false;
    CBits bits(nal + 1, length - 1);
    uint32_t id = 0;
    uint32_t groups = 0;
    uint32_t refs0 = 0;
    uint32_t refs1 = 0;
    int initQp = 0;
    int ignored = 0;
    SPictureSet set;
    if (!bits.Number(id, kPictureSets - 1) || !bits.Number(set.sequenceSet, kSequenceSets - 1) || !bits.Flag(set.cabac)
        || !bits.Flag(set.bottomFieldPoc) || !bits.Number(groups, 7) || groups != 0 || !bits.Number(refs0, 31)
        || !bits.Number(refs1, 31) || !bits.Flag(set.weighted) || !bits.Bits(2, set.bipred) || set.bipred > 2
        || !bits.Signed(initQp, -26 - 6 * 6, 25) || !bits.Signed(ignored, -26, 25) || !bits.Signed(ignored, -12, 12)
        || !bits.Flag(set.deblockingControl) || !bits.Skip(1) || !bits.Flag(set.redundantCount))
        return false;
    set.refs0 = refs0 + 1;
    set.refs1 = refs1 + 1;
    set.initQp = 26 + initQp;
    set.known = true;
    m_picture[id] = set;
    return true;
}

bool CH264Sets::ReadSlice(const uint8_t* nal, size_t length, SSliceHeader& slice) const
{
    if (length < 2)
        return false;
    const int type = nal[0] & 0x1f;
    const bool reference = (nal[0] & 0x60) != 0;
    slice = SSliceHeader();
    slice.idr = type == 5;
    slice.reference = reference;
    CBits bits(nal + 1, length - 1);
    uint32_t sliceType = 0;
    if (!bits.Number(slice.firstBlock) || !bits.Number(sliceType, 9)
        || !bits.Number(slice.pictureSet, kPictureSets - 1))
        return false;
    const SPictureSet& picture = m_picture[slice.pictureSet];
    if (!picture.known || !m_sequence[picture.sequenceSet].known)
        return false;
    const SSequenceSet& sequence = m_sequence[picture.sequenceSet];
    // P, B and I slices only (no switching slices); an IDR picture is an
    // intra reference.
    const uint32_t kind = sliceType % 5;
    if (kind > 2 || (slice.idr && (kind != 2 || !reference)))
        return false;
    const bool p = kind == 0;
    const bool b = kind == 1;
    slice.intra = kind == 2;
    uint32_t value = 0;
    if (sequence.separatePlanes && !bits.Skip(2))
        return false;
    if (!bits.Bits(sequence.frameNumBits, slice.frameNum))
        return false;
    // A B slice of a stream with fields and without direct prediction by 8x8
    // blocks: the decoder takes it for a broken encoder's and refuses it.
    if (!sequence.frameBlocksOnly && !sequence.direct8x8 && b)
        return false;
    bool field = false;
    if (!sequence.frameBlocksOnly && !bits.Flag(field))
        return false;
    // A field is no whole picture: such a clip is decoded.
    if (field)
        return false;
    if (slice.idr && !bits.Number(slice.idrId, 65535))
        return false;
    int delta = 0;
    if (sequence.pocType == 0) {
        if (!bits.Bits(sequence.pocLsbBits, slice.pocLsb)
            || (picture.bottomFieldPoc && !bits.Signed(slice.bottomDelta, INT32_MIN + 1, INT32_MAX)))
            return false;
    } else if (sequence.pocType == 1 && !sequence.pocAlwaysZero) {
        if (!bits.Signed(slice.pocDeltas[0], INT32_MIN + 1, INT32_MAX)
            || (picture.bottomFieldPoc && !bits.Signed(slice.pocDeltas[1], INT32_MIN + 1, INT32_MAX)))
            return false;
    }
    // A redundant copy the decoder drops.
    if (picture.redundantCount && (!bits.Number(value, 127) || value != 0))
        return false;
    if (b && !bits.Skip(1))
        return false;
    uint32_t refs0 = picture.refs0;
    uint32_t refs1 = picture.refs1;
    if (p || b) {
        bool override = false;
        if (!bits.Flag(override))
            return false;
        if (override) {
            if (!bits.Number(refs0, 31) || (b && !bits.Number(refs1, 31)))
                return false;
            ++refs0;
            ++refs1;
        }
        // A frame's lists hold at most 16 references (32 only for fields):
        // the decoder drops a slice that asks for more.
        if (refs0 > kMostFrameReferences || (b && refs1 > kMostFrameReferences))
            return false;
        const uint32_t frameNums = uint32_t { 1 } << sequence.frameNumBits;
        if (!SkipListChanges(bits, refs0, frameNums) || (b && !SkipListChanges(bits, refs1, frameNums)))
            return false;
    }
    const bool chroma = sequence.chromaFormat != 0 && !sequence.separatePlanes;
    if ((picture.weighted && p) || (picture.bipred == 1 && b)) {
        if (!bits.Number(value, 7) || (chroma && !bits.Number(value, 7)) || !SkipWeights(bits, refs0, chroma)
            || (b && !SkipWeights(bits, refs1, chroma)))
            return false;
    }
    if (reference) {
        bool flag = false;
        if (slice.idr) {
            if (!bits.Skip(1) || !bits.Flag(slice.makesLongTerm))
                return false;
        } else {
            if (!bits.Flag(flag))
                return false;
            // Operations, each with its numbers: a frame's long-term
            // numbers go up to 15 (a count of them up to 16); the decoder
            // reads the rest of a header with one out of bounds wrongly.
            for (int i = 0; flag; ++i) {
                uint32_t operation = 0;
                if (i > 66 || !bits.Number(operation, 6))
                    return false;
                if (operation == 0)
                    break;
                slice.resetsMemory = slice.resetsMemory || operation == 5;
                slice.makesLongTerm = slice.makesLongTerm || operation == 3 || operation == 6;
                if ((operation == 1 || operation == 3) && !bits.Number(value))
                    return false;
                if ((operation == 2 || operation == 3 || operation == 6) && !bits.Number(value, 15))
                    return false;
                if (operation == 4 && !bits.Number(value, 16))
                    return false;
            }
        }
    }
    if (picture.cabac && (p || b) && !bits.Number(value, 2))
        return false;
    const int lowestQp = -6 * (sequence.lumaDepth - 8);
    if (!bits.Signed(delta, lowestQp - picture.initQp, 51 - picture.initQp))
        return false;
    if (picture.deblockingControl) {
        if (!bits.Number(value, 2))
            return false;
        int offset = 0;
        if (value != 1 && (!bits.Signed(offset, -6, 6) || !bits.Signed(offset, -6, 6)))
            return false;
    }
    return true;
}

bool ReadRecoveryPoint(const uint8_t* nal, size_t length, SRecoveryPoint& point)
{
    if (length < 2)
        return false;
    CBits bits(nal + 1, length - 1, kMostSupplementBytes);
    // Messages, each a type and a size (runs of 255 and a last byte), until
    // the stop bit.
    while (bits.BytesLeft() > 1) {
        uint32_t type = 0;
        uint32_t size = 0;
        for (uint32_t* value : { &type, &size }) {
            uint32_t byte = 255;
            while (byte == 255) {
                if (!bits.Bits(8, byte))
                    return false;
                *value += byte;
            }
        }
        if (type == kRecoveryPoint) {
            uint32_t slices = 0;
            return bits.Number(point.frames, 65535) && bits.Flag(point.exact) && bits.Flag(point.brokenLink)
                && bits.Bits(2, slices) && slices == 0;
        }
        if (size > bits.BytesLeft() || !bits.Skip(int(size) * 8))
            return false;
    }
    return false;
}

bool H264ParameterSetId(const uint8_t* nal, size_t length, uint32_t& id)
{
    if (length < 2)
        return false;
    CBits bits(nal + 1, length - 1);
    switch (nal[0] & 0x1f) {
    case 7: // profile, constraints and level first
        return bits.Skip(24) && bits.Number(id, 31);
    case 8:
        return bits.Number(id, 255);
    default:
        return false;
    }
}
