// Reading the bits of a packet's headers, and finding the start codes
// (00 00 01) of the codecs that have them (MPEG-2, MPEG-4 part 2).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Reads bits from the first one on, most significant first; a read past the
// end gives zeros (the padding after a packet) and marks the reader spent.
class CBitReader {
public:
    CBitReader(const uint8_t* data, size_t size)
        : m_data(data)
        , m_bits(size * 8)
    {
    }
    uint32_t Read(int count)
    {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            if (m_at >= m_bits) {
                m_spent = true;
                ++m_over;
                value <<= 1;
                continue;
            }
            value = (value << 1) | ((m_data[m_at / 8] >> (7 - m_at % 8)) & 1u);
            ++m_at;
        }
        return value;
    }
    bool Flag() { return Read(1) != 0; }
    // A signed value as the headers carry it: magnitude, then sign.
    void SkipSigned(int count) { Read(count + 1); }
    // Skips an optional value: a flag, then the value when set.
    void SkipOptional(int count)
    {
        if (Flag())
            Read(count);
    }
    bool Spent() const { return m_spent; }
    // Bytes up to the next whole one.
    size_t BytesRead() const { return (m_at + 7) / 8; }
    size_t BitsRead() const { return m_at; }
    size_t BitsLeft() const { return m_bits - m_at; }
    // Bits left, less those read past the end (as a decoder that reads on
    // into the zeros after a packet counts them).
    int64_t SignedBitsLeft() const { return int64_t(m_bits - m_at) - m_over; }

private:
    const uint8_t* m_data;
    size_t m_bits;
    size_t m_at = 0;
    int64_t m_over = 0;
    bool m_spent = false;
};

// The start code at or after `at` (the place of its 00 00 01), or `size`.
inline size_t NextStartCode(const uint8_t* data, size_t size, size_t at)
{
    while (at + 3 < size) {
        const void* one = std::memchr(data + at + 2, 1, size - at - 3);
        if (one == nullptr)
            return size;
        const size_t found = size_t(static_cast<const uint8_t*>(one) - data);
        if (data[found - 1] == 0 && data[found - 2] == 0)
            return found - 2;
        at = found - 1;
    }
    return size;
}
