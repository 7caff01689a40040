#pragma once
// Fires while some target's object is on the same physics layer as the agent's controller object.
#include "ai/core/BaseTrigger.h"

namespace ft
{
class InSameLayerTrigger : public BaseTrigger
{
public:
    std::string DefaultDisplayName() const override { return "In Same Layer"; }
    static void Describe(TypeBuilder<InSameLayerTrigger>& type);

protected:
    bool Evaluate(Novras& fsm) override;
};
} // namespace ft
