// CHevcSets, CHevcOrder: see ClipHevc.h.
#include "ClipHevc.h"
#include "ClipNal.h"

#include <algorithm>
#include <climits>

namespace {

// References a list may hold, and pictures a reference set may name.
constexpr uint32_t kHevcMostReferences = 16;
constexpr uint32_t kHevcMostReferenceSets = 64;
constexpr uint32_t kHevcMostLongTerm = 32;
constexpr uint32_t kSubLayers = 7;
constexpr int kSliceB = 0;
constexpr int kSliceP = 1;
constexpr int kSliceI = 2;

// Bits of a number below `count` written as a fixed-length field.
int CeilLog2(uint32_t count)
{
    // Counts doublings until 2^bits reaches `count`, so count 5 gives 3 (1, 2 and 4 fall short, 8
    // does not), and counts 0 and 1 give 0: a field that can hold only one value takes no bits.
    // The 64-bit shift keeps counts near 2^32 from overflowing.
    int bits = 0;
    while ((uint64_t { 1 } << bits) < count)
        ++bits;
    return bits;
}

// The profile, tier and level of a sequence set with `subLayers` - 1 sub-layers.
bool SkipProfile(CBits& bits, uint32_t subLayers)
{
    // General profile (88 bits) and level (8 bits).
    if (!bits.Skip(96))
        return false;
    // Only the first `subLayers` - 1 entries are used; callers reject `subLayers` above
    // kSubLayers, so at most six entries are filled.
    bool profile[kSubLayers] = {};
    bool level[kSubLayers] = {};
    for (uint32_t i = 0; i + 1 < subLayers; ++i) {
        if (!bits.Flag(profile[i]) || !bits.Flag(level[i]))
            return false;
    }
    // Pads the flag pairs to eight pairs. For example, with 3 sub-layers two pairs (4 bits) were
    // read, and this skips 2 * 6 = 12 more, giving 16.
    if (subLayers > 1 && !bits.Skip(2 * int(9 - subLayers)))
        return false;
    // A sub-layer's own profile (88 bits) and level (8 bits) are present only where its flags
    // above were set.
    for (uint32_t i = 0; i + 1 < subLayers; ++i) {
        if ((profile[i] && !bits.Skip(88)) || (level[i] && !bits.Skip(8)))
            return false;
    }
    return true;
}

// Scaling lists; only those of 4:2:0 and 4:2:2 (two lists of the largest size).
bool SkipScalingLists(CBits& bits)
{
    // Four block sizes with six matrices each, except the largest size: there the step of 3 visits
    // matrices 0 and 3 only.
    for (int size = 0; size < 4; ++size) {
        for (int matrix = 0; matrix < 6; matrix += size == 3 ? 3 : 1) {
            bool coded = false;
            uint32_t value = 0;
            if (!bits.Flag(coded))
                return false;
            if (!coded) {
                // An uncoded list reads only a reference to an earlier list. It is bounded by the
                // matrix index (by matrix / 3 at the largest size) and then discarded.
                if (!bits.Number(value, uint32_t(size == 3 ? matrix / 3 : matrix)))
                    return false;
                continue;
            }
            // Size 0 gives 1 << 4 = 16 coefficients, size 1 gives 64, and the larger sizes are
            // capped at 64.
            const int coefficients = std::min(64, 1 << (4 + (size << 1)));
            int delta = 0;
            // Sizes 2 and 3 read one leading signed value in -7..247 before their coefficients.
            if (size > 1 && !bits.Signed(delta, -7, 247))
                return false;
            // Each coefficient is only range-checked; nothing is kept.
            for (int i = 0; i < coefficients; ++i) {
                if (!bits.Signed(delta, -128, 127))
                    return false;
            }
        }
    }
    return true;
}

// A short-term reference set: set `index` of the sequence set's `sets`
// (`index` == its size in a slice header).
bool ReadReferenceSet(CBits& bits, const std::vector<SHevcReferenceSet>& sets, uint32_t index, SHevcReferenceSet& set)
{
    // Cleared first, so a set read over an earlier one carries none of the earlier entries.
    set = SHevcReferenceSet();
    bool predicted = false;
    // Set 0 has nothing to predict from, so its flag is not read and it is always read explicitly.
    if (index != 0 && !bits.Flag(predicted))
        return false;
    if (predicted) {
        uint32_t deltaIndex = 0;
        // Only a slice header's own set (`index` == the count of sequence sets) reads how far back
        // it predicts from. Sets inside the sequence set keep `deltaIndex` 0 and so predict from
        // the set just before. The bound of `index` - 1 keeps `from` within sets 0..`index` - 1.
        if (index == sets.size() && !bits.Number(deltaIndex, index - 1))
            return false;
        bool sign = false;
        uint32_t absDelta = 0;
        if (!bits.Flag(sign) || !bits.Number(absDelta, 32767))
            return false;
        const SHevcReferenceSet& from = sets[index - deltaIndex - 1];
        // Never zero: a sign with `absDelta` 0 gives -1.
        const int delta = (sign ? -1 : 1) * int(absDelta + 1);
        const size_t negatives = from.before.size();
        const size_t all = negatives + from.after.size();
        // One entry per picture of `from`, before-pictures first, plus a final entry at `all` that
        // stands for `from`'s own picture at offset `delta`.
        std::vector<bool> used(all + 1);
        // Defaults to true because a used picture is always kept; only an unused one reads whether
        // it is kept.
        std::vector<bool> kept(all + 1, true);
        for (size_t j = 0; j <= all; ++j) {
            bool flag = false;
            if (!bits.Flag(flag))
                return false;
            used[j] = flag;
            if (!flag) {
                bool keep = false;
                if (!bits.Flag(keep))
                    return false;
                kept[j] = keep;
            }
        }
        // Routes a delta by its sign. A shifted delta of 0 never reaches it, because every caller
        // tests for < 0 or > 0.
        auto add = [&set](int deltaPoc, bool usedHere) {
            (deltaPoc < 0 ? set.before : set.after).push_back(deltaPoc);
            (deltaPoc < 0 ? set.beforeUsed : set.afterUsed).push_back(usedHere);
        };
        // Negative deltas are built nearest first: `from`'s after-pictures shifted below zero
        // (from the last backwards), then `from` itself, then its before-pictures. With before
        // {-1,-3}, after {2} and `delta` -2, this gives before {-2,-3,-5} and an empty after.
        for (size_t j = from.after.size(); j-- > 0;) {
            const int d = from.after[j] + delta;
            if (d < 0 && kept[negatives + j])
                add(d, used[negatives + j]);
        }
        if (delta < 0 && kept[all])
            add(delta, used[all]);
        for (size_t j = 0; j < negatives; ++j) {
            const int d = from.before[j] + delta;
            if (d < 0 && kept[j])
                add(d, used[j]);
        }
        // Positive deltas mirror that order: before-pictures shifted above zero from the last
        // backwards, then `from` itself, then the after-pictures in order.
        for (size_t j = negatives; j-- > 0;) {
            const int d = from.before[j] + delta;
            if (d > 0 && kept[j])
                add(d, used[j]);
        }
        if (delta > 0 && kept[all])
            add(delta, used[all]);
        for (size_t j = 0; j < from.after.size(); ++j) {
            const int d = from.after[j] + delta;
            if (d > 0 && kept[negatives + j])
                add(d, used[negatives + j]);
        }
        // A predicted set is not bounded per side while it is read; only its total is held to
        // twice kHevcMostReferences.
        return set.before.size() + set.after.size() <= 2 * kHevcMostReferences;
    }
    uint32_t negatives = 0;
    uint32_t positives = 0;
    // Each count is at most 15, and both together at most 16.
    if (!bits.Number(negatives, kHevcMostReferences - 1) || !bits.Number(positives, kHevcMostReferences - 1)
        || negatives + positives > kHevcMostReferences)
        return false;
    // Deltas accumulate, so each before-picture lies further back than the last. `poc` restarts at
    // 0 for the after-pictures. For example, `deltaMinus1` values 0 and 1 with two negatives give
    // -1 and -3, and a following 0 gives +1.
    int poc = 0;
    for (uint32_t i = 0; i < negatives + positives; ++i) {
        uint32_t deltaMinus1 = 0;
        bool usedHere = false;
        if (!bits.Number(deltaMinus1, 32767) || !bits.Flag(usedHere))
            return false;
        if (i == negatives)
            poc = 0;
        poc += (i < negatives ? -1 : 1) * int(deltaMinus1 + 1);
        (i < negatives ? set.before : set.after).push_back(poc);
        (i < negatives ? set.beforeUsed : set.afterUsed).push_back(usedHere);
    }
    return true;
}

// A weight table's weights and offsets for `refs` references.
bool SkipHevcWeights(CBits& bits, uint32_t refs, bool chroma)
{
    // Sized for kHevcMostReferences; callers pass list counts of at most 16 (a minus-one value
    // bounded by 15, plus 1).
    bool luma[kHevcMostReferences] = {};
    bool colour[kHevcMostReferences] = {};
    for (uint32_t i = 0; i < refs; ++i) {
        if (!bits.Flag(luma[i]))
            return false;
    }
    // Chroma flags exist only when the stream has chroma planes.
    for (uint32_t i = 0; chroma && i < refs; ++i) {
        if (!bits.Flag(colour[i]))
            return false;
    }
    int value = 0;
    for (uint32_t i = 0; i < refs; ++i) {
        // For each flagged reference a luma weight delta and an offset; both are range-checked
        // into `value` and dropped.
        if (luma[i] && (!bits.Signed(value, -128, 127) || !bits.Signed(value, INT_MIN + 1, INT_MAX)))
            return false;
        // Two chroma planes, each with a weight delta and an offset.
        for (int plane = 0; colour[i] && plane < 2; ++plane) {
            if (!bits.Signed(value, -128, 127) || !bits.Signed(value, -512, 511))
                return false;
        }
    }
    return true;
}

} // namespace

