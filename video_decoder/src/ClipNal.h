// The NAL units of H.264 and HEVC packets and the bits of their payloads,
// as the counts of a clip's packets (ClipCount.h) read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Bytes of a NAL unit read: a header with long weight tables fits.
constexpr size_t kMostHeaderBytes = 1024;

// The bits of a NAL unit's payload, its emulation bytes removed.
class CBits {
public:
    CBits(const uint8_t* data, size_t size, size_t most = kMostHeaderBytes)
    {
        m_bytes.reserve(size < most ? size : most);
        int zeros = 0;
        for (size_t i = 0; i < size && m_bytes.size() < most; ++i) {
            if (zeros >= 2 && data[i] == 3) {
                zeros = 0;
                continue;
            }
            zeros = data[i] == 0 ? zeros + 1 : 0;
            m_bytes.push_back(data[i]);
        }
    }
    bool Bits(int count, uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < count; ++i) {
            if (m_at >= m_bytes.size() * 8)
                return false;
            value = (value << 1) | ((m_bytes[m_at / 8] >> (7 - m_at % 8)) & 1u);
            ++m_at;
        }
        return true;
    }
    bool Flag(bool& value)
    {
        uint32_t bit = 0;
        const bool read = Bits(1, bit);
        value = bit != 0;
        return read;
    }
    // An unsigned Exp-Golomb number no larger than `most`.
    bool Number(uint32_t& value, uint32_t most = UINT32_MAX - 1)
    {
        int leading = 0;
        for (;;) {
            uint32_t bit = 0;
            if (!Bits(1, bit))
                return false;
            if (bit != 0)
                break;
            if (++leading > 31)
                return false;
        }
        uint32_t rest = 0;
        if (!Bits(leading, rest))
            return false;
        value = uint32_t((uint64_t { 1 } << leading) - 1 + rest);
        return value <= most;
    }
    // A signed Exp-Golomb number within [low, high].
    bool Signed(int& value, int low, int high)
    {
        uint32_t code = 0;
        if (!Number(code))
            return false;
        const int64_t signedValue = (code & 1) != 0 ? int64_t(code / 2) + 1 : -int64_t(code / 2);
        value = int(signedValue);
        return signedValue >= low && signedValue <= high;
    }
    size_t BitsLeft() const { return m_bytes.size() * 8 - m_at; }
    // Whole bytes left from the next byte boundary on.
    size_t BytesLeft() const { return m_bytes.size() - (m_at + 7) / 8; }
    bool Skip(int count)
    {
        uint32_t value = 0;
        for (; count > 0; count -= 32) {
            if (!Bits(count < 32 ? count : 32, value))
                return false;
        }
        return true;
    }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_at = 0;
};

// Calls `take`(unit, length) for each NAL unit of a packet, in order: units
// with a length prefix of `nalLengthSize` bytes, or (0) units after start
// codes (00 00 01, a zero byte before one being part of it; a unit's
// trailing zero bytes are not its own). False where the units do not chain
// exactly to the packet's end, or `take` says false.
template <class Take> inline bool ForEachUnit(const uint8_t* data, size_t size, int nalLengthSize, Take take)
{
    if (data == nullptr || nalLengthSize < 0 || nalLengthSize > 4)
        return false;
    if (nalLengthSize == 0) {
        // The position of the first start code from `from` on, else `size`.
        auto startCode = [data, size](size_t from) {
            for (size_t i = from; i + 2 < size; ++i) {
                if (data[i + 2] > 1) {
                    i += 2;
                } else if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
                    return i;
                }
            }
            return size;
        };
        size_t at = 0;
        while (at < size && data[at] == 0)
            ++at;
        if (at < 2 || at >= size || data[at] != 1)
            return false;
        ++at;
        while (at < size) {
            const size_t next = startCode(at);
            size_t end = next;
            while (end > at && data[end - 1] == 0)
                --end;
            if (end == at || !take(data + at, end - at))
                return false;
            at = next < size ? next + 3 : size;
        }
        return true;
    }
    const size_t prefix = size_t(nalLengthSize);
    for (size_t at = 0; at < size;) {
        if (size - at < prefix)
            return false;
        size_t length = 0;
        for (size_t i = 0; i < prefix; ++i)
            length = (length << 8) | data[at + i];
        at += prefix;
        if (length == 0 || length > size - at || !take(data + at, length))
            return false;
        at += length;
    }
    return true;
}
