#include "ai/behaviours/LineOfSightTrigger.h"

#include "ai/behaviours/SightReadout.h"
#include "ai/core/Novras.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Transform.h"

namespace ft
{
// Every agent runs this each frame: the controller's query allocates nothing, compares squared
// distances and casts one line per player that gets past range and view.
bool LineOfSightTrigger::Evaluate(Novras& fsm)
{
    return fsm.GetClosestPlayerWithinSight(objectFinder->GetTransforms(), true, sightTransformOverride.get()) !=
           nullptr;
}

void LineOfSightTrigger::FillReadout(Novras& fsm, TriggerReadout& readout)
{
    ReadSight(fsm, objectFinder->GetTransforms(), sightTransformOverride.get(), readout);
}

void LineOfSightTrigger::Describe(TypeBuilder<LineOfSightTrigger>& type)
{
    type.Base<BaseTrigger>().Field("sightTransformOverride", &LineOfSightTrigger::sightTransformOverride);
}
} // namespace ft
