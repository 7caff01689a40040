#pragma once
// A designer-wired list of calls: each entry names a target object (optionally one component type
// on it), an operation and an optional argument, and Invoke sends them in order as messages by
// name. Code can add its own listeners as well. In a level it is an array:
//
//   "onClick": [ { "target": { "ref": "/PauseManager" }, "component": "PauseManager", "method": "Resume" },
//                { "target": { "ref": "/Hud" }, "method": "ShowPanel", "argument": "pause" } ]
//
// An argument is a number (a whole number is an int), true/false, a text, [x, y, z] or an object
// reference { "ref": PATH }.
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/MessageArg.h"
#include "engine/scene/Callback.h"

#include <functional>
#include <string>
#include <vector>

namespace ft
{
class EventList
{
public:
    struct Entry
    {
        ObjectRef target;
        /// A registered component type on the target that alone receives the call; "" for all.
        std::string component;
        std::string method;
        MessageArg argument;
    };
    std::vector<Entry> entries;

    /// Calls every entry, then every listener. A missing target is skipped with a warning; an
    /// operation nothing on the target has is an error (as for every message by name).
    void Invoke() const;
    int AddListener(std::function<void()> fn) { return listeners.Add(std::move(fn)); }
    void RemoveListener(int id) { listeners.Remove(id); }
    bool empty() const { return entries.empty() && listeners.Empty(); }

private:
    mutable CallbackList<> listeners;
};

template <> struct FieldCodec<EventList>
{
    static std::string TypeName() { return "event list"; }
    static nlohmann::json Write(const EventList& v, SaveContext& ctx);
    static void Read(EventList& v, const nlohmann::json& j, LoadContext& ctx);
};
} // namespace ft
