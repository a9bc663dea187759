// MakePictureCount, CountStartsAt: see ClipPictureCount.h.
#include "ClipPictureCount.h"
#include "ClipCount.h"
#include "ClipH263.h"
#include "ClipMpeg2.h"
#include "ClipMpeg4.h"
#include "ClipMsmpeg4.h"
#include "ClipVp8.h"

#include <algorithm>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {
// How an H.264 or HEVC stream's packets hold their NAL units: after a
// length prefix of so many bytes (its avcC or hvcC record says), or (0)
// after start codes; -1 for a stream of another codec.
int NalLengthSizeOf(const AVCodecParameters* parameters)
{
    // The result is 0 (start codes) when the extradata is missing, too short, or starts like a
    // start code (00 00 00 or 00 00 01). Otherwise it is 1 to 4 bytes.
    const uint8_t* config = parameters->extradata;
    const int size = parameters->extradata_size;
    if (parameters->codec_id == AV_CODEC_ID_HEVC) {
        // FFmpeg's test for an hvcC record.
        if (config == nullptr || size < 23 || (config[0] == 0 && config[1] == 0 && config[2] <= 1))
            return 0;
        // The low two bits of byte 21 of the hvcC record hold the prefix length minus one.
        return (config[21] & 3) + 1;
    }
    if (parameters->codec_id != AV_CODEC_ID_H264)
        return -1;
    // An avcC record must start with version byte 1, and its byte 4's low two bits hold the prefix
    // length minus one.
    if (config == nullptr || size < 7 || config[0] != 1)
        return 0;
    return (config[4] & 3) + 1;
}

// H.264 and HEVC are counted at a known frame rate only.
std::unique_ptr<IPictureCount> PacketCountOf(const AVStream* stream)
{
    const AVCodecParameters* parameters = stream->codecpar;
    const AVRational rate = stream->avg_frame_rate;
    const bool hevc = parameters->codec_id == AV_CODEC_ID_HEVC;
    auto count = std::make_unique<CPacketCount>();
    // A negative extradata size is rejected before the cast to size_t. The value passed is frames
    // per time-base tick: 25 fps with a 1/90000 time base gives 25 / 90000. Any failed check
    // returns null, and the half-made count is dropped.
    if (parameters->extradata_size < 0 || rate.num <= 0 || rate.den <= 0 || stream->time_base.num <= 0
        || stream->time_base.den <= 0
        || !CPacketCount::For(parameters->extradata, size_t(parameters->extradata_size),
            av_q2d(rate) * av_q2d(stream->time_base), parameters->video_delay, *count,
            hevc ? ECountedCodec::Hevc : ECountedCodec::H264))
        return nullptr;
    return count;
}

// The MS-MPEG-4 version (4: WMV 7, 5: WMV 8) of a stream of that family,
// else 0.
int Msmpeg4VersionOf(const AVCodecParameters* parameters)
{
    switch (parameters->codec_id) {
    case AV_CODEC_ID_MSMPEG4V1:
        return 1;
    case AV_CODEC_ID_MSMPEG4V2:
        return 2;
    case AV_CODEC_ID_MSMPEG4V3:
        return 3;
    case AV_CODEC_ID_WMV1:
        return 4;
    case AV_CODEC_ID_WMV2:
        return 5;
    default:
        return 0;
    }
}

CMsmpeg4Headers Msmpeg4HeadersOf(const AVCodecParameters* parameters)
{
    // A negative extradata size is clamped to 0 before the cast.
    return CMsmpeg4Headers(Msmpeg4VersionOf(parameters), parameters->width, parameters->height, parameters->extradata,
        size_t(std::max(parameters->extradata_size, 0)));
}
} // namespace

