#pragma once
// Fires while the agent's navigation agent stands on an off-mesh link (waiting at it or being taken
// across), so that a jump state can carry the agent over.
#include "ai/core/BaseTrigger.h"

namespace ft
{
class NavAgent;

class IsOnOffMeshLinkTrigger : public BaseTrigger
{
public:
    std::string DefaultDisplayName() const override { return "Is On Off Mesh Link"; }
    static void Describe(TypeBuilder<IsOnOffMeshLinkTrigger>& type);

protected:
    void Init(Novras& fsm) override;
    bool Evaluate(Novras& fsm) override;

private:
    ComponentRef<NavAgent> navMeshAgent;
    bool hasNavMeshAgent = false;
};
} // namespace ft
