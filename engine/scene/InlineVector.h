#pragma once
// A contiguous list that keeps its first N elements inside itself and moves to the heap only
// beyond that. For the short lists an agent reads every frame (its one player, say): read from
// the owner's own memory, they cost no extra cache line and no pointer chase.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <utility>

namespace ft
{
template <typename T, std::size_t N> class InlineVector
{
    // Elements are moved with memcpy, so they have to be plain to copy.
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    static_assert(N > 0);

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;
    using size_type = std::size_t;

    InlineVector() = default;
    InlineVector(std::initializer_list<T> values) { Assign(values.begin(), values.size()); }
    InlineVector(const InlineVector& other) { Assign(other.begin(), other.size()); }
    InlineVector& operator=(const InlineVector& other)
    {
        if (this != &other)
        {
            count = 0;
            Assign(other.begin(), other.size());
        }
        return *this;
    }
    InlineVector& operator=(std::initializer_list<T> values)
    {
        count = 0;
        Assign(values.begin(), values.size());
        return *this;
    }
    ~InlineVector() = default;

    T* data() { return heap ? heap.get() : Inline(); }
    const T* data() const { return heap ? heap.get() : Inline(); }
    T* begin() { return data(); }
    T* end() { return data() + count; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + count; }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    std::size_t capacity() const { return heap ? heapCapacity : N; }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }

    void clear() { count = 0; }
    /// New elements are value-initialised.
    void resize(std::size_t n)
    {
        reserve(n);
        for (std::size_t i = count; i < n; ++i)
            std::construct_at(data() + i);
        count = static_cast<uint32_t>(n);
    }
    void reserve(std::size_t n)
    {
        if (n <= capacity())
            return;
        std::unique_ptr<T[]> grown(new T[n]);
        std::memcpy(static_cast<void*>(grown.get()), data(), count * sizeof(T));
        heap = std::move(grown);
        heapCapacity = static_cast<uint32_t>(n);
    }
    template <typename... Args> T& emplace_back(Args&&... args)
    {
        if (count == capacity())
            reserve(capacity() * 2);
        T* slot = std::construct_at(data() + count, std::forward<Args>(args)...);
        ++count;
        return *slot;
    }
    void push_back(const T& v) { emplace_back(v); }
    /// Removes every element for which `pred` holds, keeping the order of the rest.
    template <typename Pred> std::size_t EraseIf(Pred pred)
    {
        T* last = std::remove_if(begin(), end(), pred);
        const std::size_t removed = static_cast<std::size_t>(end() - last);
        count -= static_cast<uint32_t>(removed);
        return removed;
    }

private:
    void Assign(const T* from, std::size_t n)
    {
        reserve(n);
        std::memcpy(static_cast<void*>(data()), from, n * sizeof(T));
        count = static_cast<uint32_t>(n);
    }
    T* Inline() { return reinterpret_cast<T*>(storage); }
    const T* Inline() const { return reinterpret_cast<const T*>(storage); }

    uint32_t count = 0;
    uint32_t heapCapacity = 0;
    std::unique_ptr<T[]> heap;
    alignas(T) std::byte storage[N * sizeof(T)];
};
} // namespace ft
