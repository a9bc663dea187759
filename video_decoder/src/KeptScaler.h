// CKeptScaler: an FFmpeg scaler kept for as long as the pictures it converts
// keep their size and format. FFmpeg's own cached context cannot be used for
// that: it stores a JPEG-range format such as MJPEG's as the plain format
// with a range mark, and some conversions change the flags they were asked
// for, so it seldom matches the next picture and was made anew for every
// picture (about 0.12 ms for a 1080p MJPEG picture, 14 us for a tiny one).
#pragma once

#include <cstddef>

struct SwsContext;

// Bytes past the end of a converted picture that the scaler's vector code
// may write (it stores whole registers at the end of the last line, 32
// bytes past a 40-pixel JPEG picture's end): a buffer a picture is
// converted into holds this many more.
constexpr size_t kScaledPictureSlack = 256;

// Pixels in a row of a converted picture. The scaler's same-size converters
// write a row in whole groups of 8 pixels and leave the last group out
// (black at the right edge) where the row has no room for the whole group:
// a picture whose width is no multiple of 8 (854, 1366, a damaged header's
// 67) is given rows of a multiple of 16.
constexpr int ScaledRowPixels(int width)
{
    return (width + 15) / 16 * 16;
}

class CKeptScaler {
public:
    CKeptScaler() = default;
    ~CKeptScaler() { Free(); }
    CKeptScaler(const CKeptScaler&) = delete;
    CKeptScaler& operator=(const CKeptScaler&) = delete;

    // The scaler from a width x height picture in format to outWidth x
    // outHeight in outFormat, made only when the conversion changed; null
    // when FFmpeg cannot make it. The formats must be ones the scaler
    // supports.
    SwsContext* For(int format, int width, int height, int outWidth, int outHeight, int outFormat);
    void Free();

private:
    SwsContext* m_context = nullptr;
    int m_format = -1;
    int m_width = 0;
    int m_height = 0;
    int m_outWidth = 0;
    int m_outHeight = 0;
    int m_outFormat = -1;
};
