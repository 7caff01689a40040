#pragma once
// Passes over many objects (agents, their transforms, their components) wait mostly on memory, one
// object at a time. Asking for the objects a few places ahead lets those waits overlap.
#include <cstdint>

namespace ft
{
/// Starts loading the cache lines of [p, p + bytes) for reading. A hint only: never faults, and
/// a null pointer asks for nothing.
inline void PrefetchRange(const void* p, unsigned bytes)
{
    if (!p || bytes == 0)
        return;
    const auto start = reinterpret_cast<uintptr_t>(p);
    for (uintptr_t line = start & ~uintptr_t(63); line < start + bytes; line += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(line), 0, 3);
}
} // namespace ft
