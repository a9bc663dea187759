// CHevcOpenRuns: which open-group (CRA) keys of an HEVC stream a run may not
// start from, found while the stream is decoded from its start. A decoder
// started at a CRA key skips every RASL picture after it whose order count
// is not past the key's own (until a RASL picture that others refer to
// comes past it). A sound stream's counts rise, so only the key's own
// leading pictures are skipped; a damaged order count that goes back (a
// slice header read with another count) leaves the leading pictures of a
// later key counted below the earlier key's, and a decoder started at the
// earlier key skips them where the decode from the start shows them: a run
// from that key numbers every picture past them as many too late. The
// order counts each run would derive are followed beside the decode's own
// (CHevcOrder), from each CRA key until an IDR picture, where both start
// afresh alike.
#pragma once

#include "ClipHevc.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CHevcOpenRuns {
public:
    // Reads the stream's configuration (ReadHevcConfig); false where it
    // does not read (then nothing is followed).
    bool Begin(const uint8_t* config, size_t size);
    // The packet the decode from the start is sent next, numbered `stamp`:
    // the numbers of the CRA keys sent before whose run skips its picture
    // where the decode shows it are appended to `unsound` (each once).
    void Sent(int64_t stamp, const uint8_t* data, size_t size, std::vector<int64_t>& unsound);
    // The same for a picture whose first slice reads `slice`, of `sequence`.
    void Take(int64_t stamp, const SHevcSequenceSet& sequence, const SHevcSlice& slice, std::vector<int64_t>& unsound);

private:
    struct SRun {
        int64_t stamp = 0;
        CHevcOrder order;
    };
    // CRA keys followed at most: a run starts at the last key before its
    // target, so only the latest keys' runs cross much.
    static constexpr size_t kMostRuns = 32;
    bool m_on = true;
    int m_nalLengthSize = 0;
    CHevcSets m_sets;
    CHevcOrder m_decode; // the decode from the start
    std::vector<SRun> m_runs;
    int64_t m_lastKey = -1; // the last random access picture's stamp
};
