#pragma once
// An object's tag. It reads like a string; every change moves one counter on, so whoever caches
// objects by tag (the agents' target lists, checked every frame) can tell that nothing changed.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace ft
{
class ObjectTag
{
public:
    explicit ObjectTag(std::string text = "Untagged") : value(std::move(text)) {}
    explicit ObjectTag(const char* text) : value(text) {}
    ObjectTag(const ObjectTag&) = delete; // a tag belongs to its object; copy the text instead
    ObjectTag& operator=(const ObjectTag& other) { return *this = other.value; }
    ObjectTag& operator=(std::string text)
    {
        if (text != value)
        {
            value = std::move(text);
            ++changeCount;
        }
        return *this;
    }
    ObjectTag& operator=(const char* text) { return *this = std::string(text); }

    const std::string& str() const { return value; }
    operator const std::string&() const { return value; }
    friend bool operator==(const ObjectTag& a, std::string_view b) { return a.value == b; }
    friend bool operator==(const ObjectTag& a, const ObjectTag& b) { return a.value == b.value; }
    friend std::ostream& operator<<(std::ostream& out, const ObjectTag& t) { return out << t.value; }

    /// How many tag changes there have been, of any object, so far.
    static uint64_t Changes() { return changeCount; }

private:
    std::string value;
    static inline uint64_t changeCount = 0;
};
} // namespace ft
