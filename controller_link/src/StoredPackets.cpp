// Stored datagrams and commands of off-line show files (see StoredPackets.h).
#include "StoredPackets.h"

#include "AdapterTable.h"
#include "CommandProtocol.h"
#include "WordSums.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace stored {

namespace {

// Only the low 16 bits of v are stored, high byte first, so a value above 0xFFFF loses its upper
// bits.
void PutBE16(std::uint8_t* p, unsigned v)
{
    p[0] = std::uint8_t(v >> 8);
    p[1] = std::uint8_t(v);
}

// The big-endian word sum of the bytes added to `sum` (unfolded).
std::uint32_t SumWords(const std::uint8_t* bytes, std::size_t length, std::uint32_t sum)
{
    return sum + BigEndianSumAt(SumLittleWords(bytes, length), 0);
}

std::uint16_t Fold(std::uint32_t sum)
{
    // Carries are added back until the sum fits 16 bits, then complemented; e.g. 0x2FFFF becomes
    // 0xFFFF + 2 = 0x10001, then 0x0001 + 1 = 2, giving 0xFFFD.
    while (sum >> 16)
        sum = (sum & 0xFFFFu) + (sum >> 16);
    return std::uint16_t(~sum & 0xFFFFu);
}

// The IPv4 and UDP headers of a stored datagram at `ip`; `payloadSum` is the
// unfolded sum of the payload's words as they are stored.
void WriteIpUdpHeaders(std::uint8_t* ip, const std::uint8_t source[4], const std::uint8_t destination[4],
    std::uint8_t scrambleByte, std::uint32_t payloadSum)
{
    // Version 4 with a header length of 5 words, so the IPv4 header is 20 bytes and the UDP header
    // follows at offset 20.
    ip[0] = 0x45;
    ip[1] = 0x00;
    PutBE16(ip + 2, kStoredLengthField);
    ip[4] = kIdentificationHigh;
    // With scrambling off, NextScrambleByte gives 0, so this byte is 0 then.
    ip[5] = scrambleByte;
    // No fragmentation: the flags and fragment offset are zero, time to live 64, protocol 17
    // (UDP).
    ip[6] = ip[7] = 0;
    ip[8] = 64;
    ip[9] = 17;
    // The checksum field must be zero while the header is summed at the end of this block, or its
    // old bytes would enter the sum.
    ip[10] = ip[11] = 0;
    std::memcpy(ip + 12, source, 4);
    std::memcpy(ip + 16, destination, 4);
    PutBE16(ip + 10, InternetChecksum(ip, 20));

    std::uint8_t* udp = ip + 20;
    PutBE16(udp, kStoredUdpPort);
    PutBE16(udp + 2, kStoredUdpPort);
    PutBE16(udp + 4, kStoredLengthField);
    // Zeroed for now; the UDP checksum is written last, once the pseudo-header, the header words
    // and the payload sum are known.
    udp[6] = udp[7] = 0;

    // The UDP pseudo-header: source, destination, a zero byte, protocol 17 and the UDP length,
    // which the UDP checksum covers together with the datagram.
    std::uint8_t pseudo[12];
    std::memcpy(pseudo, source, 4);
    std::memcpy(pseudo + 4, destination, 4);
    pseudo[8] = 0;
    pseudo[9] = 17;
    PutBE16(pseudo + 10, kStoredLengthField);
    std::uint32_t sum = SumWords(pseudo, sizeof pseudo, payloadSum);
    sum = SumWords(udp, 6, sum); // ports and length, without the checksum field
    PutBE16(udp + 6, Fold(sum));
}

// XOR with one byte is its own inverse, and r of 0 changes nothing, which is why callers skip the
// call when r is 0.
void Scramble(std::uint8_t* bytes, std::size_t length, std::uint8_t r)
{
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] ^= r;
}

} // namespace

std::uint16_t InternetChecksum(const std::uint8_t* bytes, std::size_t length)
{
    return Fold(SumWords(bytes, length, 0));
}

// E.g. with the 28-byte header: 28 gives 0, 29 to 1508 give 1, and 1509 gives 2, since each
// further block begins 1480 bytes after the one before.
int DatagramBlockCount(int length)
{
    if (length <= kIpUdpHeaderSize)
        return 0;
    return (length - kIpUdpHeaderSize - 1) / kBlockStride + 1;
}

void WriteEthernetHeader(std::uint8_t* out, const std::uint8_t destinationMac[6], const std::uint8_t sourceMac[6])
{
    std::memcpy(out, destinationMac, 6);
    std::memcpy(out + 6, sourceMac, 6);
    // EtherType 0x0800, IPv4.
    out[12] = 0x08;
    out[13] = 0x00;
}