int SHevcReferenceSet::Used() const
{
    // Counts only the pictures the current picture uses, not those kept for later ones.
    // ReadSegment adds the long-term ones and refuses a P or B slice whose total is 0.
    return int(
        std::count(beforeUsed.begin(), beforeUsed.end(), true) + std::count(afterUsed.begin(), afterUsed.end(), true));
}

bool HevcParameterSetId(const uint8_t* nal, size_t length, uint32_t& id)
{
    // Three bytes are the least that leaves any payload after the two header bytes.
    if (length < 3)
        return false;
    CBits bits(nal + 2, length - 2);
    uint32_t subLayersMinus1 = 0;
    // The six type bits that follow the first bit of the first header byte.
    switch ((nal[0] >> 1) & 0x3f) {
    case 32: // video set
        return bits.Bits(4, id);
    case 33: // sequence set: its video set, sub-layers and profile first
        // The sequence set's own number comes after its video set number, its sub-layer count
        // (refused when not below kSubLayers), one flag and the profile.
        return bits.Skip(4) && bits.Bits(3, subLayersMinus1) && subLayersMinus1 < kSubLayers && bits.Skip(1)
            && SkipProfile(bits, subLayersMinus1 + 1) && bits.Number(id, 15);
    case 34:
        // The number is the payload's first field, bounded to 63.
        return bits.Number(id, 63);
    default:
        return false;
    }
}

