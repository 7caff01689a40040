#pragma once
// The trigger base: a condition that, when it fires, switches its agent to `transitionState`.
// Concrete triggers supply only the test (Evaluate); inversion, sub-triggers, the enabled check and
// the switch belong here.
#include "ai/core/AIComponent.h"
#include "ai/core/TaggedObjectFinder.h"

#include <memory>
#include <vector>

namespace ft
{
class Novras;
class BaseState;
struct TriggerReadout;

class BaseTrigger : public AIComponent
{
public:
    // What every evaluation reads comes first, next to the vtable pointer.
    /// Negates the condition (where the trigger allows it). Level data.
    bool invertResult = false;
    /// Set when the trigger keeps a finder of its own (custom tags).
    bool ownsObjectFinder = false;
    /// The finder the condition uses; replaced by the owner's finder on initialisation unless it has
    /// custom tags. Its settings are level data.
    std::shared_ptr<TaggedObjectFinder> objectFinder = CreateObjectFinder();
    /// Further conditions: when not empty, at least one of them must fire too. Level data.
    std::vector<ComponentRef<BaseTrigger>> subTriggers;
    /// State entered when the trigger fires; none fires without switching. Level data.
    ComponentRef<BaseState> transitionState;
    /// The trigger whose `subTriggers` hold this one; set when the parent is created.
    ComponentRef<BaseTrigger> parentTrigger;

    /// Prepares the trigger for a new situation: adopts the owner's finder, runs Init, then the
    /// sub-triggers' initialisation.
    void HandleInit(Novras& fsm, const std::shared_ptr<TaggedObjectFinder>& parentObjectFinder);
    /// One evaluation pass; true when the trigger fired (its transition has then been attempted).
    bool HandleEvaluate(Novras& fsm);
    /// Appends a sub-trigger and makes this trigger its parent.
    void AddSubTrigger(BaseTrigger* subTrigger);

    /// The numbers the last firing test looked at, for the explain log; asked only while a log
    /// exists, right after the trigger fired and before its reaction to firing.
    virtual void FillReadout(Novras& fsm, TriggerReadout& readout) { (void)fsm, (void)readout; }

    /// False forbids inversion.
    virtual bool CanInvertResult() const { return true; }

    /// Creation step: refreshes the own finder and adopts the sub-triggers. Subclasses that override
    /// it call BaseTrigger::OnCreate() when they want this step.
    void OnCreate() override;

    static void Describe(TypeBuilder<BaseTrigger>& type);

protected:
    /// A new finder with its default settings. A subclass that wants another finder assigns it in
    /// its own constructor.
    static std::shared_ptr<TaggedObjectFinder> CreateObjectFinder() { return TaggedObjectFinder::Create(); }

    /// Per-initialisation setup.
    virtual void Init(Novras& fsm) { (void)fsm; }
    /// The condition.
    virtual bool Evaluate(Novras& fsm) = 0;
    /// Switches to `transitionState` when it accepts; a refusing state leaves the agent where it is.
    virtual void ChangeToTransitionState(Novras& fsm);
    /// A reaction to firing, run before the transition.
    virtual void OnTriggered() {}

private:
    bool CheckSubTriggers(Novras& fsm);
};
} // namespace ft
