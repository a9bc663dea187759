// A 64-bit FNV-1a fingerprint of a file's bytes, for tests that pin a large
// file to the bytes a known-good build wrote. The fingerprints are the same on
// the 32-bit and the 64-bit build: a test that pins one holds both builds to
// the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lstest {

inline std::uint64_t Fingerprint(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint64_t h = 14695981039346656037ull;
    for (std::size_t i = 0; i < size; ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    return h;
}

inline std::uint64_t Fingerprint(const std::vector<unsigned char>& bytes)
{
    return Fingerprint(bytes.data(), bytes.size());
}

inline std::uint64_t Fingerprint(const std::string& bytes)
{
    return Fingerprint(bytes.data(), bytes.size());
}

} // namespace lstest
