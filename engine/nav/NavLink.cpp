/*
 * Gives a link's ends in world space and tells the navigation system when the link is switched,
 * enabled or disabled, so that the polygons baked for it open or close.
 */
#include "engine/nav/NavLink.h"

#include "engine/nav/NavMeshSystem.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace ft
{
void NavLink::Describe(TypeBuilder<NavLink>& type)
{
    type.Field("start", &NavLink::start)
        .Field("end", &NavLink::end)
        .Field("bidirectional", &NavLink::bidirectional)
        .Field("width", &NavLink::width)
        .Field("activated", &NavLink::isActivated);
}

Vec3 NavLink::worldStart() const { return transform().TransformPoint(start); }
Vec3 NavLink::worldEnd() const { return transform().TransformPoint(end); }

void NavLink::SetActivated(bool on)
{
    if (on == isActivated)
        return;
    isActivated = on;
    Changed();
}

void NavLink::OnEnable() { Changed(); }
void NavLink::OnDisable() { Changed(); }

void NavLink::Changed()
{
    // Without a navigation system only isActivated remembers the switch; a later bake reads it.
    if (NavMeshSystem* nav = scene().FindSystem<NavMeshSystem>())
        nav->LinkActivationChanged(*this);
}
} // namespace ft
