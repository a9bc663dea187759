// What the tests of the counts of a clip's packets share: a packet's mark,
// the pictures of the keys a count placed, and a writer of header bits.
#pragma once

#include "ClipIndex.h"
#include "ClipPictureCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

inline SPacketMark Packet(int64_t number, int64_t pts, bool key)
{
    SPacketMark mark;
    mark.pos = number * 100;
    mark.pts = pts;
    mark.size = 10;
    mark.hash = uint32_t(number + 1);
    mark.key = key;
    return mark;
}

// The pictures of the keys a count placed, in their order.
inline std::vector<int64_t> PicturesOf(const std::vector<SKeyPicture>& keys)
{
    std::vector<int64_t> pictures;
    for (const SKeyPicture& key : keys)
        pictures.push_back(key.picture);
    return pictures;
}

// A case of a count's test: packets of a codec's and what the count makes
// of them.
template <class Packet> struct SCountCase {
    const char* name;
    std::vector<Packet> packets;
    size_t counted; // packets taken before the first doubt
    int64_t pictures; // settled then
    std::vector<int64_t> keys; // their pictures, settled then
    int64_t total; // after the end, where every packet was taken; -1: not looked at
};

// Holds what a count made of a case's packets, `counted` of them taken
// before its first doubt, to what the case expects: the packets taken, the
// pictures settled and their keys' then, and where every packet was taken
// and the case gives a total (not -1), the pictures after the end.
template <class Case>
void ExpectCountOf(IPictureCount& count, std::vector<SKeyPicture>& keys, size_t counted, const Case& c)
{
    EXPECT_EQ(counted, c.counted) << c.name;
    EXPECT_EQ(count.Settled(), c.pictures) << c.name;
    EXPECT_EQ(PicturesOf(keys), c.keys) << c.name;
    if (c.total >= 0) {
        count.Finish(keys);
        EXPECT_EQ(count.Settled(), c.total) << c.name;
        EXPECT_TRUE(count.Whole()) << c.name;
    }
}

// Bits of an H.264 NAL unit or an MPEG-4 part 2 header,
// written as an encoder writes them.
class CBitWriter {
public:
    CBitWriter& Bits(int count, uint32_t value)
    {
        for (int i = count - 1; i >= 0; --i)
            Bit((value >> i) & 1u);
        return *this;
    }
    CBitWriter& Number(uint32_t value)
    {
        const uint32_t code = value + 1;
        int length = 0;
        while ((code >> length) > 1)
            ++length;
        return Bits(length, 0).Bits(length + 1, code);
    }
    CBitWriter& Signed(int value) { return Number(value > 0 ? uint32_t(2 * value - 1) : uint32_t(-2 * value)); }
    // The NAL unit: its header byte, the bits and the stop bit.
    std::vector<uint8_t> Unit(uint8_t header)
    {
        Bit(1);
        while (m_count % 8 != 0)
            Bit(0);
        std::vector<uint8_t> unit(1 + m_bytes.size(), header);
        std::copy(m_bytes.begin(), m_bytes.end(), unit.begin() + 1);
        return unit;
    }
    // The bits as they are, the last byte filled with zeros.
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    void Bit(uint32_t bit)
    {
        if (m_count % 8 == 0)
            m_bytes.push_back(0);
        m_bytes.back() = uint8_t(m_bytes.back() | (bit << (7 - m_count % 8)));
        ++m_count;
    }
    std::vector<uint8_t> m_bytes;
    size_t m_count = 0;
};
