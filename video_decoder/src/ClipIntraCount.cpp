// IntraCounted and MakeIntraCount: see ClipIntraCount.h.
#include "ClipIntraCount.h"
#include "ClipGif.h"
#include "ClipJpegCount.h"
#include "ClipRawCount.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

bool IntraCounted(int codec)
{
    return codec == AV_CODEC_ID_MJPEG || codec == AV_CODEC_ID_RAWVIDEO || codec == AV_CODEC_ID_GIF;
}

std::unique_ptr<IIntraCount> MakeIntraCount(const AVCodecParameters* parameters)
{
    switch (parameters->codec_id) {
    case AV_CODEC_ID_MJPEG:
        return std::make_unique<CJpegCount>(parameters);
    case AV_CODEC_ID_RAWVIDEO:
        return std::make_unique<CRawCount>(parameters);
    case AV_CODEC_ID_GIF:
        return std::make_unique<CGifCount>(parameters);
    default:
        return nullptr;
    }
}
