/*
 * Turns an enum's bits into JSON and back through a name and value table the caller passes in.
 * Write walks the table and emits the names it finds set. Read collects bits in a local and
 * assigns the target only once the whole value is accepted, so bad input leaves it as it was and
 * is reported through the load context.
 */
#pragma once
// Level-file form of bit-flag enumerations (rigid-body constraints, controller collision flags):
// a number, one flag name, or an array of flag names; written as an array of names.
#include "engine/reflect/FieldCodec.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ft
{
template <typename E> struct FlagsCodec
{
    using Names = std::vector<std::pair<std::string_view, uint32_t>>;

    static nlohmann::json Write(const E& v, const Names& names)
    {
        nlohmann::json out = nlohmann::json::array();
        uint32_t bits = static_cast<uint32_t>(v);
        // Zero and combined entries are skipped: with A=1, B=2 and AB=3, the value 3 is written as
        // A and B.
        for (const auto& [name, value] : names)
            if (value != 0 && (bits & value) == value && (value & (value - 1)) == 0)
                out.push_back(name);
        return out;
    }

    static void Read(E& v, const nlohmann::json& j, LoadContext& ctx, const Names& names)
    {
        uint32_t all = 0;
        for (const auto& entry : names)
            all |= entry.second;
        auto byName = [&](const nlohmann::json& item, uint32_t& bits) {
            if (item.is_string())
                for (const auto& [name, value] : names)
                    if (name == item.get_ref<const std::string&>())
                    {
                        bits |= value;
                        return true;
                    }
            return false;
        };
        uint32_t bits = 0;
        bool ok = true;
        if (j.is_number_integer())
        {
            long long n = j.get<long long>();
            // A number may hold only bits the table knows: for entries 1, 2 and 4, 5 passes and 8
            // is refused.
            ok = n >= 0 && (static_cast<uint64_t>(n) & ~static_cast<uint64_t>(all)) == 0;
            bits = ok ? static_cast<uint32_t>(n) : 0;
        }
        else if (j.is_array())
            for (const nlohmann::json& item : j)
                ok = ok && byName(item, bits);
        else
            ok = byName(j, bits);
        if (ok)
        {
            v = static_cast<E>(bits);
            return;
        }
        std::string expected = "a flag name, an array of flag names or a number made of them:";
        for (const auto& entry : names)
            expected += " " + std::string(entry.first);
        ctx.Error("expected " + expected);
    }
};
} // namespace ft
