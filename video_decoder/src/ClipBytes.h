// Numbers of two and four bytes as the formats the clip counts read store
// them.
#pragma once

#include <cstdint>

inline uint32_t Le16(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8;
}

inline uint32_t Le32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

inline uint32_t Be16(const uint8_t* at)
{
    return uint32_t(at[0]) << 8 | at[1];
}

inline uint32_t Be32(const uint8_t* at)
{
    return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3];
}
