#pragma once
// Dying: the agent stops, may be re-tagged, may lose colliders, components or other objects at
// once, and may have its whole object removed after `destroyAfterTime`.
#include "ai/core/BaseState.h"

#include <string>
#include <vector>

namespace ft
{
class DeadState : public BaseState
{
public:
    /// Remove the agent's whole object after `destroyAfterTime`. Level data.
    bool destroyGameObject = false;
    /// Seconds from entry until the agent's object is removed. Level data.
    float destroyAfterTime = 0.0f;
    /// Remove every collider of the agent on entry. Level data.
    bool destroyColliders = false;
    /// Remove the components of `componentsToDestroy` on entry. Level data.
    bool destroyComponents = false;
    /// Level data.
    std::vector<ComponentRef<Component>> componentsToDestroy;
    /// Remove the objects of `gameObjectsToDestroy` on entry. Level data.
    bool destroyGameObjects = false;
    /// Level data.
    std::vector<ObjectRef> gameObjectsToDestroy;
    /// Give the agent `deadTag` on entry. Level data.
    bool changeTag = false;
    /// Level data.
    std::string deadTag;

    std::string DefaultDisplayName() const override { return "Dead"; }

    static void Describe(TypeBuilder<DeadState>& type);

protected:
    void Init(Novras& fsm) override;
    bool Reason(Novras& fsm) override;
    void Action(Novras& fsm) override;
    void StateEnded(Novras& fsm) override { (void)fsm; }

private:
    double destroyTime = 0.0;
};
} // namespace ft
