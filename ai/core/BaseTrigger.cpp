/*
 * Evaluates a tree of conditions. A trigger fires when its own test, after any inversion, holds
 * and, if it has sub-triggers, one of them fires too. Each trigger attempts its transition as soon
 * as it fires, so a sub-trigger's switch is tried before its parent's. HandleInit walks the same
 * tree beforehand and passes the finder down.
 */
#include "ai/core/BaseTrigger.h"

#include "ai/core/BaseState.h"
#include "ai/core/ExplainLog.h"
#include "ai/core/Novras.h"
#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void BaseTrigger::OnCreate()
{
    objectFinder->Bind(scene());
    objectFinder->CacheTransforms(CachePoint::Awake);
    for (const ComponentRef<BaseTrigger>& sub : subTriggers)
        if (BaseTrigger* s = sub.get())
            s->parentTrigger = this;
}

void BaseTrigger::HandleInit(Novras& fsm, const std::shared_ptr<TaggedObjectFinder>& parentObjectFinder)
{
    if (objectFinder->useCustomTags)
    {
        ownsObjectFinder = true;
        if (!objectFinder->IsBound())
            objectFinder->Bind(fsm.scene());
    }
    else if (parentObjectFinder)
        objectFinder = parentObjectFinder;
    // Refreshes a kept and an adopted finder alike, ahead of Init so that setup can use the new
    // list.
    objectFinder->CacheTransforms(CachePoint::StateChanged);
    Init(fsm);
    for (const ComponentRef<BaseTrigger>& sub : subTriggers)
        if (BaseTrigger* s = sub.get())
            s->HandleInit(fsm, objectFinder);
}

bool BaseTrigger::HandleEvaluate(Novras& fsm)
{
    const bool invert = CanInvertResult() && invertResult;
    bool fired = false;
    // A disabled trigger does not fire even when inverted, and its sub-triggers are not evaluated.
    if (enabled())
    {
        const bool result = Evaluate(fsm);
        // Inequality applies the inversion: a false result with invert set passes, a true one does
        // not.
        if (result != invert)
            fired = CheckSubTriggers(fsm);
    }
    // After the condition: this pass judged the list as it was before.
    objectFinder->CacheTransforms(CachePoint::EveryFrame);
    if (!fired)
        return false;
    // Looked up again after the transition rather than kept: nothing more stays live in the pass.
    if (ExplainLog* log = fsm.explainLog()) [[unlikely]]
        log->Arm(fsm, *this);
    OnTriggered();
    ChangeToTransitionState(fsm);
    if (ExplainLog* log = fsm.explainLog()) [[unlikely]]
        log->Disarm(*this);
    return true;
}

bool BaseTrigger::CheckSubTriggers(Novras& fsm)
{
    if (subTriggers.empty())
        return true;
    // The first sub-trigger to fire ends the search, so later ones are not evaluated in this pass.
    // Empty slots are skipped, but a list holding nothing else still returns false and keeps the
    // parent from firing.
    for (const ComponentRef<BaseTrigger>& sub : subTriggers)
        if (BaseTrigger* s = sub.get(); s && s->HandleEvaluate(fsm))
            return true;
    return false;
}

void BaseTrigger::ChangeToTransitionState(Novras& fsm)
{
    BaseState* next = transitionState.get();
    if (next && next->CanSwitchToState())
        fsm.ChangeActiveState(next);
}

void BaseTrigger::AddSubTrigger(BaseTrigger* subTrigger)
{
    subTriggers.emplace_back(subTrigger);
    if (subTrigger)
        subTrigger->parentTrigger = this;
}

void BaseTrigger::Describe(TypeBuilder<BaseTrigger>& type)
{
    type.Base<AIComponent>()
        .Field("transitionState", &BaseTrigger::transitionState)
        .Field("parentTrigger", &BaseTrigger::parentTrigger)
        .Field("subTriggers", &BaseTrigger::subTriggers)
        .Field("ownsObjectFinder", &BaseTrigger::ownsObjectFinder)
        .Field("objectFinder", &BaseTrigger::objectFinder)
        .Field("invertResult", &BaseTrigger::invertResult);
}
} // namespace ft
