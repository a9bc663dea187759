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
