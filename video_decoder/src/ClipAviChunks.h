// CAviChunks: the chunks of an MJPEG stream in an AVI, found through the
// index the demuxer read at open and read a few bytes each: a chunk's first
// bytes up to the start of its scan and its last ones tell whether it is
// one sure picture (ClipJpeg.h) without reading the ~200 KB between.
//
// Only chunks that lie where the demuxer's own read would find them are
// taken: from a packet the demuxer read, each chunk of the file's index
// (of any stream) starts right after the one before, with a chunk header
// that names its stream and its size as the index does. Anywhere else (a
// damaged chunk header, a gap the demuxer would search through, the end of
// the index) the demuxer reads on, from the last chunk counted.
#pragma once

#include "ClipIndex.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVIOContext;
struct AVPacket;

class CAviChunks {
public:
    // Null unless `format` is an AVI whose index holds chunks of stream
    // `streamIndex`, and the file opens again at `path` for the reads.
    static std::unique_ptr<CAviChunks> Open(AVFormatContext* format, int streamIndex, const std::string& path);
    ~CAviChunks();
    CAviChunks(const CAviChunks&) = delete;
    CAviChunks& operator=(const CAviChunks&) = delete;

    // Goes on after the stream's packet the demuxer read (`packet`): true
    // when the index has its chunk, which the next chunk must follow.
    bool Follow(const AVPacket* packet);
    bool Following() const { return m_next >= 0; }
    // Stops following the index (the demuxer reads on).
    void Leave() { m_next = -1; }

    enum class EChunk {
        Sure, // one sure picture of `width` x `height`: `mark` is its packet's
        Whole, // a doubt: `packet` holds the chunk as the demuxer gives it
        Lost, // not where the demuxer would find it, or not read
        End, // the index ends
    };
    // The stream's next chunk in the file.
    EChunk Next(int width, int height, SPacketMark& mark, AVPacket* packet);
    // Where the stream's chunk `ahead` chunks after its next one lies, if
    // the chunks up to it follow each other as the index says (not read):
    // the mark of its packet, without the hash of its bytes. False past the
    // index's end, where a gap comes first, or while not following.
    bool Ahead(int64_t ahead, SPacketMark& mark) const;
    // Where in the file the chunks have been read to.
    int64_t ReadTo() const { return m_expected; }

private:
    struct SChunk {
        int64_t pos = 0; // of its header
        int64_t timestamp = 0;
        uint32_t size = 0;
        int stream = 0;
        bool key = false;
    };
    CAviChunks(AVIOContext* file, int streamIndex, int64_t fileSize, std::vector<SChunk> chunks);
    // Reads `count` bytes at `pos`; false when the file has fewer.
    bool ReadAt(int64_t pos, uint8_t* to, int count);
    // The same, from the bytes read ahead where they hold them.
    bool Fetch(int64_t pos, uint8_t* to, int count);
    // Reads the `count` bytes at `pos`, and up to `more` after them, into
    // the bytes read ahead; false when the file has fewer than `count`.
    bool ReadAhead(int64_t pos, int count, int more);
    // The mark of the packet the demuxer gives for the chunk, but the hash
    // of its bytes.
    static SPacketMark MarkOfChunk(const SChunk& chunk);
    // Whether the chunk's header, read to `header`, names it as the index
    // does.
    bool Named(const SChunk& chunk, const uint8_t* header) const;

    AVIOContext* m_file;
    const int m_streamIndex;
    const int64_t m_fileSize;
    // Every stream's chunks in the index, in file order.
    const std::vector<SChunk> m_chunks;
    // The next chunk to read (-1 while not following), where it must start,
    // and the last two letters of the stream's chunk names ("dc").
    int64_t m_next = -1;
    int64_t m_expected = 0;
    uint8_t m_kind[2] = {};
    std::vector<uint8_t> m_head;
    // A chunk's last bytes are read in one go with the next chunk's header
    // and first bytes (each read costs far more than its bytes): those
    // bytes, from m_aheadPos on (-1: none).
    std::vector<uint8_t> m_ahead;
    int64_t m_aheadPos = -1;
    size_t m_aheadBytes = 0;
};
