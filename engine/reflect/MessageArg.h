/*
 * Wraps one message argument in a variant and unwraps it again as the type a handler's parameter
 * wants. Implicit constructors let a caller pass a plain value, while Record boxes other types in
 * std::any. On the receiving side MessageArgTraits<D>::Extract yields the value, or nullopt when
 * the argument does not fit. Components and objects travel as references that are resolved at
 * extraction, so one that has gone to none by then does not fit either.
 */
#pragma once
// The one argument of a message sent by name: nothing, a number, a flag, a text, a vector,
// a component (passed as a reference that goes to none), or a game record such as AttackData.
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"

#include <any>
#include <optional>
#include <type_traits>
#include <string>
#include <variant>

namespace ft
{
class MessageArg
{
public:
    using Value = std::variant<std::monostate, float, int, bool, std::string, Vec3, ComponentRef<Component>,
                               ObjectRef, std::any>;
    MessageArg() = default;
    MessageArg(float f) : value(f) {}
    // Without this overload a literal such as 1.5 would be ambiguous between float, int and bool.
    // The value is narrowed to float.
    MessageArg(double d) : value(static_cast<float>(d)) {}
    MessageArg(int i) : value(i) {}
    MessageArg(bool b) : value(b) {}
    // A string literal would otherwise pick the bool constructor, since pointer to bool is a
    // built-in conversion and beats the one to std::string.
    MessageArg(const char* s) : value(std::string(s)) {}
    MessageArg(std::string s) : value(std::move(s)) {}
    MessageArg(const Vec3& v) : value(v) {}
    MessageArg(const Component* c) : value(ComponentRef<Component>(c)) {}
    MessageArg(const GameObject* o) : value(ObjectRef(o)) {}
    /// Any other game type travels by value.
    template <typename T, typename = std::enable_if_t<!std::is_pointer_v<std::decay_t<T>> &&
                                                      !std::is_same_v<std::decay_t<T>, MessageArg>>>
    static MessageArg Record(T&& record)
    {
        MessageArg a;
        // Boxed even when the type has its own alternative: Record(2.0f) holds a std::any, which
        // the float traits do not find.
        a.value = std::any(std::forward<T>(record));
        return a;
    }

    bool IsNone() const { return std::holds_alternative<std::monostate>(value); }
    const Value& Get() const { return value; }
    /// Human-readable name of what it holds, for error lines.
    std::string KindName() const;

private:
    Value value;
};
/// How a message argument reaches a handler's parameter type.
template <typename D, typename = void> struct MessageArgTraits
{
    static std::string Name() { return "record"; }
    static std::optional<D> Extract(const MessageArg& arg)
    {
        // any_cast needs the exact stored type, so a record of a derived class does not match a
        // parameter of its base class.
        if (auto* a = std::get_if<std::any>(&arg.Get()))
            if (auto* v = std::any_cast<D>(a))
                return *v;
        return std::nullopt;
    }
};
template <> struct MessageArgTraits<float>
{
    static std::string Name() { return "float"; }
    static std::optional<float> Extract(const MessageArg& arg)
    {
        if (auto* f = std::get_if<float>(&arg.Get()))
            return *f;
        // An int widens, so 3 arrives as 3.0f. The int traits do not do the reverse and refuse a
        // float.
        if (auto* i = std::get_if<int>(&arg.Get()))
            return static_cast<float>(*i);
        return std::nullopt;
    }
};
template <typename D> struct SimpleArgTraits
{
    static std::optional<D> Extract(const MessageArg& arg)
    {
        // Exact alternative only: true does not reach an int parameter as 1.
        if (auto* v = std::get_if<D>(&arg.Get()))
            return *v;
        return std::nullopt;
    }
};
template <> struct MessageArgTraits<int> : SimpleArgTraits<int>
{
    static std::string Name() { return "int"; }
};
template <> struct MessageArgTraits<bool> : SimpleArgTraits<bool>
{
    static std::string Name() { return "bool"; }
};
template <> struct MessageArgTraits<std::string> : SimpleArgTraits<std::string>
{
    static std::string Name() { return "string"; }
};
template <> struct MessageArgTraits<Vec3> : SimpleArgTraits<Vec3>
{
    static std::string Name() { return "Vec3"; }
};
template <typename P> struct MessageArgTraits<P*, std::enable_if_t<std::is_base_of_v<Component, P>>>
{
    static std::string Name() { return "component"; }
    static std::optional<P*> Extract(const MessageArg& arg)
    {
        // The cast also fails on a null reference, so a handler's pointer taken from here is never
        // null.
        if (auto* r = std::get_if<ComponentRef<Component>>(&arg.Get()))
            if (P* p = dynamic_cast<P*>(r->get()))
                return p;
        return std::nullopt;
    }
};
template <> struct MessageArgTraits<GameObject*>
{
    static std::string Name() { return "object"; }
    static std::optional<GameObject*> Extract(const MessageArg& arg)
    {
        if (auto* r = std::get_if<ObjectRef>(&arg.Get()))
            if (GameObject* o = r->get())
                return o;
        return std::nullopt;
    }
};

} // namespace ft