bool CHevcSets::ReadSequenceSet(const uint8_t* nal, size_t length)
{
    // Needs at least one payload byte after the two header bytes.
    if (length < 3)
        return false;
    CBits bits(nal + 2, length - 2);
    uint32_t value = 0;
    uint32_t subLayersMinus1 = 0;
    uint32_t id = 0;
    // Parsed into a local set, so a failed read leaves m_sequence as it was.
    SHevcSequenceSet set;
    // Same leading fields as in HevcParameterSetId; the number is bounded so that it indexes
    // m_sequence.
    if (!bits.Skip(4) || !bits.Bits(3, subLayersMinus1) || subLayersMinus1 >= kSubLayers || !bits.Skip(1)
        || !SkipProfile(bits, subLayersMinus1 + 1) || !bits.Number(id, kSequenceSets - 1))
        return false;
    uint32_t chroma = 0;
    // A 4:4:4 stream reads a separate-planes flag. Separate planes are stored as chroma format 0,
    // so ReadSegment then reads no chroma SAO flag.
    if (!bits.Number(chroma, 3) || (chroma == 3 && !bits.Flag(set.separatePlanes)))
        return false;
    set.chromaFormat = set.separatePlanes ? 0 : int(chroma);
    uint32_t width = 0;
    uint32_t height = 0;
    bool window = false;
    // Zero sizes are refused, which keeps blockRows and blockColumns at least 1.
    if (!bits.Number(width) || !bits.Number(height) || width == 0 || height == 0 || !bits.Flag(window))
        return false;
    // The four window offsets are read and discarded.
    for (int i = 0; window && i < 4; ++i) {
        if (!bits.Number(value))
            return false;
    }
    uint32_t lumaDepth = 0;
    uint32_t chromaDepth = 0;
    uint32_t pocLsb = 0;
    bool perLayer = false;
    // Depths take minus-8 values up to 8, and `pocLsb` up to 12, so pocLsbBits lies in 4..16.
    if (!bits.Number(lumaDepth, 8) || !bits.Number(chromaDepth, 8) || !bits.Number(pocLsb, 12) || !bits.Flag(perLayer))
        return false;
    set.lumaDepth = 8 + int(lumaDepth);
    set.pocLsbBits = 4 + int(pocLsb);
    // Without per-layer values only the top sub-layer's three numbers are read; with them, one
    // triple per sub-layer.
    for (uint32_t i = perLayer ? 0 : subLayersMinus1; i <= subLayersMinus1; ++i) {
        if (!bits.Number(value, kHevcMostReferences - 1) || !bits.Number(value, kHevcMostReferences - 1)
            || !bits.Number(value))
            return false;
    }
    // Block and transform sizes and depths.
    uint32_t sizes[6] = {};
    for (uint32_t& size : sizes) {
        if (!bits.Number(size, 32))
            return false;
    }
    // The log2 size of a coding tree block. For sizes[0] 0 and sizes[1] 3 it is 6, a 64-pixel
    // block, and 1920x1080 then gives 30 columns and (1080 + 63) >> 6 = 17 rows.
    const uint32_t blockBits = sizes[0] + 3 + sizes[1];
    if (blockBits > 6)
        return false;
    set.blockRows = (height + (1u << blockBits) - 1) >> blockBits;
    set.blockColumns = (width + (1u << blockBits) - 1) >> blockBits;
    bool scaling = false;
    bool scalingData = false;
    if (!bits.Flag(scaling) || (scaling && !bits.Flag(scalingData)))
        return false;
    // Scaling list data of a 4:4:4 stream is not read, so the set is refused.
    if (scalingData && (chroma == 3 || !SkipScalingLists(bits)))
        return false;
    bool pcm = false;
    if (!bits.Skip(1) || !bits.Flag(set.sao) || !bits.Flag(pcm))
        return false;
    // PCM parameters: 8 bits, two numbers and one flag, all skipped.
    if (pcm && (!bits.Skip(8) || !bits.Number(value) || !bits.Number(value) || !bits.Skip(1)))
        return false;
    uint32_t sets = 0;
    // Resized before reading, so that set i is written in place and can predict from set i - 1.
    if (!bits.Number(sets, kHevcMostReferenceSets))
        return false;
    set.referenceSets.resize(sets);
    for (uint32_t i = 0; i < sets; ++i) {
        if (!ReadReferenceSet(bits, set.referenceSets, i, set.referenceSets[i]))
            return false;
    }
    if (!bits.Flag(set.longTerm))
        return false;
    if (set.longTerm) {
        uint32_t pictures = 0;
        if (!bits.Number(pictures, kHevcMostLongTerm))
            return false;
        for (uint32_t i = 0; i < pictures; ++i) {
            bool usedHere = false;
            // Each long-term candidate's order count bits are skipped; only its used flag is kept,
            // for slice headers that name candidates by index.
            if (!bits.Skip(set.pocLsbBits) || !bits.Flag(usedHere))
                return false;
            set.longTermUsed.push_back(usedHere);
        }
    }
    if (!bits.Flag(set.temporalMvp))
        return false;
    set.bytes.assign(nal, nal + length);
    set.known = true;
    SHevcSequenceSet& known = m_sequence[id];
    // A repeat with identical bytes is accepted; a different set under a known number is refused,
    // and the old one stays.
    if (known.known && known.bytes != set.bytes)
        return false;
    known = std::move(set);
    return true;
}

