/*
 * Lays out one point per listed agent and sends each agent to its own. SetAIs fills the list,
 * SendAIsTo asks GridPoints for as many points as the list has entries, and the two are then
 * paired by index. The agent's seek state needs a transform to follow, so each point becomes a
 * marker object in the scene.
 */
#include "ai/behaviours/AIFormationMoving.h"

#include "ai/behaviours/FormationSupport.h"
#include "ai/core/Novras.h"
#include "ai/core/SeekState.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ft
{
void AIFormationMoving::Describe(TypeBuilder<AIFormationMoving>& type)
{
    type.Field("formationType", &AIFormationMoving::formationType)
        .Field("count", &AIFormationMoving::count)
        .Field("unitSpacing", &AIFormationMoving::unitSpacing);
}

void AIFormationMoving::SetAIs(std::span<Novras* const> selectedAIs)
{
    ais.clear();
    for (Novras* agent : selectedAIs)
        ais.emplace_back(agent);
}

std::vector<Vec3> AIFormationMoving::GridPoints(const Vec3& targetPoint, int agentCount) const
{
    std::vector<Vec3> points;
    if (agentCount <= 0)
        return points;
    points.reserve(static_cast<size_t>(agentCount));
    // Without a line length there is no grid to lay out: everyone goes to the point itself.
    if (count <= 0)
    {
        points.assign(static_cast<size_t>(agentCount), targetPoint);
        return points;
    }
    // Width counts points along x and depth along z. Six agents in Rows with count 3 give across
    // 2, width 2 and depth 3; at spacing 2 the corner is then 1 below the target in x and 2 above
    // it in z, which centres the grid on the target.
    const bool rows = formationType == FormationType::Rows;
    const int across = agentCount / count;
    const int width = rows ? across : count;
    const int depth = rows ? count : across;
    const Vec3 corner(targetPoint.x - unitSpacing * static_cast<float>(width - 1) * 0.5f, targetPoint.y,
                      targetPoint.z + unitSpacing * static_cast<float>(depth - 1) * 0.5f);
    int cx = 1;
    int cz = 1;
    for (int i = 0; i < agentCount; ++i)
    {
        points.emplace_back(corner.x + unitSpacing * static_cast<float>(cx - 1), corner.y,
                            corner.z - unitSpacing * static_cast<float>(cz - 1));
        // Rows fill a column front to back before starting the next; Columns fill a row left to right.
        int& inLine = rows ? cz : cx;
        int& lineIndex = rows ? cx : cz;
        // The references let one step serve both layouts. With count 3 in Rows, cz runs 1, 2, 3
        // and then returns to 1 while cx goes up by one.
        if (inLine >= count)
        {
            inLine = 1;
            ++lineIndex;
        }
        else
            ++inLine;
    }
    return points;
}

void AIFormationMoving::SendAIsTo(const Vec3& targetPoint, std::string_view seekStateName)
{
    if (count <= 0 && !ais.empty())
        Log::Warning("AIFormationMoving on '" + gameObject().Path() + "': count is " + std::to_string(count) +
                     ", so there is no grid; every agent is sent to the target point itself");
    // Sized by the whole list, including agents that are gone, so points[i] is valid for each
    // index i below.
    const std::vector<Vec3> points = GridPoints(targetPoint, static_cast<int>(ais.size()));
    const std::string caller = "AIFormationMoving on '" + gameObject().Path() + "'";
    for (size_t i = 0; i < ais.size(); ++i)
    {
        Novras* agent = ais[i].get();
        if (!agent)
            continue;
        SeekState* seek = formation::FindSeekState(*agent, seekStateName, caller);
        if (!seek)
            continue;
        // Created only after both checks, so an agent that cannot be sent leaves no marker in the
        // scene.
        GameObject& marker = scene().CreateObject("FormationTarget");
        marker.transform().SetPosition(points[i]);
        formation::SendTo(*agent, *seek, marker.transform());
    }
}
} // namespace ft
