// IPictureCount: numbers a clip's pictures from its packets without
// decoding them, as long as the packets leave no doubt that the decoder
// gives the same pictures in the same places (one kind per codec:
// ClipCount.h, ClipVp8.h, ClipMpeg2.h, ClipMpeg4.h, ClipLowDelay.h).
// The scan (ClipScan.h) knows only this.
#pragma once

#include "ClipIndex.h"
#include "ClipSets.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct AVCodecParameters;
struct AVStream;

class IPictureCount {
public:
    virtual ~IPictureCount() = default;

    // Counts on from a key whose picture is `picture` (found by decoding):
    // its packet is the first to be added.
    virtual void StartAt(int64_t picture) = 0;
    // The next packet of the stream in file order, `discarded` where the
    // demuxer marks it dropped or damaged. False when it leaves a doubt (the
    // count ends there; nothing is changed). Keys it settles are appended to
    // `keys`, in file order.
    virtual bool Add(
        const SPacketMark& mark, const uint8_t* data, size_t size, bool discarded, std::vector<SKeyPicture>& keys)
        = 0;
    // The end of the clip: keys settled only by it are appended to `keys`.
    virtual void Finish(std::vector<SKeyPicture>& keys) = 0;
    // Pictures counted: pictures 0 to Settled() - 1.
    virtual int64_t Settled() const = 0;
    // Whether every picture up to the last packet's is counted (at the end:
    // the count is the clip's length).
    virtual bool Whole() const = 0;
    // After a doubt: the last key's picture that stays a place to start
    // from for the pictures past the doubt; a decode from a later key gives
    // other pictures there than the decode from the start (INT64_MAX: every
    // key stays one).
    virtual int64_t KeysSoundThrough() const { return INT64_MAX; }

protected:
    IPictureCount() = default;
    IPictureCount(const IPictureCount&) = default;
    IPictureCount(IPictureCount&&) = default;
    IPictureCount& operator=(const IPictureCount&) = default;
    IPictureCount& operator=(IPictureCount&&) = default;
};

// The count of the stream's packets, for the codecs counted so; null for
// another codec (VP9 among them: ClipScan.h) or parameters a count cannot
// start from.
std::unique_ptr<IPictureCount> MakePictureCount(const AVStream* stream);
// Whether a count may start again at the key packet `data` of a stream of
// `parameters` (an H.264 or HEVC IDR picture, an MPEG-2
// I picture after a group header, an MPEG-4 part 2 I picture whose layer
// header a fresh decoder knows, a VP8 key frame, an MS-MPEG-4 or WMV I
// picture the decoder takes): a decode from it gives what a decode from the
// clip's start gives. Never for H.263 and FLV, whose pictures may take on
// what headers before the key left.
bool CountStartsAt(const AVCodecParameters* parameters, const uint8_t* data, size_t size);
// The NAL unit type of the first slice segment of a packet of an HEVC
// stream of `parameters`; -1 for another codec or a packet without one.
int HevcSliceTypeOf(const AVCodecParameters* parameters, const uint8_t* data, size_t size);
// The trail of the parameter sets in the packets of a stream of
// `parameters` (H.264 and HEVC; for another codec one that follows nothing).
CParameterTrail ParameterTrailOf(const AVCodecParameters* parameters);
// Whether the keys of a stream of codec `codec` (an AVCodecID) are read from
// its picture headers (CountStartsAt): a key found by decoding is one only
// where they show it too (MPEG-4 part 2, the MS-MPEG-4 family, WMV 7 and 8,
// H.263, FLV).
bool KeysReadFromHeaders(int codec);
