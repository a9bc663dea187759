// IIntraCount: the pictures FFmpeg's decoder gives for each packet of a
// clip whose pictures each stand on their own (MJPEG, raw pictures) or on
// the last key (GIF), read packet by packet in file order without decoding:
// one kind per codec (ClipJpegCount.h, ClipGif.h, ClipRawCount.h). A packet is sure where what the count reads decides,
// as the decoder decides, whether its picture comes; anything else is a doubt, which the count decodes with a decoder
// that has taken the packets before it as a decode from the clip's start has, as far as that changes which pictures
// come. The clip's scan (ClipScan.h) knows only this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct AVCodecParameters;

class IIntraCount {
public:
    virtual ~IIntraCount() = default;

    // Whether a decoder for the doubts could be made.
    virtual bool Ready() const = 0;
    // How many of the first bytes of a packet of `size` bytes Read needs
    // (all of them, or a head): a clip read straight from its file reads no
    // more of a packet that Read leaves no doubt on.
    virtual size_t HeadBytes(size_t size) const = 0;

    struct SRead {
        int pictures = 0;
        // A fresh decoder gives the first of them alike, and the pictures
        // after as the decode from the start does.
        bool key = false;
    };
    // Reads the next packet of the stream in file order, of `size` bytes
    // whose first HeadBytes(size) are at `head`, `damaged` where the demuxer
    // marks it dropped or damaged; false where it leaves a doubt, which
    // Decode then tells.
    virtual bool Read(const uint8_t* head, size_t size, bool damaged, SRead& read) = 0;
    // The pictures the decoder gives for the packet Read last left a doubt
    // on, given whole; `discarded` where the demuxer marks it dropped (the
    // decoder takes it in, and gives no picture for it).
    virtual int Decode(const uint8_t* data, size_t size, bool discarded) = 0;

protected:
    IIntraCount() = default;
    IIntraCount(const IIntraCount&) = default;
    IIntraCount& operator=(const IIntraCount&) = default;
};

// Whether clips of codec `codec` (an AVCodecID) are counted so.
bool IntraCounted(int codec);
// The count of a stream of `parameters`, for the codecs counted so; null for
// another codec.
std::unique_ptr<IIntraCount> MakeIntraCount(const AVCodecParameters* parameters);