CPacketAssembler::CPacketAssembler()
    : m_buffer(kPackingBufferSize, 0)
    , m_random(GetTickCount() | 1u)
{
}

int CPacketAssembler::PackPortData(const unsigned char* const data[netrove::kOutputCount],
    const unsigned short lengths[netrove::kOutputCount], std::uint16_t port, const char* controllerIp,
    const char* senderIp)
{
    if (!AnyLength(lengths))
        return -2;
    // Every datagram starts from zeros: the gaps between blocks are summed
    // into the UDP checksum (the packer writes every byte of a block itself).
    ClearUsed();
    const int blocks = netrove::PackPortBlocksInto(data, lengths, port, m_buffer.data() + kIpUdpHeaderSize,
        std::size_t(kMaxDatagramLength - kIpUdpHeaderSize), kBlockStride);
    if (blocks < 0) {
        std::printf("send data length more len %d\n", kMaxDatagramLength);
        m_write = 0;
        // Because m_used is set to the whole buffer, the next ClearUsed zeroes all of it, however
        // far the partial blocks reached.
        m_used = m_buffer.size(); // the blocks that did fit were written
        return -1;
    }
    if (blocks == 0) { // every output with a length had no data
        m_write = 0;
        return -2;
    }
    // The datagram ends where the last block ends; e.g. 2 blocks end at 28 + 1480 + kBlockSize,
    // with the 8-byte gap after block 0 counted in the length.
    m_write = std::size_t(kIpUdpHeaderSize + (blocks - 1) * kBlockStride + netrove::kBlockSize);
    return FinishRecordedDatagram(controllerIp, senderIp);
}

int CPacketAssembler::PackPortSlots(const unsigned char* const data[netrove::kOutputCount],
    const unsigned short lengths[netrove::kOutputCount], std::uint16_t port, const SlotAddresses& addresses,
    std::uint8_t* slots, std::size_t slotSize, int maxSlots)
{
    if (!AnyLength(lengths))
        return 0;
    netrove::CDataChunks chunks(data, lengths);
    return PackSlots(chunks.Lengths(), chunks, port, addresses, slots, slotSize, maxSlots);
}

int CPacketAssembler::PackPortSlots(const unsigned short lengths[netrove::kOutputCount], netrove::IChunkSource& chunks,
    std::uint16_t port, const SlotAddresses& addresses, std::uint8_t* slots, std::size_t slotSize, int maxSlots)
{
    if (!AnyLength(lengths))
        return 0;
    return PackSlots(lengths, chunks, port, addresses, slots, slotSize, maxSlots);
}

int CPacketAssembler::PackSlots(const unsigned short lengths[netrove::kOutputCount], netrove::IChunkSource& chunks,
    std::uint16_t port, const SlotAddresses& addresses, std::uint8_t* slots, std::size_t slotSize, int maxSlots)
{
    // The slot count is capped at kMaxDatagramBlocks, so a datagram packed into slots is never
    // longer than PackPortData allows.
    const int most = maxSlots < kMaxDatagramBlocks ? maxSlots : kMaxDatagramBlocks;
    if (most <= 0 || slotSize < std::size_t(kStoredHeaderSize + netrove::kBlockSize))
        return -1;
    std::uint8_t* firstBlock = slots + kStoredHeaderSize;
    // The last slot needs room only for a block; e.g. 3 slots of S bytes give 2S + kBlockSize.
    // Passing slotSize as the stride puts block i at slot i's offset 42.
    const std::size_t capacity = std::size_t(most - 1) * slotSize + netrove::kBlockSize;
    const int blocks = netrove::PackPortBlocksInto(lengths, port, firstBlock, capacity, slotSize, chunks);
    if (blocks <= 0)
        return blocks;
    // Each block is summed whole once the port is packed, while its few
    // blocks are still in the cache: a sum for every chunk, with its header
    // and cut at its ends, costs more than the bytes it saves.
    const std::uint8_t r = NextScrambleByte();
    std::uint32_t sum = 0;
    for (int i = 0; i < blocks; ++i) {
        std::uint8_t* block = firstBlock + std::size_t(i) * slotSize;
        if (r != 0)
            Scramble(block, netrove::kBlockSize, r);
        sum = SumWords(block, netrove::kBlockSize, sum);
    }
    // The 8 zero bytes after every block but the last, scrambled.
    sum += std::uint32_t(blocks - 1) * 4u * (std::uint32_t(r) * 0x101u);

    std::uint8_t header[kStoredHeaderSize];
    WriteEthernetHeader(header, addresses.controllerMac, addresses.senderMac);
    WriteIpUdpHeaders(header + kEthernetHeaderSize, addresses.senderIp, addresses.controllerIp, r, sum);
    // All blocks belong to one datagram, so every slot gets the same 42-byte header.
    for (int i = 0; i < blocks; ++i)
        std::memcpy(slots + std::size_t(i) * slotSize, header, sizeof header);
    return blocks;
}

