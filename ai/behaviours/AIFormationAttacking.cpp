/*
 * Holds a group of agents and, on SendAttack, sends each one to the same objective's transform
 * through a seek state found by name on that agent. SetAIs has to come first, because with an
 * empty list SendAttack does nothing.
 */
#include "ai/behaviours/AIFormationAttacking.h"

#include "ai/behaviours/FormationSupport.h"
#include "ai/core/Novras.h"
#include "ai/core/SeekState.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace ft
{
void AIFormationAttacking::Describe(TypeBuilder<AIFormationAttacking>& type) { (void)type; }

void AIFormationAttacking::SetAIs(std::span<Novras* const> selectedAIs)
{
    // A new selection replaces the old one, so agents left out of it get no later attack orders.
    ais.clear();
    for (Novras* agent : selectedAIs)
        ais.emplace_back(agent);
}

void AIFormationAttacking::SendAttack(GameObject* objective, std::string_view seekAttackStateName)
{
    if (!objective)
        return;
    const std::string caller = "AIFormationAttacking on '" + gameObject().Path() + "'";
    // Agents are handled one by one: a reference that no longer resolves, or an agent without a
    // matching seek state, is passed over and the others still go.
    for (const ComponentRef<Novras>& ref : ais)
        if (Novras* agent = ref.get())
            if (SeekState* seek = formation::FindSeekState(*agent, seekAttackStateName, caller))
                formation::SendTo(*agent, *seek, objective->transform());
}
} // namespace ft
