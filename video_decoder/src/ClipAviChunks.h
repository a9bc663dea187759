// CAviChunks: the chunks of an MJPEG stream in an AVI, found through the
// index the demuxer read at open and read whole, in large reads straight
// from the file (each chunk a picture's bytes, read as the demuxer would give
// them, without its work per packet).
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
        Read, // the stream's chunk: `mark` is its packet's, `data` its bytes
        Lost, // not where the demuxer would find it, or not read
        End, // the index ends
    };
    // The stream's next chunk in the file; its bytes stay until the next
    // call.
    EChunk Next(SPacketMark& mark, const uint8_t*& data);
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
    // The `count` bytes at `pos`, from the bytes read last where they hold
    // them, else read with those after them; null when the file has fewer.
    const uint8_t* Fetch(int64_t pos, size_t count);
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
    // The bytes read last, from m_readPos on.
    std::vector<uint8_t> m_read;
    int64_t m_readPos = -1;
    size_t m_readBytes = 0;
};