bool CPacketAssembler::AnyLength(const unsigned short lengths[netrove::kOutputCount])
{
    for (int j = 0; j < netrove::kOutputCount; ++j) {
        if (lengths[j] != 0)
            return true;
    }
    std::printf("send data is NULL!\n");
    return false;
}

std::uint8_t CPacketAssembler::NextScrambleByte()
{
    // The remainder modulo 255 lies in 0 to 254, so a drawn 0 leaves that datagram unscrambled.
    return m_scramble ? std::uint8_t(m_random() % 255u) : 0;
}

void CPacketAssembler::ClearUsed()
{
    // Only the first m_used bytes are zeroed, which relies on every writer raising m_used to cover
    // what it wrote.
    std::memset(m_buffer.data(), 0, m_used);
    m_used = 0;
}

int CPacketAssembler::FinishRecordedDatagram(const char* controllerIp, const char* senderIp)
{
    const std::size_t length = m_write;
    m_write = 0;
    // m_used only grows here, capped at the buffer size, so bytes a longer earlier datagram left
    // are still cleared later.
    if (length > m_used)
        m_used = length <= m_buffer.size() ? length : m_buffer.size();
    if (length > std::size_t(kMaxDatagramLength)) {
        std::printf("send data length more len %d\n", kMaxDatagramLength);
        return -1;
    }
    if (m_buffer.empty()) {
        std::printf("no socket have be created!\n");
        return -1;
    }
    std::uint8_t source[4];
    std::uint8_t destination[4];
    ParseIPv4Text(senderIp ? senderIp : "", source);
    ParseIPv4Text(controllerIp ? controllerIp : "", destination);

    const std::uint8_t r = NextScrambleByte();
    std::uint8_t* payload = m_buffer.data() + kIpUdpHeaderSize;
    // A datagram no longer than the header has no payload and scrambles nothing.
    const std::size_t payloadLength = length > std::size_t(kIpUdpHeaderSize) ? length - kIpUdpHeaderSize : 0;
    if (r != 0)
        Scramble(payload, payloadLength, r);
    // The payload is summed after scrambling, so the UDP checksum matches the bytes as they are
    // stored.
    WriteIpUdpHeaders(m_buffer.data(), source, destination, r, SumWords(payload, payloadLength, 0));
    return int(length);
}

int CPacketAssembler::BuildRecordedCommand(std::uint32_t value, const std::uint8_t senderMac[6], const char* senderIp,
    const char* controllerIp, const std::uint8_t controllerMac[6], std::uint8_t code, const std::uint8_t* payload,
    std::uint16_t payloadLength, std::uint8_t* storedFrame)
{
    const int packet = kCommandHeaderSize + payloadLength;
    // E.g. a 10-byte command is sent as 18 bytes; the 8 bytes of padding are zeros left by
    // ClearUsed.
    const int padded = packet < kMinCommandLength ? kMinCommandLength : packet;
    // The Ethernet header, the IPv4 and UDP headers and the padded command must all fit in the
    // 2048-byte frame.
    if (!storedFrame || kStoredHeaderSize + padded > kStoredFrameCapacity || (payloadLength > 0 && !payload))
        return -1;
    // The command as it is sent live, to all ports with flag 0.
    const std::vector<std::uint8_t> command
        = BuildCommandPacket(kAllPorts, 0, code, value, payloadLength, payload, payloadLength);
    ClearUsed();
    std::memcpy(m_buffer.data() + kIpUdpHeaderSize, command.data(), command.size());
    m_write = std::size_t(kIpUdpHeaderSize + padded);
    const int length = FinishRecordedDatagram(controllerIp, senderIp);
    if (length < 0)
        return -1;
    WriteEthernetHeader(storedFrame, controllerMac, senderMac);
    // The frame is the 14-byte Ethernet header followed by the whole datagram from the buffer,
    // IPv4 header included.
    std::memcpy(storedFrame + kEthernetHeaderSize, m_buffer.data(), std::size_t(length));
    return kEthernetHeaderSize + length;
}

} // namespace stored
