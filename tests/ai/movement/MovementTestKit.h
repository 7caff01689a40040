#pragma once
// Scenes for the movement states: one agent on a baked navigation mesh, players, and a way to
// watch where the agent goes.
#include "../core/AiTestKit.h"

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace ft::aitest
{
/// A state that refuses to be entered until the test lets it.
class GateState : public JournalState
{
public:
    bool accept = true;
    bool CanSwitchToState() override { return accept; }
};

struct MovementTest : ::testing::Test
{
    SceneHarness h;
    AgentBuilder agent{h};

    /// A flat walkable floor, `size` metres square, top at y = 0, centred on the origin.
    void BakeFloor(float size = 40.0f)
    {
        ASSERT_TRUE(NavMeshSystem::Get(h.scene()).Bake(NavBuildSettings{},
                                                       {NavSourceMesh::Box({0, -0.5f, 0}, {size, 1, size})}));
    }
    /// Walkable boxes (centre and full size each), baked together.
    void BakeBoxes(const std::vector<std::pair<Vec3, Vec3>>& boxes)
    {
        std::vector<NavSourceMesh> sources;
        for (const auto& [centre, size] : boxes)
            sources.push_back(NavSourceMesh::Box(centre, size));
        ASSERT_TRUE(NavMeshSystem::Get(h.scene()).Bake(NavBuildSettings{}, sources));
    }
    NavAgent& AddNavAgent()
    {
        NavAgent& nav = agent.agentObject.AddComponent<NavAgent>();
        nav.avoidance = false;
        return nav;
    }
    Vec3 AgentPos() const { return agent.agentObject.transform().position(); }
    GameObject& Point(const std::string& name, const Vec3& position, Transform* parent = nullptr)
    {
        GameObject& p = h.Create(name, parent);
        p.transform().SetPosition(position);
        return p;
    }
    /// Steps frames until `done` holds or `seconds` have passed; true when it held.
    template <typename F> bool StepUntil(double seconds, F done)
    {
        const int frames = static_cast<int>(seconds / h.frameDt) + 1;
        for (int i = 0; i < frames; ++i)
        {
            h.StepFrames(1);
            if (done())
                return true;
        }
        return false;
    }
};
} // namespace ft::aitest
