// CAviChunks: see ClipAviChunks.h.
#include "ClipAviChunks.h"
#include "ClipJpeg.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstring>

namespace {
constexpr int kHeaderBytes = 8; // a chunk's name and size
// A chunk's first bytes read: an encoder's marker segments up to the start
// of the scan fit (a chunk whose do not is read whole).
constexpr int kHeadBytes = 1024;

bool Digit(uint8_t byte)
{
    return byte >= '0' && byte <= '9';
}

uint32_t Le32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Where the chunk after one at `pos` of `size` bytes starts (a chunk of an
// odd size is padded).
int64_t After(int64_t pos, uint32_t size)
{
    return pos + kHeaderBytes + size + (size & 1);
}
} // namespace

std::unique_ptr<CAviChunks> CAviChunks::Open(AVFormatContext* format, int streamIndex, const std::string& path)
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
    return std::unique_ptr<CAviChunks>(new CAviChunks(file, streamIndex, fileSize, std::move(chunks)));
}

CAviChunks::CAviChunks(AVIOContext* file, int streamIndex, int64_t fileSize, std::vector<SChunk> chunks)
    : m_file(file)
    , m_streamIndex(streamIndex)
    , m_fileSize(fileSize)
    , m_chunks(std::move(chunks))
    , m_head(kHeaderBytes + kHeadBytes)
    , m_ahead(kMarkEnds + 1 + kHeaderBytes + kHeadBytes)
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

bool CAviChunks::Fetch(int64_t pos, uint8_t* to, int count)
{
    if (m_aheadPos >= 0 && pos >= m_aheadPos && pos - m_aheadPos + count <= int64_t(m_aheadBytes)) {
        std::memcpy(to, m_ahead.data() + (pos - m_aheadPos), size_t(count));
        return true;
    }
    return ReadAt(pos, to, count);
}

bool CAviChunks::ReadAhead(int64_t pos, int count, int more)
{
    m_aheadPos = -1;
    const int wanted = std::min(count + more, int(m_ahead.size()));
    if (avio_seek(m_file, pos, SEEK_SET) != pos)
        return false;
    const int read = avio_read(m_file, m_ahead.data(), wanted);
    if (read < count)
        return false;
    m_aheadPos = pos;
    m_aheadBytes = size_t(read);
    return true;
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

CAviChunks::EChunk CAviChunks::Next(int width, int height, SPacketMark& mark, AVPacket* packet)
{
    for (; m_next >= 0 && size_t(m_next) < m_chunks.size(); ++m_next) {
        const SChunk& chunk = m_chunks[size_t(m_next)];
        if (chunk.pos != m_expected)
            return EChunk::Lost;
        const bool own = chunk.stream == m_streamIndex;
        const int head = own ? int(std::min<uint32_t>(chunk.size, kHeadBytes)) : 0;
        uint8_t* bytes = m_head.data();
        if (!Fetch(chunk.pos, bytes, kHeaderBytes + head) || !Named(chunk, bytes))
            return EChunk::Lost;
        m_expected = After(chunk.pos, chunk.size);
        if (!own)
            continue;
        ++m_next;
        mark = MarkOfChunk(chunk);
        const uint8_t* data = bytes + kHeaderBytes;
        if (chunk.size > uint32_t(head)) {
            // With the next chunk's header and first bytes.
            const int more = int(chunk.size & 1) + kHeaderBytes + kHeadBytes;
            if (!ReadAhead(mark.pos + chunk.size - kMarkEnds, int(kMarkEnds), more))
                return EChunk::Lost;
            const uint8_t* tail = m_ahead.data();
            mark.hash = MarkHash(data, tail + kMarkEnds, chunk.size);
            if (tail[kMarkEnds - 2] == 0xFF && tail[kMarkEnds - 1] == 0xD9
                && ReadJpegHead(data, size_t(head), chunk.size, width, height) == EJpegHead::Sure)
                return EChunk::Sure;
        }
        // A doubt, or a chunk read whole already: the packet the demuxer
        // gives for it.
        av_packet_unref(packet);
        if (av_new_packet(packet, int(chunk.size)) < 0)
            return EChunk::Lost;
        if (chunk.size > uint32_t(head)) {
            if (!ReadAt(mark.pos, packet->data, int(chunk.size))) {
                av_packet_unref(packet);
                return EChunk::Lost;
            }
        } else {
            std::memcpy(packet->data, data, chunk.size);
        }
        packet->pos = mark.pos;
        packet->pts = chunk.timestamp;
        packet->dts = chunk.timestamp;
        packet->stream_index = m_streamIndex;
        packet->flags = chunk.key ? AV_PKT_FLAG_KEY : 0;
        return EChunk::Whole;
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
