// IIntraCount: the pictures FFmpeg's decoder gives for each packet of a
// clip whose pictures each stand on their own (MJPEG, PNG, BMP, raw pictures) or on
// the last key (GIF), read packet by packet in file order without decoding:
// one kind per codec (ClipJpegCount.h, ClipPngCount.h, ClipBmpCount.h, ClipGif.h,
// ClipRawCount.h). A packet is sure where what the count reads decides,
// as the decoder decides, whether its picture comes; anything else is a doubt, which the count decodes with a decoder
// that has taken the packets before it as a decode from the clip's start has, as far as that changes which pictures
// come. The clip's scan (ClipScan.h) knows only this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct AVCodecParameters;

// What a decoder does with one packet, as far as a count can tell from its
// bytes: gives its picture, refuses it, or what the count does not model.
enum class EPacketPicture { Taken, Refused, Doubt };
// Pictures larger than this are left to the decoder: whether it has a
// buffer for them, in a 32-bit process, is not sure.
constexpr uint64_t kMostSurePixels = uint64_t { 4096 } * 4096;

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
    // Whether a picture is a key only where the demuxer flags its packet
    // one: FFmpeg's PNG decoder adds the picture of a packet not so flagged
    // to the picture before.
    virtual bool KeysFlagged() const { return false; }
    // Whether the demuxer of an AVI gives a chunk whose first
    // HeadBytes(size) bytes are at `head` as one packet, as it stands: it
    // runs the PNG parser over the chunks, which ends a packet only after an
    // end chunk and joins what is not ended to the chunk after.
    virtual bool WholePacket(const uint8_t* head, size_t size) const
    {
        (void)head;
        (void)size;
        return true;
    }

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
