#pragma once
// A multicast callback list (state changed, play animation, external move, pause notification).
// Listeners may be added or removed while the list is being raised: an added listener is first
// called on the next raise, a removed one is not called again.
#include <functional>
#include <memory>
#include <vector>

namespace ft
{
template <typename... Args> class CallbackList
{
public:
    using Fn = std::function<void(Args...)>;

    /// Returns an id for Remove.
    int Add(Fn fn)
    {
        int id = nextId++;
        entries.push_back({id, std::make_shared<const Fn>(std::move(fn)), false});
        return id;
    }
    void Remove(int id)
    {
        for (Entry& e : entries)
            if (e.id == id)
                e.removed = true;
        Compact();
    }
    void Clear()
    {
        for (Entry& e : entries)
            e.removed = true;
        Compact();
    }
    bool Empty() const
    {
        for (const Entry& e : entries)
            if (!e.removed)
                return false;
        return true;
    }
    int Count() const
    {
        int n = 0;
        for (const Entry& e : entries)
            n += e.removed ? 0 : 1;
        return n;
    }
    void Raise(Args... args)
    {
        ++raising;
        size_t count = entries.size(); // listeners added meanwhile wait for the next raise
        for (size_t i = 0; i < count; ++i)
        {
            if (entries[i].removed)
                continue;
            // Hold the listener, not a copy of it: the vector may grow while it runs, and copying a
            // std::function with captures allocates on every raise.
            std::shared_ptr<const Fn> fn = entries[i].fn;
            (*fn)(args...);
        }
        --raising;
        Compact();
    }
    explicit operator bool() const { return !Empty(); }

private:
    struct Entry
    {
        int id;
        std::shared_ptr<const Fn> fn;
        bool removed;
    };
    void Compact()
    {
        if (raising == 0)
            std::erase_if(entries, [](const Entry& e) { return e.removed; });
    }
    std::vector<Entry> entries;
    int nextId = 1;
    int raising = 0;
};
} // namespace ft
