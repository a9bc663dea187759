// IntraCounted and MakeIntraCount: see ClipIntraCount.h.
#include "ClipIntraCount.h"
#include "ClipBmpCount.h"
#include "ClipGif.h"
#include "ClipJpegCount.h"
#include "ClipPngCount.h"
#include "ClipRawCount.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

// Only these five codecs get a count from MakeIntraCount below, so the two lists must change
// together: a codec in this list with no case there would be taken as counted but get a null
// count.
bool IntraCounted(int codec)
{
    return codec == AV_CODEC_ID_MJPEG || codec == AV_CODEC_ID_RAWVIDEO || codec == AV_CODEC_ID_GIF
        || codec == AV_CODEC_ID_PNG || codec == AV_CODEC_ID_BMP;
}

std::unique_ptr<IIntraCount> MakeIntraCount(const AVCodecParameters* parameters)
{
    // `parameters` is read without a check, so it must not be null; each count is given the same
    // pointer and reads the stream's size and codec from it.
    switch (parameters->codec_id) {
    case AV_CODEC_ID_MJPEG:
        return std::make_unique<CJpegCount>(parameters);
    case AV_CODEC_ID_RAWVIDEO:
        return std::make_unique<CRawCount>(parameters);
    case AV_CODEC_ID_GIF:
        return std::make_unique<CGifCount>(parameters);
    case AV_CODEC_ID_PNG:
        return std::make_unique<CPngCount>(parameters);
    case AV_CODEC_ID_BMP:
        return std::make_unique<CBmpCount>(parameters);
    default:
        return nullptr;
    }
}
