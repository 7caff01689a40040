/*
 * Sends a list of wired calls and converts that list to and from level JSON. Invoke works through
 * the entries in order, by message name, and then raises the listeners added in code. Reading
 * happens in two stages: names and plain values are stored and checked at once, while object and
 * component references are handed to the LoadContext with callbacks that fill in the entry later.
 * The entries must therefore stay where they are in memory until loading has resolved them.
 * Listeners are not saved.
 */
#include "engine/ui/EventList.h"

#include "engine/core/Log.h"
#include "engine/reflect/Messages.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

#include <any>

namespace ft
{
void EventList::Invoke() const
{
    // A copy: a handler may rewire or clear this very list.
    const std::vector<Entry> calls = entries;
    for (size_t i = 0; i < calls.size(); ++i)
    {
        const Entry& e = calls[i];
        // Resolved only when the entry's turn comes, after the handlers of the earlier entries
        // have run.
        GameObject* target = e.target.get();
        if (!target)
        {
            Log::Warning("EventList: entry " + std::to_string(i) + " (\"" + e.method + "\") has no target; skipped");
            continue;
        }
        // No component named: the message goes to the object as a whole instead of to one
        // component.
        if (e.component.empty())
        {
            Messages::Send(*target, e.method, e.argument);
            continue;
        }
        Component* c = target->GetComponent(e.component);
        if (!c)
        {
            Log::Error("EventList: '" + target->name + "' has no " + e.component + " to receive \"" + e.method + "\"");
            continue;
        }
        Messages::Call(*c, e.method, e.argument);
    }
    // Listeners are not part of the copy above; they are raised from the list's own member once
    // the entries are done.
    listeners.Raise();
}

namespace
{
nlohmann::json WriteArgument(const MessageArg& arg, SaveContext& ctx)
{
    // A new argument type needs its own overload here. std::any converts from copyable values, so
    // a type without one can end up in the last overload and be written as null.
    struct Visitor
    {
        SaveContext& ctx;
        nlohmann::json operator()(std::monostate) const { return nullptr; }
        nlohmann::json operator()(float f) const { return f; }
        nlohmann::json operator()(int i) const { return i; }
        nlohmann::json operator()(bool b) const { return b; }
        nlohmann::json operator()(const std::string& s) const { return s; }
        nlohmann::json operator()(const Vec3& v) const { return {v.x, v.y, v.z}; }
        nlohmann::json operator()(const ComponentRef<Component>& c) const { return ctx.WriteComponentRef(c.get()); }
        nlohmann::json operator()(const ObjectRef& o) const { return ctx.WriteObjectRef(o.get()); }
        nlohmann::json operator()(const std::any&) const { return nullptr; } // records live in code only
    };
    return std::visit(Visitor{ctx}, arg.Get());
}

void ReadArgument(EventList::Entry& e, const nlohmann::json& j, LoadContext& ctx)
{
    // The order of these tests matters. is_number() is also true for whole numbers, so the integer
    // test comes first: 3 becomes an int, 3.0 a float. Likewise an object with a component key
    // must be caught before the general object case, which would read it as an object reference.
    if (j.is_null())
        e.argument = {};
    else if (j.is_boolean())
        e.argument = j.get<bool>();
    else if (j.is_number_integer())
    {
        // Through the codecs, so a number beyond int or float range is a problem, not a wrapped value.
        int i = 0;
        // An unchanged problem count is taken as success. After a failed read the argument keeps
        // what it had, which is nothing for a fresh entry.
        size_t before = ctx.problems.size();
        FieldCodec<int>::Read(i, j, ctx);
        if (ctx.problems.size() == before)
            e.argument = i;
    }
    else if (j.is_number())
    {
        float f = 0.0f;
        size_t before = ctx.problems.size();
        FieldCodec<float>::Read(f, j, ctx);
        if (ctx.problems.size() == before)
            e.argument = f;
    }
    else if (j.is_string())
        e.argument = j.get<std::string>();
    else if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number())
    {
        Vec3 v(0.0f);
        size_t before = ctx.problems.size();
        FieldCodec<Vec3>::Read(v, j, ctx);
        if (ctx.problems.size() == before)
            e.argument = v;
    }
    else if (j.is_object() && (j.contains("component") || j.contains("c")))
        ctx.ReadComponentRef(
            j, "Component", [](Component*) { return true; }, [&e](Component* c) { e.argument = MessageArg(c); });
    else if (j.is_object())
        ctx.ReadObjectRef(j, [&e](GameObject* o) { e.argument = o ? MessageArg(o) : MessageArg(); });
    else
        ctx.Error("expected a number, true/false, a text, [x, y, z] or {\"ref\": PATH}");
}
} // namespace

