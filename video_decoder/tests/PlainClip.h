// Plain FFmpeg beside the library in the benchmarks: a clip opened, sought,
// decoded and converted as an application would without the library.
#pragma once

#include "TestSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <string>
#include <vector>

namespace plainclip {

std::string Utf8(const std::wstring& text);
std::wstring Wide(const std::string& utf8);

// The decoded frame in BGRA, through a conversion context kept from call to
// call.
void ConvertToBgra(const AVFrame* frame, SwsContext*& scaler, std::vector<uint8_t>& bgra);
// The same, scaled to width x height.
void ConvertToBgra(const AVFrame* frame, int width, int height, SwsContext*& scaler, std::vector<uint8_t>& bgra);

// A clip opened by plain FFmpeg for decoding its video stream.
struct CPlainClip {
    AVFormatContext* format = nullptr;
    AVCodecContext* context = nullptr;
    int index = -1;
    // The time FFmpeg's decoder gives the clip's first picture (in the
    // stream's time base), once FindFirstPicture has found it.
    int64_t firstStamp = AV_NOPTS_VALUE;

    explicit CPlainClip(const std::string& path);
    ~CPlainClip();
    CPlainClip(const CPlainClip&) = delete;
    CPlainClip& operator=(const CPlainClip&) = delete;
    bool Open() const { return context != nullptr; }

    // Right after the open, decodes the clip's first picture to learn its
    // time: picture k is
    // FFmpeg's picture of k pictures' time after it. The stream's start time
    // is no such measure: an AVI stamps only decoding times, and FFmpeg times
    // a clip's pictures with B-frames a picture after them. False when no
    // picture comes.
    bool FindFirstPicture();

    // FFmpeg's own seek to picture `picture` (0-based, at the stream's
    // average rate from the first picture's time, see FindFirstPicture, else
    // from the stream's start), whose key lies `pastKey` pictures before it: to that
    // key (or, where FFmpeg's seek lands past it, a second earlier), then
    // decoding from the first key packet on to the picture; the picture
    // converted to BGRA. False when it was not reached.
    bool SeekTo(int64_t picture, int64_t pastKey, std::vector<uint8_t>& bgra);

    // Decodes from the clip's start, converting nothing, until `pictures`
    // pictures have come or the clip ends; how many came.
    int64_t DecodeFromStart(int64_t pictures);
};

// Plain FFmpeg's next picture of the clip, decoded and converted to BGRA;
// false at the end.
bool PlainNextPicture(
    CPlainClip& clip, AVPacket* packet, AVFrame* frame, SwsContext*& scaler, std::vector<uint8_t>& bgra);

// Whether the canvas shows the BGRA picture of its size: a grid of points
// each within a tolerance (both convert the same decoded picture, maybe not
// alike to the last bit).
bool SamePicture(const clipgen::CCanvas& canvas, const std::vector<uint8_t>& bgra);

} // namespace plainclip
