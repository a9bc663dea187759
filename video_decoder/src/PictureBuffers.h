// Picture buffers of closed players, kept for the players opened next: a
// fresh 1080p buffer pays for its pages on its first conversion (tens of
// milliseconds, more than the rest of a far MJPEG seek), a reused one
// nothing. Shared by every player and thread, bounded in number and bytes
// (a 32-bit process holds few large pictures).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// At most this many buffers and bytes are kept; the oldest go first.
constexpr size_t kKeptPictureBuffers = 4;
constexpr size_t kKeptPictureBytes = size_t { 40 } << 20;

// A kept buffer for a picture of `size` bytes (allocated with
// kScaledPictureSlack more), taken out of the keep; null when none of that
// size is kept.
std::unique_ptr<uint8_t[]> TakePictureBuffer(size_t size);
// Keeps `pixels`, a buffer for a picture of `size` bytes, or frees it where
// it does not fit the bounds (or the keep was emptied for good).
void KeepPictureBuffer(std::unique_ptr<uint8_t[]> pixels, size_t size);
// Frees every kept buffer; with `forGood` (the library's end) buffers kept
// later are freed at once.
void DropPictureBuffers(bool forGood);
// The buffers and bytes kept now.
size_t KeptPictureBuffers();
size_t KeptPictureBufferBytes();
