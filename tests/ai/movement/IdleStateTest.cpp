// The idle state: standing, its facing object, and turning to the closest player.
#include "MovementTestKit.h"

#include "ai/core/IdleState.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
// These tests switch an agent from a walking state to idle and check what it does with its
// position and facing. SetUp makes Walking the initial state, bakes the floor and adds the
// navigation agent, but leaves agent.Finish() to the test, so fields can still be set before it.
// The first test follows the rotation target's life from entry to exit. The table test starts a
// walk, enters idle in the middle of it, then measures braking, standstill and facing.
struct IdleTest : MovementTest
{
    JournalState& walking = agent.State<JournalState>("Walking");
    IdleState& idle = agent.State<IdleState>("Idle");

    void SetUp() override
    {
        agent.fsm.initialState = &walking;
        BakeFloor();
        AddNavAgent();
    }
    /// Starts walking towards -x, then goes idle half a second later.
    void IdleWhileWalking()
    {
        agent.Finish();
        h.StepFrames(1);
        agent.fsm.MoveAgent(Vec3(-15, 0, 0), 4.0f, 0.0f, nullptr);
        h.StepSeconds(0.5);
        agent.fsm.ChangeActiveState(&idle);
    }
};

TEST_F(IdleTest, EntryPutsARotationTargetAheadOfTheAgentAndExitRemovesIt)
{
    agent.agentObject.transform().SetPosition({2, 0, 3});
    agent.Finish();
    h.StepFrames(1);
    agent.fsm.ChangeActiveState(&idle);
    GameObject& target = h.Find("Agent/RotationTarget");
    EXPECT_EQ(target.transform().parent(), &agent.agentObject.transform());
    EXPECT_LT(math::Distance(target.transform().position(), {2, 0, 4}), 1e-4f) << "one unit ahead";
    agent.agentObject.transform().SetEulerAngles({0, 90, 0});
    // A yaw of 90 degrees turns ahead from +z to +x, so the point moves from (2,0,4) to (3,0,3).
    EXPECT_LT(math::Distance(target.transform().position(), {3, 0, 3}), 1e-4f) << "and it stays ahead as it turns";

    agent.fsm.ChangeActiveState(&walking);
    h.StepFrames(1);
    EXPECT_EQ(agent.agentObject.transform().Find("RotationTarget"), nullptr);
}

TEST_F(IdleTest, ItStopsAndTurnsToTheClosestPlayerOnlyWhenAsked)
{
    struct Case
    {
        const char* name;
        bool rotates;
        bool withPlayer;
        bool turns;
    } const cases[] = {
        {"rotating, player", true, true, true},
        {"rotating, no player", true, false, false},
        {"not rotating, player", false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A local fixture gives each row its own scene. GoogleTest runs SetUp only for the
        // registered test, so it is called by hand, and the pure virtual TestBody needs a body.
        struct IdleScene : IdleTest
        {
            void TestBody() override {}
        } t;
        t.SetUp();
        t.idle.rotatesTowardTarget = c.rotates;
        // The player is far behind the agent, so even 3 units of sideways drift over 30 keep
        // forward.z near -0.995, inside the tolerance below.
        if (c.withPlayer)
            MakePlayer(t.h, {0, 0, -30});
        t.IdleWhileWalking();
        const Vec3 from = t.AgentPos();
        t.h.StepSeconds(2.0);
        EXPECT_LT(math::Distance(t.AgentPos(), from), 1.2f) << "it brakes instead of walking on";
        const Vec3 still = t.AgentPos();
        t.h.StepSeconds(1.0);
        EXPECT_LT(math::Distance(t.AgentPos(), still), 0.01f);
        const Vec3 forward = t.agent.agentObject.transform().forward();
        if (c.turns)
            EXPECT_NEAR(forward.z, -1.0f, 0.02f) << "it faces the player";
        else
            EXPECT_NEAR(forward.z, 1.0f, 0.02f) << "it keeps its facing";
        EXPECT_EQ(t.agent.fsm.currentState(), &t.idle);
    }
}
} // namespace
} // namespace ft::aitest
