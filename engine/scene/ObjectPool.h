#pragma once
// Size-class pools for scene objects and components. An agent's update walks its object, its
// transform and a handful of components; from the general heap those land wherever the loader's
// temporary strings left a hole, and thousands of agents then cost a cache miss per block. From
// the pools, blocks of one size sit side by side in creation order, so a pass over the agents
// streams through memory. Main thread only, like the handle table.
#include <cstddef>
#include <new>
#include <vector>

namespace ft
{
class ObjectPool
{
public:
    /// A block of at least `size` bytes, 16-byte aligned; large sizes go to the general heap.
    static void* Allocate(std::size_t size);
    /// Gives back a block from Allocate with the same `size`.
    static void Free(void* block, std::size_t size) noexcept;

    /// Blocks handed out and not given back (for tests and leak checks).
    static std::size_t LiveBlocks();
    /// Bytes of the blocks handed out and not given back (rounded up to their size class).
    static std::size_t LiveBytes();
};

/// A standard allocator over the pools, for per-agent arrays read every frame.
template <typename T> struct PoolAllocator
{
    using value_type = T;
    static_assert(alignof(T) <= 16, "the pools align to 16 bytes");
    PoolAllocator() = default;
    template <typename U> PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(ObjectPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { ObjectPool::Free(p, n * sizeof(T)); }
    template <typename U> bool operator==(const PoolAllocator<U>&) const { return true; }
};

/// A vector whose elements live in the pools. Lists an agent reads every frame (a patrol's points)
/// are made one agent after another at load: in the pools, each agent's list then sits a fixed
/// step from the previous agent's, a pattern the processor's prefetcher follows; from the general
/// heap, among load-time scratch, it does not. (Lists of one or two go inside their owner instead:
/// InlineVector.)
template <typename T> using PooledVector = std::vector<T, PoolAllocator<T>>;

/// Class-scope allocation through the pools; a class adds FT_POOLED_ALLOCATION to its body.
/// Deletion through a virtual destructor passes the dynamic size, so derived classes share it.
#define FT_POOLED_ALLOCATION                                                                                 \
    static void* operator new(std::size_t size) { return ::ft::ObjectPool::Allocate(size); }                 \
    static void operator delete(void* block, std::size_t size) noexcept { ::ft::ObjectPool::Free(block, size); }
} // namespace ft
