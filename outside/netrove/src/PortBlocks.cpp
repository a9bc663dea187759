// Packing of one port's outputs into frame-data blocks (see PortBlocks.h).
#include "PortBlocks.h"

#include <cstring>

namespace netrove {

namespace {

// Little-endian: the low byte goes first, whatever the host's byte order.
void PutU16(std::uint8_t* p, unsigned v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

// The low half goes first, so the u32 is little-endian too. For example, 0x00030010 is stored as
// 10 00 03 00.
void PutU32(std::uint8_t* p, std::uint32_t v)
{
    PutU16(p, v & 0xFFFFu);
    PutU16(p + 2, v >> 16);
}

// Blocks at a fixed stride in a caller's buffer of bounded size.
class CBufferBlocks {
public:
    CBufferBlocks(std::uint8_t* buffer, std::size_t capacity, std::size_t stride)
        : m_buffer(buffer)
        , m_capacity(capacity)
        , m_stride(stride)
    {
    }
    // Block `index` starts at index * stride. The result is null when there is no buffer or when
    // the block's full 1472 bytes would pass capacity. at > capacity is tested first so that the
    // subtraction cannot wrap.
    std::uint8_t* Open(int index)
    {
        const std::size_t at = std::size_t(index) * m_stride;
        if (!m_buffer || at > m_capacity || m_capacity - at < std::size_t(kBlockSize))
            return nullptr;
        return m_buffer + at;
    }
    // Nothing is undone, and the caller's buffer keeps its bytes.
    void Drop(int) { }

private:
    std::uint8_t* m_buffer;
    std::size_t m_capacity;
    std::size_t m_stride;
};

// Blocks back to back in a growing vector.
class CVectorBlocks {
public:
    explicit CVectorBlocks(std::vector<std::uint8_t>& out)
        : m_out(out)
        , m_base(out.size())
    {
    }
    // Grows the vector by one zero-filled block after the bytes present at construction. The
    // resize may move the storage, so only the pointer from the latest Open is valid.
    std::uint8_t* Open(int index)
    {
        const std::size_t at = m_base + std::size_t(index) * kBlockSize;
        m_out.resize(at + kBlockSize, 0);
        return m_out.data() + at;
    }
    // Cuts the vector back to the blocks before `index`, which removes the opened block.
    void Drop(int index) { m_out.resize(m_base + std::size_t(index) * kBlockSize); }

private:
    std::vector<std::uint8_t>& m_out;
    std::size_t m_base;
};

template <class Blocks> class CBlockWriter {
public:
    CBlockWriter(Blocks& blocks, IChunkSource& source, unsigned short port)
        : m_blocks(blocks)
        , m_source(source)
        , m_port(port)
    {
    }

    // False when a block could not be opened.
    bool PackOutput(int output, std::size_t length)
    {
        // The high 16 bits name the output and the low 16 bits hold the offset. Lengths are
        // unsigned short, so offsets stay within 16 bits.
        std::uint32_t position = std::uint32_t(output) << 16;
        std::size_t from = 0;
        while (length > 0) {
            if (!m_block && !OpenBlock())
                return false;
            ++m_chunks;
            // Closing a block below 10 free bytes keeps room at least 4, so n is never 0 and the
            // loop always advances.
            const std::size_t room = std::size_t(m_free - kChunkHeaderSize);
            // A piece that does not fit is cut to a multiple of 4. From a fresh block (1464 free,
            // room 1458), a 2000-byte output gives a 1456-byte chunk and leaves 2 bytes free, so
            // the block closes. The next block then gets the other 544 bytes at offset 1456.
            const std::size_t n = length <= room ? length : (room & ~std::size_t(3));
            std::uint8_t* p = m_block + kBlockSize - m_free;
            PutU32(p, position);
            PutU16(p + 4, unsigned(n));
            m_source.Write(output, from, p + kChunkHeaderSize, n);
            m_free -= int(kChunkHeaderSize + n);
            position += std::uint32_t(n);
            from += n;
            length -= n;
            // Fewer than 10 bytes cannot hold another useful chunk.
            if (m_free < 10)
                CloseBlock();
        }
        return true;
    }

    // The number of blocks; an opened block that got nothing is dropped.
    int Finish()
    {
        // An open block holding no chunks goes to Drop and is not counted.
        if (m_block && m_chunks > 0)
            CloseBlock();
        else if (m_block)
            m_blocks.Drop(m_closed);
        m_block = nullptr;
        return m_closed;
    }

private:
    bool OpenBlock()
    {
        // The next block's index is the number of blocks closed so far.
        m_block = m_blocks.Open(m_closed);
        m_free = kChunkAreaSize;
        m_chunks = 0;
        return m_block != nullptr;
    }

    // Every byte of a closed block is written: zeros after its last chunk.
    void CloseBlock()
    {
        std::memset(m_block + kBlockSize - m_free, 0, std::size_t(m_free));
        // The port is written as zero here and then by PutU16 below, so it is little-endian on any
        // host. The chunk count fits in a byte because each chunk takes at least 7 bytes, which
        // allows at most 209 chunks per block.
        DataBlockHeader header { { 'Q', 'V', 'T', 'N' }, 0, std::uint8_t(m_chunks), 1 };
        std::memcpy(m_block, &header, sizeof header);
        PutU16(m_block + 4, m_port);
        m_block = nullptr;
        ++m_closed;
    }

    Blocks& m_blocks;
    IChunkSource& m_source;
    unsigned short m_port;
    std::uint8_t* m_block = nullptr;
    int m_free = 0;
    int m_chunks = 0;
    int m_closed = 0;
};

// Outputs are packed in order from 0 to 15, and zero lengths are skipped. The result is -1 as soon
// as a block cannot be opened, and otherwise the number of blocks.
template <class Blocks>
int Pack(const unsigned short lengths[kOutputCount], IChunkSource& source, unsigned short port, Blocks& blocks)
{
    CBlockWriter<Blocks> writer(blocks, source, port);
    for (int j = 0; j < kOutputCount; ++j) {
        if (lengths[j] > 0 && !writer.PackOutput(j, lengths[j]))
            return -1;
    }
    return writer.Finish();
}

} // namespace

CDataChunks::CDataChunks(const unsigned char* const data[kOutputCount], const unsigned short lengths[kOutputCount])
    : m_data(data)
{
    // An output with a null data pointer gets length 0, so Write is never asked for its bytes.
    for (int j = 0; j < kOutputCount; ++j)
        m_lengths[j] = data[j] ? lengths[j] : 0;
}

void CDataChunks::Write(int output, std::size_t from, std::uint8_t* to, std::size_t count)
{
    std::memcpy(to, m_data[output] + from, count);
}

int PackPortBlocksInto(const unsigned char* const data[kOutputCount], const unsigned short lengths[kOutputCount],
    unsigned short port, std::uint8_t* buffer, std::size_t capacity, std::size_t stride)
{
    if (!data || !lengths)
        return -1;
    CDataChunks chunks(data, lengths);
    return PackPortBlocksInto(chunks.Lengths(), port, buffer, capacity, stride, chunks);
}

int PackPortBlocksInto(const unsigned short lengths[kOutputCount], unsigned short port, std::uint8_t* buffer,
    std::size_t capacity, std::size_t stride, IChunkSource& source)
{
    // A stride below the block size would make neighbouring blocks overlap.
    if (!lengths || stride < std::size_t(kBlockSize))
        return -1;
    CBufferBlocks blocks(buffer, capacity, stride);
    return Pack(lengths, source, port, blocks);
}

void PackPortBlocks(const unsigned char* const data[kOutputCount], const unsigned short lengths[kOutputCount],
    unsigned short port, std::vector<std::uint8_t>& blocks)
{
    CDataChunks chunks(data, lengths);
    CVectorBlocks target(blocks);
    // The result is not checked, since a vector block can always be opened.
    Pack(chunks.Lengths(), chunks, port, target);
}

} // namespace netrove
