#pragma once
// Generation handles: every object and component registers here, and a reference to it is an
// index plus a generation. Destroying the target bumps the generation, so every reference that
// game code kept turns into "none" at once and can never dangle.
#include <cstdint>
#include <vector>

namespace ft
{
struct Handle
{
    uint32_t index = 0;
    uint32_t generation = 0; // 0: refers to nothing
    bool operator==(const Handle&) const = default;
    explicit operator bool() const { return generation != 0; }
};

class HandleTable
{
public:
    static Handle Register(void* target);
    static void Unregister(Handle h);
    static void* Get(Handle h)
    {
        if (h.generation == 0 || h.index >= slots.size() || slots[h.index].generation != h.generation)
            return nullptr;
        return slots[h.index].target;
    }
    /// Moves on whenever anything is unregistered: a lookup made at the same epoch still holds.
    static uint64_t Epoch() { return epoch; }

private:
    struct Slot
    {
        void* target = nullptr;
        uint32_t generation = 1;
    };
    // An inline static rather than a function-local one: Get sits on every hot path.
    static inline std::vector<Slot> slots;
    static inline uint64_t epoch = 1;
};
} // namespace ft
