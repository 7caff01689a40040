/*
 * Helpers for triggers: one reports unusable level data and yields a result that will not fire,
 * the other redirects a seek state.
 */
#include "ai/behaviours/TriggerSupport.h"

#include "ai/core/BaseTrigger.h"
#include "ai/core/Novras.h"
#include "ai/core/SeekState.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <string>

namespace ft
{
bool LevelDataWarning::NeverFire(const Novras& fsm, BaseTrigger& trigger, std::string_view field,
                                 std::string_view problem)
{
    // The flag belongs to this object and not to the field, so a second problem reported through
    // the same object stays silent.
    if (!written)
    {
        written = true;
        Log::Warning(trigger.GetDisplayName() + " on agent '" + fsm.gameObject().name + "': '" +
                     std::string(field) + "' " + std::string(problem) + "; the trigger never fires.");
    }
    // The base inverts the raw result: hand it the one that stays unfired after that.
    return trigger.CanInvertResult() && trigger.invertResult;
}

void AimSeekState(SeekState& seekState, Transform& target)
{
    // Nothing here switches this off again, so the seek state keeps the target after the trigger
    // stops firing.
    seekState.specifySeekTarget = true;
    seekState.seekTarget = &target;
}
} // namespace ft
