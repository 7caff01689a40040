#pragma once
// A designer-wired list of calls made once, when the level starts (after every object's creation
// step, before the first frame): how a level asks for one-off set-up work, such as merging its
// static meshes, without code of its own.
#include "engine/scene/Component.h"
#include "engine/ui/EventList.h"

namespace ft
{
class StartEvents : public Component
{
public:
    /// Called in order on start. Level data.
    EventList onStart;

    void OnStart() override { onStart.Invoke(); }
    static void Describe(TypeBuilder<StartEvents>& type);
};
} // namespace ft
