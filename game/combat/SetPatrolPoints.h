#pragma once
// On an agent's object: hands the agent's patrol state a group of patrol points from the level.
#include "engine/scene/Component.h"

namespace ft
{
class SetPatrolPoints : public Component
{
public:
    /// Group object whose children are the patrol points. Level data.
    TransformRef patrolPoints;

    void OnCreate() override;

    static void Describe(TypeBuilder<SetPatrolPoints>& type);
};
} // namespace ft
