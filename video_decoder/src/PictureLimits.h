// The largest pictures the library scales and queues: at most 16384 pixels
// a side and as many pixels as 8192 x 4320 (a 32-bit process holds the few
// pictures in flight in BGRA). A clip whose stream claims a larger size is
// refused at the open; a larger picture within a clip (a damaged header)
// is scaled to the clip's size. The counts of a clip's pictures from their
// headers leave a picture past them to the decoder, whose own size checks
// they do not model.
#pragma once

#include <cstdint>

constexpr int kMaxPictureSide = 16384;
constexpr int64_t kMaxPicturePixels = int64_t { 8192 } * 4320;

inline bool PictureWithinLimits(int width, int height)
{
    return width <= kMaxPictureSide && height <= kMaxPictureSide
        && int64_t { width } * int64_t { height } <= kMaxPicturePixels;
}