bool CHevcSets::ReadPictureSet(const uint8_t* nal, size_t length)
{
    if (length < 3)
        return false;
    CBits bits(nal + 2, length - 2);
    uint32_t id = 0;
    uint32_t value = 0;
    int number = 0;
    // Parsed locally and stored only at the end. Unlike a sequence set, a changed picture set
    // replaces the stored one.
    SHevcPictureSet set;
    uint32_t extraBits = 0;
    uint32_t refs0 = 0;
    uint32_t refs1 = 0;
    int initQp = 0;
    bool transformSkip = false;
    bool qpDelta = false;
    // The sequence set is only number-checked here; ReadSegment checks that it is known. `initQp`
    // is bounded to -74..25 and stored plus 26, so initQp lies in -48..51.
    if (!bits.Number(id, kPictureSets - 1) || !bits.Number(set.sequenceSet, kSequenceSets - 1)
        || !bits.Flag(set.dependentSlices) || !bits.Flag(set.outputFlag) || !bits.Bits(3, extraBits) || !bits.Skip(1)
        || !bits.Flag(set.cabacInit) || !bits.Number(refs0, kHevcMostReferences - 1)
        || !bits.Number(refs1, kHevcMostReferences - 1) || !bits.Signed(initQp, -26 - 6 * 8, 25) || !bits.Skip(1)
        || !bits.Flag(transformSkip) || !bits.Flag(qpDelta) || (qpDelta && !bits.Number(value, 6))
        || !bits.Signed(number, -12, 12) || !bits.Signed(number, -12, 12) || !bits.Flag(set.sliceChromaOffsets)
        || !bits.Flag(set.weighted) || !bits.Flag(set.weightedBi) || !bits.Skip(1) || !bits.Flag(set.tiles)
        || !bits.Flag(set.entropySync))
        return false;
    set.extraSliceHeaderBits = int(extraBits);
    set.refs0 = refs0 + 1;
    set.refs1 = refs1 + 1;
    set.initQp = 26 + initQp;
    if (set.tiles) {
        uint32_t columns = 0;
        uint32_t rows = 0;
        bool uniform = false;
        // Counts are minus-one values. Non-uniform spacing reads `columns` + `rows` sizes (one
        // fewer than each count) and discards them.
        if (!bits.Number(columns, 19) || !bits.Number(rows, 21) || !bits.Flag(uniform))
            return false;
        set.tileColumns = columns + 1;
        set.tileRows = rows + 1;
        for (uint32_t i = 0; !uniform && i < columns + rows; ++i) {
            if (!bits.Number(value))
                return false;
        }
        if (!bits.Skip(1))
            return false;
    }
    bool deblocking = false;
    if (!bits.Flag(set.loopFilterAcrossSlices) || !bits.Flag(deblocking))
        return false;
    if (deblocking) {
        if (!bits.Flag(set.deblockingOverride) || !bits.Flag(set.deblockingDisabled))
            return false;
        // The two offsets are present only when deblocking stays enabled.
        if (!set.deblockingDisabled && (!bits.Signed(number, -6, 6) || !bits.Signed(number, -6, 6)))
            return false;
    }
    bool scaling = false;
    if (!bits.Flag(scaling) || (scaling && !SkipScalingLists(bits)))
        return false;
    bool extension = false;
    if (!bits.Flag(set.listsModification) || !bits.Number(value) || !bits.Flag(set.headerExtension)
        || !bits.Flag(extension))
        return false;
    if (extension) {
        bool range = false;
        uint32_t others = 0;
        // Only the range extension is read; any other extension flag refuses the set, since its
        // data would follow unread.
        if (!bits.Flag(range) || !bits.Bits(7, others) || others != 0)
            return false;
        if (range) {
            // A set chroma offset list makes ReadSegment skip one more slice-header flag.
            if ((transformSkip && !bits.Number(value)) || !bits.Skip(1) || !bits.Flag(set.chromaOffsetList))
                return false;
            if (set.chromaOffsetList) {
                uint32_t entries = 0;
                if (!bits.Number(value) || !bits.Number(entries, 5))
                    return false;
                // `entries` is a minus-one value: 0 reads one pair.
                for (uint32_t i = 0; i <= entries; ++i) {
                    if (!bits.Signed(number, -12, 12) || !bits.Signed(number, -12, 12))
                        return false;
                }
            }
        }
    }
    set.known = true;
    // Replaces whatever was stored under `id`.
    m_picture[id] = set;
    return true;
}

