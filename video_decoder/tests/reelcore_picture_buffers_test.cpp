// The picture buffers closed players leave for the next: a buffer kept is
// given back only for a picture of its size, and the keep stays within its
// bounds in number and bytes, the oldest going first.
#include "KeptScaler.h"
#include "PictureBuffers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

constexpr size_t k1080p = size_t { 1920 } * 1080 * 4;
constexpr size_t k4k = size_t { 3840 } * 2160 * 4;

std::unique_ptr<uint8_t[]> Buffer(size_t size)
{
    return std::unique_ptr<uint8_t[]>(new uint8_t[size + kScaledPictureSlack]);
}

class PictureBuffersTest : public ::testing::Test {
protected:
    void SetUp() override { DropPictureBuffers(false); }
    void TearDown() override { DropPictureBuffers(false); }
};

TEST_F(PictureBuffersTest, ABufferKeptIsGivenBackOnlyForAPictureOfItsSize)
{
    EXPECT_EQ(TakePictureBuffer(k1080p), nullptr);
    std::unique_ptr<uint8_t[]> buffer = Buffer(k1080p);
    const uint8_t* const kept = buffer.get();
    KeepPictureBuffer(std::move(buffer), k1080p);
    EXPECT_EQ(KeptPictureBuffers(), 1u);
    EXPECT_EQ(TakePictureBuffer(k1080p - 4), nullptr);
    EXPECT_EQ(TakePictureBuffer(k4k), nullptr);
    const std::unique_ptr<uint8_t[]> taken = TakePictureBuffer(k1080p);
    EXPECT_EQ(taken.get(), kept);
    EXPECT_EQ(KeptPictureBuffers(), 0u);
    EXPECT_EQ(TakePictureBuffer(k1080p), nullptr);
}

TEST_F(PictureBuffersTest, TheKeepStaysWithinItsBoundsTheOldestGoingFirst)
{
    struct SCase {
        const char* name;
        size_t size;
        size_t kept;
    };
    // By number (1080p pictures) and by bytes (4K pictures; one larger than
    // the bytes kept is not kept at all).
    const SCase cases[] = {
        { "1080p", k1080p, kKeptPictureBuffers },
        { "4K", k4k, kKeptPictureBytes / k4k },
        { "larger than the keep", kKeptPictureBytes + 1, 0 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        DropPictureBuffers(false);
        const uint8_t* last = nullptr;
        for (size_t i = 0; i < kKeptPictureBuffers + 2; ++i) {
            std::unique_ptr<uint8_t[]> buffer = Buffer(c.size);
            last = buffer.get();
            KeepPictureBuffer(std::move(buffer), c.size);
            EXPECT_LE(KeptPictureBuffers(), kKeptPictureBuffers);
            EXPECT_LE(KeptPictureBufferBytes(), kKeptPictureBytes);
        }
        EXPECT_EQ(KeptPictureBuffers(), c.kept);
        // The newest is given back first, then the others kept.
        if (c.kept == 0)
            continue;
        EXPECT_EQ(TakePictureBuffer(c.size).get(), last);
        size_t taken = 1;
        while (TakePictureBuffer(c.size) != nullptr)
            ++taken;
        EXPECT_EQ(taken, c.kept);
    }
}

} // namespace
