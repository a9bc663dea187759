// The largest pictures the library scales and queues: at most 16384 pixels
// a side and as many pixels as 8192 x 4320 (a 32-bit process holds the few
// pictures in flight in BGRA). The counts of a clip's pictures from their
// headers leave a picture past them to the decoder, as the player does.
#pragma once

#include <cstdint>

constexpr int kMaxPictureSide = 16384;
constexpr int64_t kMaxPicturePixels = int64_t { 8192 } * 4320;

inline bool PictureWithinLimits(int width, int height)
{
    return width <= kMaxPictureSide && height <= kMaxPictureSide
        && int64_t { width } * int64_t { height } <= kMaxPicturePixels;
}