std::unique_ptr<IPictureCount> MakePictureCount(const AVStream* stream)
{
    const AVCodecParameters* parameters = stream->codecpar;
    // Codecs not listed here, VP9 among them, get no count.
    switch (parameters->codec_id) {
    case AV_CODEC_ID_H264:
    case AV_CODEC_ID_HEVC:
        return PacketCountOf(stream);
    case AV_CODEC_ID_VP8:
        return std::make_unique<CVp8Count>(parameters->width, parameters->height);
    case AV_CODEC_ID_MPEG1VIDEO:
    case AV_CODEC_ID_MPEG2VIDEO:
        return std::make_unique<CMpeg2Count>(
            parameters->width, parameters->height, parameters->codec_id == AV_CODEC_ID_MPEG1VIDEO);
    case AV_CODEC_ID_MPEG4:
        return std::make_unique<CMpeg4Count>(parameters->width, parameters->height, parameters->extradata,
            size_t(std::max(parameters->extradata_size, 0)), parameters->codec_tag);
    case AV_CODEC_ID_H263:
        return std::make_unique<CLowDelayCount<CH263Headers>>(CH263Headers(parameters->width, parameters->height));
    case AV_CODEC_ID_FLV1:
        return std::make_unique<CLowDelayCount<CFlvHeaders>>(CFlvHeaders(parameters->width, parameters->height));
    case AV_CODEC_ID_MSMPEG4V1:
    case AV_CODEC_ID_MSMPEG4V2:
    case AV_CODEC_ID_MSMPEG4V3:
    case AV_CODEC_ID_WMV1:
    case AV_CODEC_ID_WMV2:
        // The size the decoder is made with: without one it takes none.
        if (parameters->width <= 0 || parameters->height <= 0)
            return nullptr;
        return std::make_unique<CLowDelayCount<CMsmpeg4Headers>>(Msmpeg4HeadersOf(parameters));
    default:
        return nullptr;
    }
}

bool CountStartsAt(const AVCodecParameters* parameters, const uint8_t* data, size_t size)
{
    // Only H.264 and HEVC give a size of 0 or more. Every other codec gets -1 and falls through to
    // the checks below.
    const int nalLengthSize = NalLengthSizeOf(parameters);
    if (nalLengthSize >= 0)
        return HoldsIdrSlice(data, size, nalLengthSize, parameters->codec_id == AV_CODEC_ID_HEVC);
    if (parameters->codec_id == AV_CODEC_ID_MPEG1VIDEO || parameters->codec_id == AV_CODEC_ID_MPEG2VIDEO)
        return StartsWithMpeg2Group(data, size);
    if (parameters->codec_id == AV_CODEC_ID_MPEG4)
        return StartsWithMpeg4Key(data, size, parameters->extradata, size_t(std::max(parameters->extradata_size, 0)));
    // A null packet is never handed to the header reader.
    if (Msmpeg4VersionOf(parameters) != 0 && data != nullptr) {
        // Nothing a header leaves stays past an I picture.
        const SLowDelayPacket packet = Msmpeg4HeadersOf(parameters).Take(data, size);
        return packet.fate == ELowDelayFate::Picture && packet.intra;
    }
    // Anything not matched above gives false here, H.263 and FLV among them.
    return parameters->codec_id == AV_CODEC_ID_VP8 && StartsWithVp8Key(data, size);
}

int HevcSliceTypeOf(const AVCodecParameters* parameters, const uint8_t* data, size_t size)
{
    if (parameters->codec_id != AV_CODEC_ID_HEVC)
        return -1;
    // For HEVC the prefix length comes from the same extradata test CountStartsAt uses.
    return HevcSliceType(data, size, NalLengthSizeOf(parameters));
}

CParameterTrail ParameterTrailOf(const AVCodecParameters* parameters)
{
    // For another codec NalLengthSizeOf gives -1, which the trail receives as it is.
    return CParameterTrail(NalLengthSizeOf(parameters), parameters->codec_id == AV_CODEC_ID_HEVC);
}

bool KeysReadFromHeaders(int codec)
{
    // These are exactly the codecs whose keys CountStartsAt reads from picture headers, apart from
    // VP8 and MPEG-1/2.
    switch (codec) {
    case AV_CODEC_ID_MPEG4:
    case AV_CODEC_ID_MSMPEG4V1:
    case AV_CODEC_ID_MSMPEG4V2:
    case AV_CODEC_ID_MSMPEG4V3:
    case AV_CODEC_ID_WMV1:
    case AV_CODEC_ID_WMV2:
    case AV_CODEC_ID_H263:
    case AV_CODEC_ID_FLV1:
        return true;
    default:
        return false;
    }
}
