#include "ai/core/ChangeState.h"

#include "ai/core/Novras.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"

namespace ft
{
void ChangeState::Init(Novras& fsm)
{
    warnedNoTemplate = false;
    fsm.PlayAudio();
}

void ChangeState::Action(Novras& fsm)
{
    GameObject* into = changeInto.get();
    if (!into)
    {
        // Without a template the agent would just vanish; keep it and say why once per entry.
        if (!warnedNoTemplate)
            Log::Warning("Change state on '" + fsm.gameObject().name + "': changeInto is not set");
        warnedNoTemplate = true;
        return;
    }
    Transform* at = fsm.aiTransform ? fsm.aiTransform.get() : &fsm.transform();
    scene().Instantiate(*into, at->position(), at->rotation());
    scene().Destroy(&fsm.gameObject());
}

void ChangeState::Describe(TypeBuilder<ChangeState>& type)
{
    type.Base<BaseState>().Field("changeInto", &ChangeState::changeInto);
}
} // namespace ft
