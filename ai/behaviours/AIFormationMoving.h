#pragma once
// Sends a group of agents to a grid of points around a target point, each through its own seek
// state of a given name.
#include "engine/scene/Component.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ft
{
class Novras;

class AIFormationMoving : public Component
{
public:
    enum class FormationType
    {
        Rows,
        Columns
    };

    /// Rows: `count` agents deep (along z) per column; Columns: `count` agents wide (along x) per row. Level data.
    FormationType formationType = FormationType::Rows;
    /// Agents per column (Rows) or per row (Columns). Level data.
    int count = 0;
    /// Distance between neighbouring grid points, world units. Level data.
    float unitSpacing = 0.0f;

    void SetAIs(std::span<Novras* const> selectedAIs);
    /// One grid point per agent, in list order; each agent seeks a "FormationTarget" placed there.
    void SendAIsTo(const Vec3& targetPoint, std::string_view seekStateName);
    /// The grid points SendAIsTo gives `agentCount` agents (what the agents are sent to).
    std::vector<Vec3> GridPoints(const Vec3& targetPoint, int agentCount) const;

    static void Describe(TypeBuilder<AIFormationMoving>& type);

private:
    std::vector<ComponentRef<Novras>> ais;
};
} // namespace ft
