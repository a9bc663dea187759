// Whether an MJPEG packet surely gives FFmpeg's decoder one picture, read
// from its markers and the bytes of its scan without decoding it: a clip
// whose pictures each stand on their own is counted so, and only a packet
// that leaves a doubt is decoded.
//
// The decoder walks a packet's markers, each segment's handler taking what
// it reads: it refuses the picture where a table or frame header is one it
// does not take (a quantisation table of another precision or number, a
// Huffman table of another class or number, or one whose codes do not fit
// their lengths, a restart interval of another length, a frame header it
// cannot set up), and its scan ends at the first marker in it, after which
// the walk goes on: the picture comes with the end-of-image marker, or at
// the packet's end once a scan was read. Sure is a packet the count reads
// as the decoder does to its end: a start of image, segments that chain
// whole up to the scan, each of a kind and with values the decoder takes
// (tables, a restart interval, a baseline or extended frame header of 8
// bits, of the stream's size, one or three components sampled as the
// decoder sets up, and comments and the application segments of JFIF and
// AVI that change nothing of the picture, without a marker byte inside),
// then the scan whose only marker is the end of image (or none), and after
// it no marker byte. Anything else, a progressive or lossless picture, a
// picture of another size (a field of an interlaced clip), leaves a doubt.
#pragma once

#include <cstddef>
#include <cstdint>

// Tables a packet defines (or the packets before defined), a bit for each
// number: the decoder keeps them for the packets after.
struct SJpegTables {
    uint8_t quantisation = 0;
    uint8_t huffman[2] = { 0, 0 }; // DC and AC
    // Whether every table of `other` is one of these.
    bool Covers(const SJpegTables& other) const
    {
        return (other.quantisation & ~quantisation) == 0 && (other.huffman[0] & ~huffman[0]) == 0
            && (other.huffman[1] & ~huffman[1]) == 0;
    }
    void Add(const SJpegTables& other)
    {
        quantisation = uint8_t(quantisation | other.quantisation);
        huffman[0] = uint8_t(huffman[0] | other.huffman[0]);
        huffman[1] = uint8_t(huffman[1] | other.huffman[1]);
    }
};
// Every table number.
constexpr SJpegTables kEveryJpegTable { 0x0F, { 0x0F, 0x0F } };

struct SJpegPicture {
    // The decoder gives one picture for it.
    bool sure = false;
    // A fresh decoder gives the same picture, and is left with the same
    // tables: the packet defines again every table the packets before
    // defined (the others a fresh decoder holds as the decode does), and
    // its scan ends with the end of image (one cut off fills the picture
    // only in part, the rest what the decoder's picture held before).
    bool standsAlone = false;
    // The tables the decoder may take from it (every one where that is not
    // known: it may find more past what the count reads).
    SJpegTables defines = kEveryJpegTable;
};

// Reads the packet of `size` bytes of a stream of `width` x `height`, after
// packets that have defined `before`.
SJpegPicture ReadJpegPicture(const uint8_t* data, size_t size, int width, int height, const SJpegTables& before);
