/*
 * Hands out table slots and reuses freed ones, latest first; the generation raised on release
 * keeps old handles from matching a slot's next target.
 */
#include "engine/scene/Handle.h"

namespace ft
{
namespace
{
std::vector<uint32_t>& FreeList()
{
    static std::vector<uint32_t> list;
    return list;
}
} // namespace

Handle HandleTable::Register(void* target)
{
    auto& freeList = FreeList();
    uint32_t index;
    if (!freeList.empty())
    {
        index = freeList.back();
        freeList.pop_back();
    }
    else
    {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].target = target;
    return {index, slots[index].generation};
}

void HandleTable::Unregister(Handle h)
{
    // A repeated call fails the generation test, so an index is not put on the free list twice.
    if (h.index >= slots.size() || slots[h.index].generation != h.generation)
        return;
    slots[h.index].target = nullptr;
    ++epoch;
    // Skip 0 on wrap-around: generation 0 means "none".
    if (++slots[h.index].generation == 0)
        slots[h.index].generation = 1;
    FreeList().push_back(h.index);
}
} // namespace ft
