/*
 * Delivers a named message synchronously to the handlers registered on components. Send,
 * SendUpwards and Broadcast choose the objects and hand each to DeliverToObject, which calls
 * Deliver per component; Call goes straight to Deliver. Since a handler may destroy objects or
 * change the hierarchy, the walks hold references and test them just before use. The outcomes are
 * gathered into two flags, from which Finish decides whether a missing receiver is an error.
 */
#include "engine/reflect/Messages.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace ft
{
namespace
{
// WrongArgument is kept apart from None because Deliver has already logged it; a "no receiver"
// error on top would be misleading.
enum class Outcome
{
    None,
    Received,
    WrongArgument
};

// Calls the handler on one component; reports a wrong argument type once per component.
Outcome Deliver(Component& c, std::string_view method, const MessageArg& arg)
{
    const TypeInfo* type = c.GetType();
    if (!type)
        return Outcome::None;
    // The lookup gives at most one handler, so a component runs a message once even if its base
    // class registers the same name.
    const HandlerInfo* h = type->FindHandler(method);
    if (!h)
        return Outcome::None;
    if (h->invoke(c, arg))
        return Outcome::Received;
    Log::Error("Messages: \"" + std::string(method) + "\" on '" + c.name() + "' (" + type->name + ") expects " +
               h->argTypeName + ", got " + arg.KindName());
    return Outcome::WrongArgument;
}

// Delivers to one object's components; components added by a handler are not called this time.
bool DeliverToObject(GameObject& target, std::string_view method, const MessageArg& arg, bool& wrongArg)
{
    bool received = false;
    ObjectRef alive(&target);
    size_t count = target.components().size();
    // The count is fixed up front, but the size is read again in case a handler removes
    // components. With 3 components, adding one still stops after index 2, and removing one stops
    // after index 1. `alive` is tested before the size, as the object itself may be gone.
    for (size_t i = 0; i < count && alive && i < target.components().size(); ++i)
    {
        Component* c = target.components()[i].get();
        ComponentRef<Component> keep(c);
        if (!keep)
            continue;
        Outcome o = Deliver(*c, method, arg);
        received |= o == Outcome::Received;
        wrongArg |= o == Outcome::WrongArgument;
    }
    return received;
}

void BroadcastRec(GameObject& target, std::string_view method, const MessageArg& arg, bool& received, bool& wrong)
{
    received |= DeliverToObject(target, method, arg, wrong);
    // Gathered after the target's own handlers have run, so children they attach are included. The
    // copy is needed because handlers further down may attach, detach or destroy siblings while
    // the loop runs.
    std::vector<ObjectRef> children;
    for (Transform* child : target.transform().children())
        children.emplace_back(&child->gameObject());
    for (ObjectRef& child : children)
        if (child)
            BroadcastRec(*child, method, arg, received, wrong);
}

bool Finish(bool received, bool wrongArg, GameObject& target, std::string_view method, Receiver receiver)
{
    if (!received && !wrongArg && receiver == Receiver::Required)
        Log::Error("Messages: \"" + std::string(method) + "\" sent to '" + target.name + "' has no receiver");
    return received;
}
} // namespace

bool Messages::Send(GameObject& target, std::string_view method, const MessageArg& arg, Receiver receiver)
{
    bool wrong = false;
    bool received = DeliverToObject(target, method, arg, wrong);
    return Finish(received, wrong, target, method, receiver);
}

bool Messages::SendUpwards(GameObject& target, std::string_view method, const MessageArg& arg, Receiver receiver)
{
    bool wrong = false, received = false;
    // The whole chain up to the root is recorded before the first call, so a handler that
    // reparents an object does not change who receives the message.
    std::vector<ObjectRef> chain;
    for (Transform* t = &target.transform(); t; t = t->parent())
        chain.emplace_back(&t->gameObject());
    for (ObjectRef& o : chain)
        if (o)
            received |= DeliverToObject(*o, method, arg, wrong);
    return Finish(received, wrong, target, method, receiver);
}

bool Messages::Broadcast(GameObject& target, std::string_view method, const MessageArg& arg, Receiver receiver)
{
    bool wrong = false, received = false;
    BroadcastRec(target, method, arg, received, wrong);
    return Finish(received, wrong, target, method, receiver);
}

bool Messages::Call(Component& target, std::string_view method, const MessageArg& arg, Receiver receiver)
{
    // A wrong argument also returns false, but only a missing handler is logged here.
    Outcome o = Deliver(target, method, arg);
    if (o == Outcome::None && receiver == Receiver::Required)
        Log::Error("Messages: \"" + std::string(method) + "\" sent to '" + target.name() + "' (" +
                   std::string(target.TypeName()) + ") has no receiver");
    return o == Outcome::Received;
}
} // namespace ft
