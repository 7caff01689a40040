#pragma once
// Sends a group of agents against one objective, each through its own seek state of a given name.
#include "engine/scene/Component.h"

#include <span>
#include <string_view>
#include <vector>

namespace ft
{
class Novras;

class AIFormationAttacking : public Component
{
public:
    void SetAIs(std::span<Novras* const> selectedAIs);
    void SendAttack(GameObject* objective, std::string_view seekAttackStateName);

    static void Describe(TypeBuilder<AIFormationAttacking>& type);

private:
    std::vector<ComponentRef<Novras>> ais;
};
} // namespace ft
