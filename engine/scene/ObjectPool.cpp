#include "engine/scene/ObjectPool.h"

#include <array>
#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// Sanitizer builds keep the general heap, so use-after-free and leaks are still caught there.
#if defined(__SANITIZE_ADDRESS__)
#define FT_POOL_PASSTHROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FT_POOL_PASSTHROUGH 1
#endif
#endif

namespace ft
{
#ifdef FT_POOL_PASSTHROUGH
void* ObjectPool::Allocate(std::size_t size) { return ::operator new(size); }
void ObjectPool::Free(void* block, std::size_t) noexcept { ::operator delete(block); }
std::size_t ObjectPool::LiveBlocks() { return 0; }
std::size_t ObjectPool::LiveBytes() { return 0; }
#else
namespace
{
constexpr std::size_t granule = 16;
constexpr std::size_t maxPooled = 2048;
constexpr std::size_t classCount = maxPooled / granule;
constexpr std::size_t chunkBytes = 64 * 1024;
constexpr std::size_t regionBytes = 2 * 1024 * 1024;

struct FreeBlock
{
    FreeBlock* next;
};

struct SizeClass
{
    FreeBlock* freeList = nullptr;
    std::byte* cursor = nullptr; // next never-used block in the newest chunk
    std::byte* end = nullptr;
};

struct Pools
{
    std::array<SizeClass, classCount> classes{};
    std::byte* regionCursor = nullptr; // next unused chunk of the newest region
    std::byte* regionEnd = nullptr;
    std::size_t live = 0;
    std::size_t liveBytes = 0;
};

// Chunks are cut from 2 MB regions that the kernel may back with one huge page each: thousands
// of agents touch objects on thousands of pages every frame, and with small pages the address
// translations miss as often as the data. Regions are never given back.
std::byte* NewChunk(Pools& p)
{
    if (p.regionCursor == p.regionEnd)
    {
#if defined(__linux__)
        void* raw = mmap(nullptr, 2 * regionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw != MAP_FAILED)
        {
            // Keep the aligned 2 MB inside the mapping; the rest goes back at once.
            const auto start = reinterpret_cast<uintptr_t>(raw);
            const uintptr_t aligned = (start + regionBytes - 1) & ~(uintptr_t{regionBytes} - 1);
            if (aligned > start)
                munmap(raw, aligned - start);
            const uintptr_t tail = start + 2 * regionBytes - (aligned + regionBytes);
            if (tail > 0)
                munmap(reinterpret_cast<void*>(aligned + regionBytes), tail);
            madvise(reinterpret_cast<void*>(aligned), regionBytes, MADV_HUGEPAGE); // a hint; fine if refused
            p.regionCursor = reinterpret_cast<std::byte*>(aligned);
        }
        else
#endif
            p.regionCursor = static_cast<std::byte*>(::operator new(regionBytes, std::align_val_t{granule}));
        p.regionEnd = p.regionCursor + regionBytes;
    }
    std::byte* chunk = p.regionCursor;
    p.regionCursor += chunkBytes;
    return chunk;
}

Pools& State()
{
    // Never destroyed: objects of static scenes may be freed after other statics have gone.
    static Pools* pools = new Pools();
    return *pools;
}

std::size_t ClassOf(std::size_t size) { return (size + granule - 1) / granule - 1; }
} // namespace

void* ObjectPool::Allocate(std::size_t size)
{
    if (size == 0)
        size = 1;
    if (size > maxPooled)
        return ::operator new(size);
    Pools& p = State();
    SizeClass& c = p.classes[ClassOf(size)];
    const std::size_t blockBytes = (ClassOf(size) + 1) * granule;
    ++p.live;
    p.liveBytes += blockBytes;
    if (FreeBlock* b = c.freeList)
    {
        c.freeList = b->next;
        return b;
    }
    if (c.cursor == c.end)
    {
        std::byte* chunk = NewChunk(p);
        c.cursor = chunk;
        c.end = chunk + (chunkBytes / blockBytes) * blockBytes;
    }
    void* block = c.cursor;
    c.cursor += blockBytes;
    return block;
}

void ObjectPool::Free(void* block, std::size_t size) noexcept
{
    if (!block)
        return;
    if (size == 0)
        size = 1;
    if (size > maxPooled)
    {
        ::operator delete(block);
        return;
    }
    Pools& p = State();
    SizeClass& c = p.classes[ClassOf(size)];
    auto* b = static_cast<FreeBlock*>(block);
    b->next = c.freeList;
    c.freeList = b;
    --p.live;
    p.liveBytes -= (ClassOf(size) + 1) * granule;
}

std::size_t ObjectPool::LiveBlocks()
{
    return State().live;
}

std::size_t ObjectPool::LiveBytes() { return State().liveBytes; }
#endif
} // namespace ft
