// CAviChunks: the chunks of a stream of pictures that each stand on their
// own in an AVI (ClipIntraCount.h), found through the index the demuxer read
// at open and read straight from the file (each chunk a picture's bytes, as
// the demuxer would give them, without its work per packet): read whole in
// large reads where the count reads every byte, else only the head the
// count reads and the ends that mark the packet, from chunks large enough
// that skipping the rest spares more than a read costs.
//
// Only chunks that lie where the demuxer's own read would find them are
// taken: from a packet the demuxer read, each chunk of the file's index
// (of any stream) starts right after the one before, with a chunk header
// that names its stream and its size as the index does. Anywhere else (a
// damaged chunk header, a gap the demuxer would search through, the end of
// the index) the demuxer reads on, from the last chunk counted.
#pragma once

#include "ClipIndex.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVIOContext;
struct AVPacket;

class CAviChunks {
public:
    // The first bytes of a chunk of a given size that are wanted.
    using HeadBytes = std::function<size_t(size_t)>;
    // Null unless `format` is an AVI whose index holds chunks of stream
    // `streamIndex`, and the file opens again at `path` for the reads.
    static std::unique_ptr<CAviChunks> Open(
        AVFormatContext* format, int streamIndex, const std::string& path, HeadBytes headBytes);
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
    // The stream's next chunk in the file: at least the first bytes the
    // head wants, which stay until the next call.
    EChunk Next(SPacketMark& mark, const uint8_t*& data);
    // The whole of the chunk Next gave last (`mark`), until the next call;
    // null when it cannot be read.
    const uint8_t* Whole(const SPacketMark& mark);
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
    CAviChunks(AVIOContext* file, int streamIndex, int64_t fileSize, std::vector<SChunk> chunks, HeadBytes headBytes);
    // Reads `count` bytes at `pos`; false when the file has fewer.
    bool ReadAt(int64_t pos, uint8_t* to, int count);
    // The `count` bytes at `pos`, from the bytes read last where they hold
    // them, else read with those after them up to `reach` bytes in all; null
    // when the file has fewer.
    const uint8_t* Fetch(int64_t pos, size_t count, size_t reach);
    // The stream's chunk `chunk`: its head (and the hash of its ends) in
    // `mark` and `data`; false when it cannot be read.
    bool ReadOwn(const SChunk& chunk, SPacketMark& mark, const uint8_t*& data);
    // The mark of the packet the demuxer gives for the chunk, but the hash
    // of its bytes.
    static SPacketMark MarkOfChunk(const SChunk& chunk);
    // Whether the chunk's header, read to `header`, names it as the index
    // does.
    bool Named(const SChunk& chunk, const uint8_t* header) const;

    AVIOContext* m_file;
    const int m_streamIndex;
    const int64_t m_fileSize;
    const HeadBytes m_headBytes;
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
    // The head of the chunk read last in part.
    std::vector<uint8_t> m_head;
};
