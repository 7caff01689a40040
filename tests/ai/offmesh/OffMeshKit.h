#pragma once
// Scenes for off-mesh-link traversal: two floors with a gap (or a ledge) between them joined by a
// NavLink, an agent whose navigation agent waits at links, and a recorder of the agent's path
// through the air.
#include "../core/AiTestKit.h"

#include "ai/behaviours/IsOnOffMeshLinkTrigger.h"
#include "ai/behaviours/OffMeshLinkState.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavLink.h"
#include "engine/nav/NavMeshSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace ft::aitest
{
struct Sample
{
    double time;
    Vec3 position;
    BaseState* state;
};

struct OffMeshFixture : ::testing::Test
{
    SceneHarness h;
    AgentBuilder agent{h, Vec3(-6, 0, 0)};
    JournalState& walk = agent.State<JournalState>("Walk");
    OffMeshLinkState& jump = agent.State<OffMeshLinkState>("Jump");
    JournalState& after = agent.State<JournalState>("After");
    IsOnOffMeshLinkTrigger& onLink = agent.statesObject.AddComponent<IsOnOffMeshLinkTrigger>();
    NavAgent& nav = agent.agentObject.AddComponent<NavAgent>();
    GameObject& linkObject = h.Create("Link");
    NavLink& link = linkObject.AddComponent<NavLink>();

    OffMeshFixture()
    {
        agent.fsm.initialState = &walk;
        onLink.transitionState = &jump;
        agent.fsm.triggers.emplace_back(&onLink);
        jump.transitionState = &after;
        nav.autoTraverseOffMeshLink = false; // the state takes it across
        nav.avoidance = false;
    }

    /// Floor A ends at x = 0.5 (walkable to x = 0), floor B starts at x = 3.5 (walkable from 4),
    /// its top `farHeight` up; the link joins (0, 0, 0) and (4, farHeight, 0).
    void Build(float farHeight = 0.0f)
    {
        link.start = {0, 0, 0};
        link.end = {4, farHeight, 0};
        const float depth = farHeight + 1.0f;
        ASSERT_TRUE(NavMeshSystem::Get(h.scene()).Bake(
            NavBuildSettings{}, {NavSourceMesh::Box({-5.25f, -0.5f, 0}, {11.5f, 1, 10}),
                                 NavSourceMesh::Box({8.75f, farHeight - depth * 0.5f, 0}, {10.5f, depth, 10})}));
        agent.Finish();
        h.StepFrames(1);
    }
    /// Walks to the far floor until the navigation agent waits at the link (the trigger disabled
    /// meanwhile, so that the test can place the agent first).
    void WalkToLink(const Vec3& goal = {8, 0, 0})
    {
        onLink.SetEnabled(false);
        ASSERT_TRUE(nav.SetDestination(goal));
        for (int i = 0; i < 64 * 10 && !nav.isOnOffMeshLink(); ++i)
            h.StepFrames(1);
        ASSERT_TRUE(nav.isOnOffMeshLink());
    }
    /// Frames until the agent is in `until` (or `maxSeconds` pass), one sample per frame, the first
    /// before any step.
    std::vector<Sample> Record(BaseState* until, double maxSeconds = 5.0)
    {
        std::vector<Sample> out;
        const double end = h.engine.time.time + maxSeconds;
        out.push_back({h.engine.time.time, agent.agentObject.transform().position(), agent.fsm.currentState()});
        while (h.engine.time.time < end && agent.fsm.currentState() != until)
        {
            h.StepFrames(1);
            out.push_back({h.engine.time.time, agent.agentObject.transform().position(), agent.fsm.currentState()});
        }
        return out;
    }
};

/// The highest sample.
inline const Sample& Peak(const std::vector<Sample>& samples)
{
    const Sample* best = &samples.front();
    for (const Sample& s : samples)
        if (s.position.y > best->position.y)
            best = &s;
    return *best;
}
/// The first sample whose height differs from the first one's: the jump's first frame.
inline const Sample& Lift(const std::vector<Sample>& samples)
{
    for (const Sample& s : samples)
        if (std::fabs(s.position.y - samples.front().position.y) > 1e-4f)
            return s;
    return samples.back();
}
} // namespace ft::aitest
