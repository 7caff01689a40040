#pragma once
// Messages by operation name: every component of the target object that registered a handler of
// that name is called with the argument. A required message that nothing receives is an error.
#include "engine/reflect/MessageArg.h"

#include <string_view>

namespace ft
{
class GameObject;

enum class Receiver
{
    Required,
    Optional
};

class Messages
{
public:
    /// To every component of `target`. Returns whether any component received it.
    static bool Send(GameObject& target, std::string_view method, const MessageArg& arg = {},
                     Receiver receiver = Receiver::Required);
    /// To `target` and each of its ancestors.
    static bool SendUpwards(GameObject& target, std::string_view method, const MessageArg& arg = {},
                            Receiver receiver = Receiver::Required);
    /// To `target` and all of its descendants.
    static bool Broadcast(GameObject& target, std::string_view method, const MessageArg& arg = {},
                          Receiver receiver = Receiver::Required);
    /// One component only (designer-wired event lists and delayed invocation).
    static bool Call(Component& target, std::string_view method, const MessageArg& arg = {},
                     Receiver receiver = Receiver::Required);
};
} // namespace ft
