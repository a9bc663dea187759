// The keep of picture buffers: plain data behind a slim lock, so that it is
// never destroyed before a player that outlives the library's end frees its
// pictures into it.
#include "PictureBuffers.h"

#include <windows.h>

namespace {

struct SKeptBuffer {
    uint8_t* pixels;
    size_t size;
};

SRWLOCK s_lock = SRWLOCK_INIT;
SKeptBuffer s_kept[kKeptPictureBuffers] = {};
size_t s_count = 0; // s_kept[0] is the oldest
bool s_ended = false;

class CKeepLock {
public:
    CKeepLock() { AcquireSRWLockExclusive(&s_lock); }
    ~CKeepLock() { ReleaseSRWLockExclusive(&s_lock); }
    CKeepLock(const CKeepLock&) = delete;
    CKeepLock& operator=(const CKeepLock&) = delete;
};

size_t KeptBytes()
{
    size_t bytes = 0;
    for (size_t i = 0; i < s_count; ++i)
        bytes += s_kept[i].size;
    return bytes;
}

// Takes entry `at` out, closing the gap.
uint8_t* Remove(size_t at)
{
    uint8_t* pixels = s_kept[at].pixels;
    for (size_t i = at + 1; i < s_count; ++i)
        s_kept[i - 1] = s_kept[i];
    --s_count;
    s_kept[s_count] = {};
    return pixels;
}

} // namespace

std::unique_ptr<uint8_t[]> TakePictureBuffer(size_t size)
{
    const CKeepLock lock;
    for (size_t i = s_count; i-- > 0;) {
        if (s_kept[i].size == size)
            return std::unique_ptr<uint8_t[]>(Remove(i));
    }
    return nullptr;
}

void KeepPictureBuffer(std::unique_ptr<uint8_t[]> pixels, size_t size)
{
    if (!pixels || size == 0 || size > kKeptPictureBytes)
        return;
    // Freed outside the lock: a large free can take a while.
    std::unique_ptr<uint8_t[]> dropped[kKeptPictureBuffers];
    size_t droppedCount = 0;
    {
        const CKeepLock lock;
        if (s_ended)
            return;
        while (s_count > 0 && (s_count == kKeptPictureBuffers || KeptBytes() + size > kKeptPictureBytes))
            dropped[droppedCount++].reset(Remove(0));
        s_kept[s_count++] = SKeptBuffer { pixels.release(), size };
    }
}

void DropPictureBuffers(bool forGood)
{
    std::unique_ptr<uint8_t[]> dropped[kKeptPictureBuffers];
    {
        const CKeepLock lock;
        if (forGood)
            s_ended = true;
        for (size_t i = 0; i < s_count; ++i)
            dropped[i].reset(s_kept[i].pixels);
        for (size_t i = 0; i < s_count; ++i)
            s_kept[i] = {};
        s_count = 0;
    }
}

size_t KeptPictureBuffers()
{
    const CKeepLock lock;
    return s_count;
}

size_t KeptPictureBufferBytes()
{
    const CKeepLock lock;
    return KeptBytes();
}
