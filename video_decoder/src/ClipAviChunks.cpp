// CAviChunks: see ClipAviChunks.h.
#include "ClipAviChunks.h"
#include "ClipBytes.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstring>

namespace {
constexpr int kHeaderBytes = 8; // a chunk's name and size
// Bytes read in one go where chunks are read whole: many chunks of large
// pictures (each read costs far more than its bytes), few enough that they
// are still in the processor's cache when the count reads them.
constexpr size_t kReadBytes = size_t { 1 } << 20;
// Chunks of which only a head is wanted are read whole all the same below
// this size: a read costs as much as copying some tens of kilobytes.
constexpr size_t kSkippedFrom = size_t { 64 } << 10;
// Read on past a chunk's head or ends: the next chunk's header and head.
constexpr size_t kHeadReach = 512;

bool Digit(uint8_t byte)
{
    return byte >= '0' && byte <= '9';
}

// Where the chunk after one at `pos` of `size` bytes starts (a chunk of an
// odd size is padded).
int64_t After(int64_t pos, uint32_t size)
{
    return pos + kHeaderBytes + size + (size & 1);
}
} // namespace

std::unique_ptr<CAviChunks> CAviChunks::Open(
    AVFormatContext* format, int streamIndex, const std::string& path, HeadBytes headBytes)
{
    if (format == nullptr || format->iformat == nullptr || std::strcmp(format->iformat->name, "avi") != 0
        || unsigned(streamIndex) >= format->nb_streams
        || avformat_index_get_entries_count(format->streams[streamIndex]) <= 0)
        return nullptr;
    // The index's place of a chunk is that of its header (FFmpeg's AVI
    // demuxer); a packet starts after it.
    std::vector<SChunk> chunks;
    for (unsigned stream = 0; stream < format->nb_streams; ++stream) {
        AVStream* st = format->streams[stream];
        const int count = avformat_index_get_entries_count(st);
        for (int i = 0; i < count; ++i) {
            const AVIndexEntry* entry = avformat_index_get_entry(st, i);
            if (entry == nullptr || entry->pos < 0)
                return nullptr;
            chunks.push_back(SChunk { entry->pos, entry->timestamp, uint32_t(entry->size), int(stream),
                (entry->flags & AVINDEX_KEYFRAME) != 0 });
        }
    }
    std::stable_sort(chunks.begin(), chunks.end(), [](const SChunk& a, const SChunk& b) { return a.pos < b.pos; });
    // Read straight from the file: a few bytes at each place, not a buffer
    // full.
    AVIOContext* file = nullptr;
    if (avio_open2(&file, path.c_str(), AVIO_FLAG_READ | AVIO_FLAG_DIRECT, nullptr, nullptr) < 0)
        return nullptr;
    const int64_t fileSize = avio_size(file);
    if (fileSize <= 0) {
        avio_closep(&file);
        return nullptr;
    }
    return std::unique_ptr<CAviChunks>(
        new CAviChunks(file, streamIndex, fileSize, std::move(chunks), std::move(headBytes)));
}

CAviChunks::CAviChunks(
    AVIOContext* file, int streamIndex, int64_t fileSize, std::vector<SChunk> chunks, HeadBytes headBytes)
    : m_file(file)
    , m_streamIndex(streamIndex)
    , m_fileSize(fileSize)
    , m_headBytes(std::move(headBytes))
    , m_chunks(std::move(chunks))
{
}

CAviChunks::~CAviChunks()
{
    avio_closep(&m_file);
}

bool CAviChunks::ReadAt(int64_t pos, uint8_t* to, int count)
{
    return avio_seek(m_file, pos, SEEK_SET) == pos && avio_read(m_file, to, count) == count;
}

const uint8_t* CAviChunks::Fetch(int64_t pos, size_t count, size_t reach)
{
    if (m_readPos >= 0 && pos >= m_readPos && size_t(pos - m_readPos) + count <= m_readBytes)
        return m_read.data() + (pos - m_readPos);
    m_readPos = -1;
    const size_t wanted = std::max(count, reach);
    if (count > size_t(INT32_MAX) || pos < 0 || pos >= m_fileSize || avio_seek(m_file, pos, SEEK_SET) != pos)
        return nullptr;
    const auto left = size_t(std::min<int64_t>(int64_t(wanted), m_fileSize - pos));
    if (left < count)
        return nullptr;
    if (m_read.size() < left)
        m_read.resize(left);
    size_t read = 0;
    while (read < left) {
        const int got = avio_read(m_file, m_read.data() + read, int(std::min<size_t>(left - read, INT32_MAX)));
        if (got <= 0)
            break;
        read += size_t(got);
    }
    if (read < count)
        return nullptr;
    m_readPos = pos;
    m_readBytes = read;
    return m_read.data();
}