bool CHevcSets::ReadSlice(const uint8_t* nal, size_t length, SHevcSlice& slice) const
{
    return ReadSegment(nal, length, nullptr, slice);
}

bool CHevcSets::ReadLaterSlice(const uint8_t* nal, size_t length, const SHevcSlice& first) const
{
    SHevcSlice slice;
    // The parsed segment is thrown away; only whether it reads counts.
    return ReadSegment(nal, length, &first, slice);
}

bool CHevcSets::ReadSegment(const uint8_t* nal, size_t length, const SHevcSlice* later, SHevcSlice& slice) const
{
    if (length < 3)
        return false;
    slice = SHevcSlice();
    slice.type = (nal[0] >> 1) & 0x3f;
    // The low three header bits minus one; a zero there gives -1.
    slice.temporalId = (nal[1] & 7) - 1;
    CBits bits(nal + 2, length - 2);
    bool first = false;
    // Types 16 through 23, including the two reserved ones.
    const bool irap = slice.type >= kHevcBlaFirst && slice.type <= kHevcIrapLast;
    const bool idr = slice.type == kHevcIdrWithLeading || slice.type == kHevcIdr;
    // The first-segment flag must be set exactly when no first segment is given.
    if (!bits.Flag(first) || first != (later == nullptr) || (irap && !bits.Flag(slice.noOutputOfPrior))
        || !bits.Number(slice.pictureSet, kPictureSets - 1))
        return false;
    const SHevcPictureSet& picture = m_picture[slice.pictureSet];
    // A slice naming a picture set, or a sequence set behind it, that has not been read is
    // refused.
    if (!picture.known || !m_sequence[picture.sequenceSet].known)
        return false;
    const SHevcSequenceSet& sequence = m_sequence[picture.sequenceSet];
    slice.sequenceSet = picture.sequenceSet;
    if (later != nullptr) {
        // Of the same kind, parameter set and output as the first, at a
        // block of the picture after its first.
        if (slice.type != later->type || slice.temporalId != later->temporalId
            || slice.noOutputOfPrior != later->noOutputOfPrior || slice.pictureSet != later->pictureSet)
            return false;
        bool dependent = false;
        if (picture.dependentSlices && !bits.Flag(dependent))
            return false;
        // The address has CeilLog2(blocks) bits: 30 x 17 = 510 blocks take 9 bits. Address 0
        // belongs to the first segment, so it is refused.
        const uint32_t blocks = sequence.blockRows * sequence.blockColumns;
        uint32_t address = 0;
        if (!bits.Bits(CeilLog2(blocks), address) || address == 0 || address >= blocks)
            return false;
        // A dependent segment takes the rest of its header from the one
        // before.
        if (dependent)
            return true;
    }
    uint32_t type = 0;
    if (!bits.Skip(picture.extraSliceHeaderBits) || !bits.Number(type, 2) || (irap && type != kSliceI)
        || (picture.outputFlag && !bits.Flag(slice.output)) || (sequence.separatePlanes && !bits.Skip(2)))
        return false;
    uint32_t value = 0;
    int number = 0;
    int usedReferences = 0;
    bool temporalMvp = false;
    // An IDR picture has no order count bits and no reference set, so pocLsb stays 0 and shortTerm
    // stays empty.
    if (!idr) {
        bool fromSequence = false;
        if (!bits.Bits(sequence.pocLsbBits, slice.pocLsb) || !bits.Flag(fromSequence))
            return false;
        const auto& sets = sequence.referenceSets;
        SHevcReferenceSet own;
        if (!fromSequence) {
            // Passing the count of sets marks the header's own set, which may predict from any
            // sequence set.
            if (!ReadReferenceSet(bits, sets, uint32_t(sets.size()), own))
                return false;
        } else {
            // The index takes CeilLog2(count) bits. With one set no bits are read and `value`
            // stays 0; with five sets 3 bits are read, and 5..7 are refused. No sets at all is
            // refused.
            if (sets.empty() || (sets.size() > 1 && !bits.Bits(CeilLog2(uint32_t(sets.size())), value))
                || value >= sets.size())
                return false;
        }
        const SHevcReferenceSet& named = fromSequence ? sets[value] : own;
        usedReferences = named.Used();
        // Before-deltas then after-deltas: every picture named, whether used now or only kept.
        slice.shortTerm = named.before;
        slice.shortTerm.insert(slice.shortTerm.end(), named.after.begin(), named.after.end());
        if (sequence.longTerm) {
            uint32_t fromSet = 0;
            uint32_t own = 0;
            const auto setPictures = uint32_t(sequence.longTermUsed.size());
            // The count taken from the sequence set is read only when it lists candidates, and is
            // bounded by their number; together with the header's own pictures the total is at
            // most 32.
            if ((setPictures > 0 && !bits.Number(fromSet, setPictures)) || !bits.Number(own, kHevcMostLongTerm)
                || fromSet + own > kHevcMostLongTerm)
                return false;
            for (uint32_t i = 0; i < fromSet + own; ++i) {
                bool usedHere = false;
                if (i < fromSet) {
                    value = 0;
                    // A candidate index of CeilLog2 bits; none when there is only one candidate.
                    if (setPictures > 1 && !bits.Bits(CeilLog2(setPictures), value))
                        return false;
                    if (value >= setPictures)
                        return false;
                    usedHere = sequence.longTermUsed[value];
                } else if (!bits.Skip(sequence.pocLsbBits) || !bits.Flag(usedHere)) {
                    return false;
                }
                bool msb = false;
                if (!bits.Flag(msb) || (msb && !bits.Number(value)))
                    return false;
                // Long-term pictures used now add to the short-term count for the check below.
                usedReferences += usedHere ? 1 : 0;
            }
        }
        if (sequence.temporalMvp && !bits.Flag(temporalMvp))
            return false;
    }
    bool saoLuma = false;
    bool saoChroma = false;
    if (sequence.sao && (!bits.Flag(saoLuma) || (sequence.chromaFormat != 0 && !bits.Flag(saoChroma))))
        return false;
    const bool p = type == kSliceP;
    const bool b = type == kSliceB;
    if (p || b) {
        uint32_t refs0 = picture.refs0;
        // A P slice has no second list.
        uint32_t refs1 = b ? picture.refs1 : 0;
        bool override = false;
        if (!bits.Flag(override))
            return false;
        if (override) {
            // The override gives minus-one counts bounded by 15, so each list holds 1..16.
            if (!bits.Number(refs0, kHevcMostReferences - 1) || (b && !bits.Number(refs1, kHevcMostReferences - 1)))
                return false;
            ++refs0;
            refs1 = b ? refs1 + 1 : 0;
        }
        // The decoder refuses a P or B picture that uses no reference.
        if (usedReferences == 0)
            return false;
        // Each list entry takes CeilLog2(usedReferences) bits; with 3 used references and refs0 4,
        // the list skips 4 x 2 = 8 bits.
        if (picture.listsModification && usedReferences > 1) {
            const int entryBits = CeilLog2(uint32_t(usedReferences));
            for (int list = 0; list < (b ? 2 : 1); ++list) {
                bool modified = false;
                if (!bits.Flag(modified) || (modified && !bits.Skip(entryBits * int(list == 0 ? refs0 : refs1))))
                    return false;
            }
        }
        if ((b && !bits.Skip(1)) || (picture.cabacInit && !bits.Skip(1)))
            return false;
        if (temporalMvp) {
            bool fromList0 = true;
            if (b && !bits.Flag(fromList0))
                return false;
            const uint32_t refs = fromList0 ? refs0 : refs1;
            // A reference index is read only when its list has more than one entry; a B slice
            // first chooses the list.
            if (refs > 1 && !bits.Number(value, refs - 1))
                return false;
        }
        if ((picture.weighted && p) || (picture.weightedBi && b)) {
            const bool chroma = sequence.chromaFormat != 0;
            uint32_t denominator = 0;
            // The chroma delta is bounded so that the chroma denominator stays within 0..7.
            if (!bits.Number(denominator, 7)
                || (chroma && !bits.Signed(number, -int(denominator), 7 - int(denominator)))
                || !SkipHevcWeights(bits, refs0, chroma) || (b && !SkipHevcWeights(bits, refs1, chroma)))
                return false;
        }
        if (!bits.Number(value, 4))
            return false;
    }
    // Deeper luma lowers the least QP: a depth of 10 gives -12, so with initQp 26 the delta may
    // run from -38 to 25.
    const int lowestQp = -6 * (sequence.lumaDepth - 8);
    if (!bits.Signed(number, lowestQp - picture.initQp, 51 - picture.initQp))
        return false;
    if (picture.sliceChromaOffsets && (!bits.Signed(number, -12, 12) || !bits.Signed(number, -12, 12)))
        return false;
    if (picture.chromaOffsetList && !bits.Skip(1))
        return false;
    bool deblockingOverride = false;
    // Starts from the picture set's state; a slice override may replace it.
    bool deblockingDisabled = picture.deblockingDisabled;
    if (picture.deblockingOverride && !bits.Flag(deblockingOverride))
        return false;
    if (deblockingOverride) {
        if (!bits.Flag(deblockingDisabled))
            return false;
        if (!deblockingDisabled && (!bits.Signed(number, -6, 6) || !bits.Signed(number, -6, 6)))
            return false;
    }
    // The flag is present only when SAO or deblocking is active.
    if (picture.loopFilterAcrossSlices && (saoLuma || saoChroma || !deblockingDisabled) && !bits.Skip(1))
        return false;
    if (picture.tiles || picture.entropySync) {
        uint32_t offsets = 0;
        uint32_t offsetBits = 0;
        // No more entry points than rows of blocks or tiles.
        const uint32_t most = !picture.tiles ? sequence.blockRows
            : picture.entropySync            ? picture.tileColumns * sequence.blockRows
                                             : picture.tileColumns * picture.tileRows;
        // Offset sizes are minus-one values up to 31, so each offset takes 1..32 bits. With 2 x 2
        // tiles and no sync there are at most 4 entry points.
        if (!bits.Number(offsets, most) || (offsets > 0 && !bits.Number(offsetBits, 31)))
            return false;
        for (uint32_t i = 0; i < offsets; ++i) {
            if (!bits.Skip(int(offsetBits) + 1))
                return false;
        }
    }
    // An extension of up to 256 bytes is skipped whole.
    if (picture.headerExtension && (!bits.Number(value, 256) || !bits.Skip(int(value) * 8)))
        return false;
    // Checked only after the whole header is read, since these fields come from this header.
    if (later != nullptr && (slice.pocLsb != later->pocLsb || slice.output != later->output))
        return false;
    // The header's end: a stop bit.
    return bits.Flag(first) && first;
}

