// CGifCount: the pictures FFmpeg's GIF decoder gives for each packet the
// GIF demuxer makes (ClipIntraCount.h): a packet that begins with the GIF
// signature is a key, whose screen header sets the decoder up (the
// screen's size, the global palette) for it and the packets after; the
// decoder walks a packet's blocks up to the first picture's descriptor and
// gives its picture unless a block is cut short, the picture lies off the
// screen, has no palette or its LZW code size is one the decoder refuses,
// or no key was set up before it. The picture's coded data never makes the
// decoder refuse it (it fills what it cannot decode). The decoder keeps of
// the packets before only what the last key set up, and the picture they
// drew, on which a packet that is no key draws; and a packet that ends (the
// trailer, or its last byte) before any picture ends the decoder: it gives
// no picture after it.
#pragma once

#include "ClipDoubtDecoder.h"
#include "ClipIntraCount.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// What the last key set up, as far as it decides whether pictures come.
struct SGifScreen {
    bool set = false; // a key's screen header was taken
    bool ended = false; // a packet ended the decoder
    bool globalPalette = false;
    uint32_t width = 0;
    uint32_t height = 0;
};

enum class EGifPicture { Taken, Refused, Doubt };
// (A packet that ends the decoder is Refused, and so is every packet after
// it.)
// What the decoder does with the packet of `size` bytes at `data`, set up
// as `screen` says, which it changes as the decoder does.
EGifPicture ReadGifPicture(const uint8_t* data, size_t size, SGifScreen& screen);

class CGifCount final : public IIntraCount {
public:
    explicit CGifCount(const AVCodecParameters* parameters);

    bool Ready() const override { return m_decoder.Ready(); }
    size_t HeadBytes(size_t size) const override { return size; }
    bool Read(const uint8_t* head, size_t size, bool damaged, SRead& read) override;
    int Decode(const uint8_t* data, size_t size, bool discarded) override;

private:
    CDoubtDecoder m_decoder;
    SGifScreen m_screen;
    // The last key read without a doubt, and whether one came since the
    // decoder last decoded: a doubt is decoded after it.
    std::vector<uint8_t> m_lastKey;
    bool m_keySince = false;
    // A key was decoded as a doubt: until a key is read again, every packet
    // is one.
    bool m_setUpUnknown = false;
};