bool CAviChunks::Named(const SChunk& chunk, const uint8_t* header) const
{
    // As the demuxer's search for the next chunk takes it right where it
    // starts: a name of the stream's number and two letters (a digit third
    // would be taken for a name one byte on), and a size within the file.
    const bool named = Digit(header[0]) && Digit(header[1])
        && (header[0] - '0') * 10 + (header[1] - '0') == chunk.stream && !Digit(header[2]) && header[2] < 128
        && header[3] < 128;
    if (!named || Le32(header + 4) != chunk.size || After(chunk.pos, chunk.size) - (chunk.size & 1) > m_fileSize)
        return false;
    // Chunks the demuxer skips or reads otherwise: index pieces, palette
    // changes, and the stream's own packets named another way.
    const auto kind = [header](const char* letters) { return header[2] == letters[0] && header[3] == letters[1]; };
    if (kind("ix") || kind("pc") || kind("wc"))
        return false;
    return chunk.stream != m_streamIndex || (header[2] == m_kind[0] && header[3] == m_kind[1]);
}

SPacketMark CAviChunks::MarkOfChunk(const SChunk& chunk)
{
    SPacketMark mark;
    mark.pos = chunk.pos + kHeaderBytes;
    mark.pts = chunk.timestamp;
    mark.dts = chunk.timestamp;
    mark.size = chunk.size;
    mark.key = chunk.key;
    return mark;
}

bool CAviChunks::Follow(const AVPacket* packet)
{
    m_next = -1;
    if (packet == nullptr || packet->pos < kHeaderBytes || packet->size <= 0)
        return false;
    const int64_t pos = packet->pos - kHeaderBytes;
    const auto found = std::lower_bound(
        m_chunks.begin(), m_chunks.end(), pos, [](const SChunk& chunk, int64_t at) { return chunk.pos < at; });
    uint8_t header[kHeaderBytes];
    if (found == m_chunks.end() || found->pos != pos || found->stream != m_streamIndex
        || found->size != uint32_t(packet->size) || !ReadAt(pos, header, kHeaderBytes))
        return false;
    m_kind[0] = header[2];
    m_kind[1] = header[3];
    if (!Named(*found, header))
        return false;
    m_next = found - m_chunks.begin() + 1;
    m_expected = After(found->pos, found->size);
    return true;
}

bool CAviChunks::ReadOwn(const SChunk& chunk, SPacketMark& mark, const uint8_t*& data)
{
    const size_t size = chunk.size;
    // The head wanted, and the first bytes that mark the packet.
    const size_t head = std::max(std::min(m_headBytes(size), size), std::min(size, kMarkEnds));
    mark = MarkOfChunk(chunk);
    if (size < kSkippedFrom || head + kMarkEnds >= size) {
        const uint8_t* bytes = Fetch(chunk.pos, kHeaderBytes + size, kReadBytes);
        if (bytes == nullptr || !Named(chunk, bytes))
            return false;
        data = bytes + kHeaderBytes;
        mark.hash = MarkHash(data, data + size, uint32_t(size));
        return true;
    }
    const uint8_t* bytes = Fetch(chunk.pos, kHeaderBytes + head, kHeaderBytes + head + kHeadReach);
    if (bytes == nullptr || !Named(chunk, bytes))
        return false;
    m_head.assign(bytes + kHeaderBytes, bytes + kHeaderBytes + head);
    // The last bytes, read with the next chunk's header and head.
    const int64_t tail = chunk.pos + kHeaderBytes + int64_t(size - kMarkEnds);
    const uint8_t* last = Fetch(tail, kMarkEnds, kMarkEnds + kHeadReach);
    if (last == nullptr)
        return false;
    data = m_head.data();
    mark.hash = MarkHash(data, last + kMarkEnds, uint32_t(size));
    return true;
}

const uint8_t* CAviChunks::Whole(const SPacketMark& mark)
{
    return mark.pos >= 0 ? Fetch(mark.pos, mark.size, kReadBytes) : nullptr;
}

CAviChunks::EChunk CAviChunks::Next(SPacketMark& mark, const uint8_t*& data)
{
    for (; m_next >= 0 && size_t(m_next) < m_chunks.size(); ++m_next) {
        const SChunk& chunk = m_chunks[size_t(m_next)];
        if (chunk.pos != m_expected)
            return EChunk::Lost;
        if (chunk.stream == m_streamIndex) {
            if (!ReadOwn(chunk, mark, data))
                return EChunk::Lost;
            m_expected = After(chunk.pos, chunk.size);
            ++m_next;
            return EChunk::Read;
        }
        // Another stream's: only its header, read with what follows where
        // that is near.
        const size_t reach = chunk.size < kSkippedFrom ? kReadBytes : kHeaderBytes + kHeadReach;
        const uint8_t* bytes = Fetch(chunk.pos, kHeaderBytes, reach);
        if (bytes == nullptr || !Named(chunk, bytes))
            return EChunk::Lost;
        m_expected = After(chunk.pos, chunk.size);
    }
    return m_next >= 0 ? EChunk::End : EChunk::Lost;
}

bool CAviChunks::Ahead(int64_t ahead, SPacketMark& mark) const
{
    if (m_next < 0 || ahead < 0)
        return false;
    int64_t expected = m_expected;
    for (size_t next = size_t(m_next); next < m_chunks.size(); ++next) {
        const SChunk& chunk = m_chunks[next];
        if (chunk.pos != expected)
            return false;
        expected = After(chunk.pos, chunk.size);
        if (chunk.stream != m_streamIndex || ahead-- > 0)
            continue;
        mark = MarkOfChunk(chunk);
        return true;
    }
    return false;
}
