/*
 * Hides an agent for a time that outlasts its stay in this state. Entry disables the renderers,
 * changes to the next state at once and starts a routine that waits, enables them again and ends
 * the state. Entry and routine share the two reference lists, which must be filled before the
 * routine runs.
 */
#include "ai/behaviours/GetInvisibleState.h"

#include "ai/core/Novras.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace ft
{
void GetInvisibleState::Init(Novras& fsm)
{
    fsm.PlayAudio();

    // The search starts at the topmost transform, so parts outside this component's own branch are
    // hidden too.
    const GameObject& root = transform().root().gameObject();
    aiRenderers.clear();
    aiColliders.clear();
    for (Renderer* r : root.GetComponentsInChildren<Renderer>())
    {
        aiRenderers.emplace_back(r);
        r->SetEnabled(false);
    }
    for (Collider* c : root.GetComponentsInChildren<Collider>())
    {
        aiColliders.emplace_back(c);
        if (disableColliders)
            c->SetEnabled(false);
    }

    // With the flag set but no previous state, the choice falls back to goToState.
    BaseState* previous = fsm.previousState();
    BaseState* next = returnToPreviousState && previous ? previous : goToState.get();
    fsm.ChangeActiveState(next);
    StartRoutine(EndInvisibility(ComponentRef<Novras>(&fsm)));
}

bool GetInvisibleState::Reason(Novras& fsm)
{
    (void)fsm;
    // Init has already made the switch, so nothing is left to decide here.
    return true;
}

Routine GetInvisibleState::EndInvisibility(ComponentRef<Novras> fsm)
{
    co_await WaitSeconds{static_cast<double>(duration)};
    // Renderers destroyed during the wait resolve to null and are skipped.
    for (const ComponentRef<Renderer>& r : aiRenderers)
        if (Renderer* renderer = r.get())
            renderer->SetEnabled(true);
    if (disableColliders)
        for (const ComponentRef<Collider>& c : aiColliders)
            if (Collider* collider = c.get())
                collider->SetEnabled(true);
    if (Novras* agent = fsm.get())
        StateEnded(*agent);
}

void GetInvisibleState::Describe(TypeBuilder<GetInvisibleState>& type)
{
    type.Base<CooldownableState>()
        .Field("returnToPreviousState", &GetInvisibleState::returnToPreviousState)
        .Field("goToState", &GetInvisibleState::goToState)
        .Field("duration", &GetInvisibleState::duration)
        .Field("disableColliders", &GetInvisibleState::disableColliders);
}
} // namespace ft