bool CHevcOrder::Next(const SHevcSequenceSet& sequence, const SHevcSlice& slice, int64_t& count)
{
    const bool idr = slice.type == kHevcIdrWithLeading || slice.type == kHevcIdr;
    // BLA pictures are refused outright.
    if (slice.type >= kHevcBlaFirst && slice.type <= kHevcBlaLast)
        return false;
    // A picture of another sequence set begins a new sequence.
    if (m_sequenceSet != UINT32_MAX && slice.sequenceSet != m_sequenceSet)
        return false;
    // The first counted picture fixes the sequence set that later ones must match.
    m_sequenceSet = slice.sequenceSet;
    // Before the decoder's first random access picture it holds none.
    m_begins = idr || (slice.type == kHevcCra && m_skipUpTo == INT64_MAX);
    int poc = 0;
    if (!idr) {
        // Rebuilds the high part from the last lowest-layer picture. With 4 bits (range 16) and
        // m_lastTid0 14, an LSB of 2 wraps forward to 18, while an LSB of 13 gives 13.
        const int range = 1 << sequence.pocLsbBits;
        const int lastLow = m_lastTid0 % range;
        const int lastHigh = m_lastTid0 - lastLow;
        const int low = int(slice.pocLsb);
        int high = lastHigh;
        if (low < lastLow && lastLow - low >= range / 2)
            high += range;
        else if (low > lastLow && low - lastLow > range / 2)
            high -= range;
        poc = high + low;
    }
    // The decoder's first random access picture: the RASL pictures after
    // it, up to its count, are skipped.
    if (idr)
        m_skipUpTo = INT64_MAX;
    // Still unset: a CRA makes RASL pictures up to its own count skipped, and an IDR (INT64_MIN)
    // skips none. Later CRA pictures leave the threshold alone.
    if (m_skipUpTo == INT64_MAX) {
        if (slice.type == kHevcCra)
            m_skipUpTo = poc;
        else if (idr)
            m_skipUpTo = INT64_MIN;
    }
    const bool rasl = slice.type == kHevcRaslN || slice.type == kHevcRaslR;
    if (rasl && poc <= m_skipUpTo)
        return false;
    // A RASL_R picture past the threshold ends all skipping.
    if (slice.type == kHevcRaslR && poc > m_skipUpTo)
        m_skipUpTo = INT64_MIN;
    // Pictures of the lowest layer that later pictures may refer to.
    const bool subLayerOnly = slice.type <= 14 && slice.type % 2 == 0;
    if (slice.temporalId == 0 && !subLayerOnly && slice.type != 6 && slice.type != 7 && !rasl)
        m_lastTid0 = poc;
    count = poc;
    return true;
}

bool CHevcOrder::HoldsReferences(const SHevcSlice& slice, int64_t count)
{
    // A picture no longer named is held no more; a random access picture
    // the decoder begins at names none it has.
    std::vector<int64_t> held { count };
    // Each named picture, at `count` + delta, must be among those held after the last call. With
    // `count` 18 and deltas {-2,-4}, both 16 and 14 must be held. On failure m_held stays as it
    // was.
    for (const int delta : m_begins ? std::vector<int>() : slice.shortTerm) {
        if (std::find(m_held.begin(), m_held.end(), count + delta) == m_held.end())
            return false;
        held.push_back(count + delta);
    }
    // Anything not named now is dropped.
    m_held = std::move(held);
    return true;
}
