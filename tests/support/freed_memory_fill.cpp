// Freed memory filled while a CFillFreedMemory lives (see freed_memory_fill.h).
#include "freed_memory_fill.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::atomic<bool> g_fill { false };

void Release(void* block) noexcept
{
    if (block == nullptr)
        return;
    if (g_fill.load(std::memory_order_relaxed))
        std::memset(block, lstest::kFreedByte, _msize(block));
    std::free(block);
}

} // namespace

namespace lstest {

CFillFreedMemory::CFillFreedMemory()
    : m_wasOn(g_fill.exchange(true))
{
}

CFillFreedMemory::~CFillFreedMemory()
{
    g_fill.store(m_wasOn);
}

} // namespace lstest

// libstdc++'s operator new takes its blocks from malloc; these give them back
// the same way, filled first.
void operator delete(void* p) noexcept
{
    Release(p);
}
void operator delete[](void* p) noexcept
{
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    Release(p);
}