nlohmann::json FieldCodec<EventList>::Write(const EventList& v, SaveContext& ctx)
{
    nlohmann::json out = nlohmann::json::array();
    for (const EventList::Entry& e : v.entries)
    {
        // Pairs that start with a string make nlohmann build an object here, not an array of
        // arrays.
        nlohmann::json j{{"target", ctx.WriteObjectRef(e.target.get())}, {"method", e.method}};
        if (!e.component.empty())
            j["component"] = e.component;
        // Left out when there is none. A std::any argument is written as null, which ReadArgument
        // turns into no argument.
        if (!e.argument.IsNone())
            j["argument"] = WriteArgument(e.argument, ctx);
        out.push_back(std::move(j));
    }
    return out;
}

void FieldCodec<EventList>::Read(EventList& v, const nlohmann::json& j, LoadContext& ctx)
{
    // Returns before the clear below, so a value of the wrong kind leaves the old entries
    // untouched.
    if (!j.is_array())
    {
        ctx.Error("expected an array of {\"target\", \"method\", \"component\", \"argument\"} entries");
        return;
    }
    // Sized before reading: references resolve later into these very entries.
    v.entries.clear();
    // Cleared first, so keys missing from the JSON cannot keep old values. The callbacks below
    // hold references to these elements: growing or shrinking the vector before they have run
    // would leave them dangling.
    v.entries.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i)
    {
        LoadContext::Scope entryScope(ctx, i);
        const nlohmann::json& item = j[i];
        EventList::Entry& e = v.entries[i];
        // The blank entry stays in the list, so positions still match those in the level's array.
        if (!item.is_object())
        {
            ctx.Error("expected an object with \"target\" and \"method\"");
            continue;
        }
        for (const auto& [key, value] : item.items())
        {
            LoadContext::Scope keyScope(ctx, key);
            if (key == "target")
                ctx.ReadObjectRef(value, [&e](GameObject* o) { e.target = ObjectRef(o); });
            else if (key == "method")
            {
                if (value.is_string() && !value.get_ref<const std::string&>().empty())
                    e.method = value.get<std::string>();
                else
                    ctx.Error("expected the name of an operation");
            }
            else if (key == "component")
            {
                // Being registered is not enough: the name must belong to a component type, since
                // Invoke looks it up on the target object.
                const TypeInfo* type = value.is_string() ? TypeRegistry::Global().Find(value.get<std::string>()) : nullptr;
                if (type && type->isComponent)
                    e.component = value.get<std::string>();
                else
                    ctx.Error("expected the name of a component type, not " + value.dump());
            }
            else if (key == "argument")
                ReadArgument(e, value, ctx);
            else
                ctx.Error("unknown key of an event list entry (target, component, method, argument)");
        }
        // Checked after the loop because it concerns the entry as a whole. Only the presence of
        // the keys counts here; a bad method name was already reported under its own key.
        if (!item.contains("target") || !item.contains("method"))
            ctx.Error("an entry needs \"target\" and \"method\"");
        else if (!e.component.empty() && !e.method.empty())
        {
            // Catches a misspelt operation at load time instead of at the first Invoke. An entry
            // without a component is not checked here, as any component on the target may take its
            // message.
            const TypeInfo* type = TypeRegistry::Global().Find(e.component);
            if (type && !type->FindHandler(e.method))
            {
                // Reports the problem under the entry's "method" key, not under the entry as a
                // whole.
                LoadContext::Scope methodScope(ctx, "method");
                ctx.Error(e.component + " has no operation \"" + e.method + "\"");
            }
        }
    }
}
} // namespace ft
