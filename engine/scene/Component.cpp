/*
 * Ties a component to the handle table for its whole lifetime and passes most other calls on to
 * its owner: name and tag are read from the object, while enabling, routines and delayed calls go
 * to the owner's scene or that scene's scheduler. The owner is null until the component is
 * attached to an object, so the forwarding calls need an attached component.
 */
#include "engine/scene/Component.h"

#include "engine/scene/ComponentClasses.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ft
{
Component::Component() { handle = HandleTable::Register(this); }

Component::~Component() { HandleTable::Unregister(handle); }

Transform& Component::transform() const { return owner->transform(); }
Scene& Component::scene() const { return owner->scene(); }
Engine& Component::engine() const { return owner->scene().engine(); }
const std::string& Component::name() const { return owner->name; }
const std::string& Component::tag() const { return owner->tag; }
bool Component::CompareTag(std::string_view t) const { return owner->tag == t; }

std::string_view Component::TypeName() const { return typeInfo ? component_classes::Name(*typeInfo) : "Component"; }

bool Component::isActiveAndEnabled() const { return enabledFlag && !destroyed && owner->activeInHierarchy(); }

void Component::SetEnabled(bool on)
{
    if (on == enabledFlag)
        return;
    // Stored before the scene is told, and kept even without an owner, so a component switched off
    // before it is attached is already disabled when the scene first sees it.
    enabledFlag = on;
    if (!owner || destroyed)
        return;
    if (on)
        owner->scene().Enable(*this);
    else
        owner->scene().Disable(*this);
}

// Default hooks take the component out of their phase list, so the loop never calls them again.
void Component::OnFixedUpdate(float) { hooks &= static_cast<uint8_t>(~HookFixedUpdate); }
// With all five bits set hooks is 31, and clearing HookUpdate (2) leaves 29. An override that
// calls this base version clears its own bit too.
void Component::OnUpdate(float) { hooks &= static_cast<uint8_t>(~HookUpdate); }
void Component::OnLateUpdate(float) { hooks &= static_cast<uint8_t>(~HookLateUpdate); }
void Component::OnGui() { hooks &= static_cast<uint8_t>(~HookGui); }
void Component::OnPostRender(RenderImage&, RenderImage&) { hooks &= static_cast<uint8_t>(~HookPostRender); }

void Component::StartRoutine(Routine routine)
{
    if (destroyed)
        return;
    owner->scene().scheduler().Start(*this, std::move(routine));
}
void Component::StopAllRoutines() { owner->scene().scheduler().StopAll(*this); }
void Component::Invoke(std::string_view method, float delaySeconds)
{
    // Passes 0.0 where InvokeRepeating passes its interval, so a repeatSeconds of 0 there makes
    // the same request as this call.
    owner->scene().scheduler().Invoke(*this, method, delaySeconds, 0.0);
}
void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds)
{
    owner->scene().scheduler().Invoke(*this, method, delaySeconds, repeatSeconds);
}
void Component::CancelInvoke(std::string_view method) { owner->scene().scheduler().CancelInvoke(*this, method); }
bool Component::IsInvoking(std::string_view method) const
{
    return owner->scene().scheduler().IsInvoking(*this, method);
}
} // namespace ft
