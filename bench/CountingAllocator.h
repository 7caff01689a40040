#pragma once
// Counts every heap allocation of a benchmark program, to show a steady state that allocates
// nothing. Include it in exactly one source file of a benchmark: it replaces the global new/delete.
#include <cstddef>
#include <cstdlib>
#include <new>

// GCC sees the replaced new/delete pair as malloc/free after inlining and warns; the pairing is correct.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace bench
{
inline long allocations = 0;
}

void* operator new(std::size_t size)
{
    ++bench::allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
