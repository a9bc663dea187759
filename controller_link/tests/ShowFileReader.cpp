// Off-line show file reader for the tests (see ShowFileReader.h).
#include "ShowFileReader.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace corvane_test {

namespace {

// Each header block is 1 MiB, and each stored packet fills a 1536-byte slot.
constexpr std::size_t kBlock = 1048576;
constexpr std::size_t kSlot = 1536;

// A big-endian one's complement sum, complemented: over an IPv4 header that holds its own checksum
// it gives 0 when the header is intact.
std::uint16_t Checksum(const std::uint8_t* p, std::size_t n)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < n; i += 2)
        sum += (std::uint32_t(p[i]) << 8) | p[i + 1];
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return std::uint16_t(~sum);
}

// Ethernet MACs at 0 and 6, the IPv4 header from 14 (identification low byte at 19, addresses at
// 26 and 30), then 1472 payload bytes from 42, each XORed with that byte.
StoredSlot ReadSlot(const std::uint8_t* s)
{
    StoredSlot slot;
    std::memcpy(slot.destinationMac.data(), s, 6);
    std::memcpy(slot.sourceMac.data(), s + 6, 6);
    slot.scramble = s[19];
    std::memcpy(&slot.sourceIp, s + 26, 4);
    std::memcpy(&slot.destinationIp, s + 30, 4);
    slot.ipChecksumOk = Checksum(s + 14, 20) == 0;
    slot.payload.assign(s + 42, s + 42 + 1472);
    for (std::uint8_t& b : slot.payload)
        b ^= slot.scramble;
    return slot;
}

} // namespace

std::uint32_t U32(const Bytes& b, std::size_t at)
{
    // Little-endian; `at` must leave room for 4 bytes here and 2 in U16.
    return b[at] | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16)
        | (std::uint32_t(b[at + 3]) << 24);
}

unsigned U16(const Bytes& b, std::size_t at)
{
    return b[at] | (unsigned(b[at + 1]) << 8);
}

bool ReadRecordedShow(const std::wstring& path, ShowFile& show)
{
    const Bytes file = ReadFileBytes(path);
    if (file.size() < 2 * kBlock) {
        ADD_FAILURE() << "show file shorter than its header blocks: " << file.size();
        return false;
    }
    show.blockA.assign(file.begin(), file.begin() + kBlock);
    show.blockB.assign(file.begin() + kBlock, file.begin() + 2 * kBlock);
    show.frameIntervalMs = show.blockA[0];
    show.frameSectors = U16(show.blockA, 2);
    show.frames = U32(show.blockA, 4);
    // Block B slots start at 512 and stop at the first one whose byte 12, the high byte of the
    // EtherType, is not 0x08.
    for (std::size_t at = 512; at + kSlot <= kBlock; at += kSlot) {
        if (show.blockB[at + 12] != 0x08)
            break;
        show.commands.push_back(ReadSlot(show.blockB.data() + at));
    }

    // A frame is frameSectors 512-byte sectors: a first sector opening with the magic, then slots;
    // e.g. 7 sectors, 3584 bytes, hold slots at 512 and 2048.
    const std::size_t frameSize = std::size_t(show.frameSectors) * 512;
    std::size_t at = 2 * kBlock;
    for (std::uint32_t f = 0; f < show.frames; ++f) {
        if (frameSize < 512 || at + frameSize > file.size()) {
            ADD_FAILURE() << "frame " << f << " runs past the end of the file";
            return false;
        }
        EXPECT_EQ(0, std::memcmp(file.data() + at, "QVTN", 4)) << "frame magic of frame " << f;
        ShowFrame frame;
        for (std::size_t s = at + 512; s < at + frameSize; s += kSlot) {
            StoredSlot slot = ReadSlot(file.data() + s);
            const Bytes& p = slot.payload;
            EXPECT_EQ(0, std::memcmp(p.data(), "QVTN", 4));
            const int port = int(U16(p, 4));
            const int chunks = p[6];
            std::size_t c = 8;
            for (int k = 0; k < chunks && c + 6 <= p.size(); ++k) {
                const std::uint32_t position = U32(p, c);
                const unsigned n = U16(p, c + 4);
                if (c + 6 + n > p.size()) {
                    ADD_FAILURE() << "chunk runs past its block";
                    return false;
                }
                // Chunks land by port, then by output (the high half of the position), at the
                // offset in the low half.
                Bytes& out = frame.ports[port][int(position >> 16)];
                const std::size_t offset = position & 0xFFFF;
                if (out.size() < offset + n)
                    out.resize(offset + n);
                std::memcpy(out.data() + offset, p.data() + c + 6, n);
                c += 6 + n;
            }
            frame.slotPorts.push_back(port);
            frame.slots.push_back(std::move(slot));
        }
        show.frameList.push_back(std::move(frame));
        at += frameSize;
    }
    if (at == file.size())
        return true;
    if (file.size() - at < 10) {
        ADD_FAILURE() << "bytes after the frames too short for a trailer";
        return false;
    }
    // The last 10 bytes are XORed with 'Q' and 'Z' alternately: a 4-byte little-endian layout
    // length, then LAYOUT; the layout must fill exactly the bytes between the frames and the
    // trailer.
    Bytes trailer(file.end() - 10, file.end());
    for (std::size_t i = 0; i < trailer.size(); ++i)
        trailer[i] ^= (i % 2 == 0) ? 'Q' : 'Z';
    EXPECT_EQ(0, std::memcmp(trailer.data() + 4, "LAYOUT", 6));
    const std::uint32_t length = U32(trailer, 0);
    if (file.size() - at != length + 10u) {
        ADD_FAILURE() << "layout length " << length << " does not match the " << (file.size() - at) << " bytes left";
        return false;
    }
    show.layout.assign(file.begin() + std::ptrdiff_t(at), file.end() - 10);
    // Only the first 10 bytes of the layout copy carry the same alternating mask.
    for (std::size_t i = 0; i < show.layout.size() && i < 10; ++i)
        show.layout[i] ^= (i % 2 == 0) ? 'Q' : 'Z';
    show.hasLayout = true;
    return true;
}

} // namespace corvane_test
