/*
 * Sends out a call for help on entry, then waits for a timer. Entry filters the tagged objects by
 * distance and passes each agent in reach to a helper method, which redirects it only if its own
 * help state agrees. The later check just compares the clock with the end time that entry stored.
 */
#include "ai/behaviours/GetHelpState.h"

#include "ai/behaviours/HelpState.h"
#include "ai/core/MovementSupport.h"
#include "ai/core/Novras.h"
#include "engine/reflect/Messages.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ft
{
std::vector<GameObject*> GetHelpState::GetPotentialHelpers() { return scene().FindObjectsWithTag(helpTag); }

void GetHelpState::Init(Novras& fsm)
{
    endStateTime = Now() + static_cast<double>(stateDuration);
    const Vec3 origin = AgentPosition(fsm);
    const float sqrRadius = helpRadius * helpRadius;
    for (GameObject* candidate : GetPotentialHelpers())
    {
        const Vec3 at = candidate->transform().position();
        // Comparing squares avoids a root. The edge is excluded: with radius 30, a candidate
        // exactly 30 away gives 900 >= 900 and is skipped.
        if (math::SqrDistance(at, origin) >= sqrRadius)
            continue;
        // The point takes the candidate's own height, so a difference in height to the caller does
        // not count in the distance HelpState measures on arrival.
        if (Novras* other = candidate->GetComponent<Novras>())
            HelpAnotherFSM(Vec3(origin.x, at.y, origin.z), *other);
    }
    fsm.PlayAudio();
    Messages::Send(fsm.gameObject(), "OnGetHelp", MessageArg(), Receiver::Optional);
}

void GetHelpState::HelpAnotherFSM(const Vec3& helpTargetPosition, Novras& otherFSM)
{
    HelpState* help = otherFSM.GetState<HelpState>();
    if (!help || !help->CanHelp(otherFSM))
        return;
    // Written before the switch, because the help state steers to this point.
    help->helpPoint = helpTargetPosition;
    otherFSM.ChangeActiveState(help);
}

bool GetHelpState::Reason(Novras& fsm)
{
    if (Now() <= endStateTime)
        return true;
    fsm.ChangeActiveState(changeToState.get());
    return false;
}

void GetHelpState::Describe(TypeBuilder<GetHelpState>& type)
{
    type.Base<CooldownableState>()
        .Field("helpRadius", &GetHelpState::helpRadius)
        .Field("helpTag", &GetHelpState::helpTag)
        .Field("stateDuration", &GetHelpState::stateDuration)
        .Field("changeToState", &GetHelpState::changeToState);
}
} // namespace ft
