// The flee state in each of its modes, and with nobody to flee from.
#include "MovementTestKit.h"

#include "ai/core/FleeState.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
// Each test sets the players, the mode and the mode's own settings, then calls Finish and steps
// until the agent reaches the safe state or the time runs out. SetUp leaves Finish to the tests so
// that all of this is in place before the state machine starts.
struct FleeTest : MovementTest
{
    // A reference to a state made by the base fixture's agent, which is constructed before this
    // member.
    FleeState& flee = agent.State<FleeState>("Flee");
    GateState& safe = agent.State<GateState>("Safe");

    void SetUp() override
    {
        flee.flightEndedState = &safe;
        flee.movementSpeed = 4.0f;
        agent.fsm.initialState = &flee;
        BakeFloor(60.0f);
        AddNavAgent();
    }
};

// The agent starts at the origin, 2 from the near player, and flees along -z. A distance of 5 from
// z 2 is reached at z -3, hence the bound of -2.9. The distant player, some 28 units off, must not
// bend the path.
TEST_F(FleeTest, AwayFromTheClosestPlayerUntilFartherThanTheStopDistance)
{
    GameObject& player = MakePlayer(h, {0, 0, 2});
    MakePlayer(h, {20, 0, 20}, "Distant");
    agent.Finish();
    h.StepFrames(2);
    const Vec3 goal = agent.fsm.currentDestination();
    EXPECT_NEAR(goal.z, -5.0f, 0.2f) << "a step of stopFleeDistance straight away from the closest player";
    EXPECT_NEAR(goal.x, 0.0f, 0.2f);

    ASSERT_TRUE(StepUntil(10.0, [&] { return agent.fsm.currentState() != &flee; }));
    EXPECT_EQ(agent.fsm.currentState(), &safe);
    const float d = math::Distance(AgentPos(), player.transform().position());
    EXPECT_GT(d, 5.0f);
    EXPECT_LT(d, 5.5f) << "it stops as soon as it is far enough";
    EXPECT_LT(AgentPos().z, -2.9f);
}

TEST_F(FleeTest, InAFixedDirectionUntilFarEnoughFromThePlayer)
{
    MakePlayer(h, {0, 0, 0});
    // Straight away from the player would be +z, so running along +x tells the two modes apart.
    // From z 1 the distance passes 5 at x = sqrt(24), about 4.9.
    agent.agentObject.transform().SetPosition({0, 0, 1});
    flee.fleeMode = FleeState::FleeMode::Direction;
    flee.fleeDirection = {1, 0, 0};
    agent.Finish();
    ASSERT_TRUE(StepUntil(10.0, [&] { return agent.fsm.currentState() == &safe; }));
    EXPECT_GT(AgentPos().x, 4.5f);
    EXPECT_NEAR(AgentPos().z, 1.0f, 0.3f) << "along the direction, not away from the player";
}

TEST_F(FleeTest, ToTheNearestRefugeUntilWithinTheArrivalDistance)
{
    MakePlayer(h, {0, 0, -2});
    // The far refuge is made first, so picking the first tagged object instead of the nearest
    // would fail. They lie 15 and about 8.5 units away.
    for (auto [name, at] : {std::pair{"RefugeFar", Vec3(-15, 0, 0)}, {"RefugeNear", Vec3(8, 0, 3)}})
        Point(name, at).tag = "Refuge";
    flee.fleeMode = FleeState::FleeMode::NearestTaggedObject;
    flee.fleeTargetTag = "Refuge";
    agent.Finish();
    ASSERT_TRUE(StepUntil(10.0, [&] { return agent.fsm.currentState() == &safe; }));
    // The refuge is about 9.4 from the player, so a flight that ended at a distance of 5 would
    // stop short of it.
    EXPECT_LT(math::Distance(AgentPos(), {8, 0, 3}), 1.0f);
}

TEST_F(FleeTest, AFixedRefugeIsRunToAndAMissingOneWarnsAndStays)
{
    GameObject& refuge = Point("Refuge", {-6, 0, 6});
    flee.fleeMode = FleeState::FleeMode::FixedTarget;
    agent.Finish();
    h.StepSeconds(1.0);
    EXPECT_GE(h.log.Count(LogLevel::Warning, "Flee To Target isn't set for FleeState"), 60) << "every frame";
    EXPECT_LT(math::Magnitude(AgentPos()), 0.05f);

    // Set while the state is already running: the agent must pick it up without entering the state
    // again.
    flee.fleeToTarget = &refuge.transform();
    ASSERT_TRUE(StepUntil(10.0, [&] { return agent.fsm.currentState() == &safe; }));
    EXPECT_LT(math::Distance(AgentPos(), {-6, 0, 6}), 1.0f);
}

TEST_F(FleeTest, WithNobodyToFleeFromItStandsAndDoesNotEnd)
{
    JournalState& walking = agent.State<JournalState>("Walking");
    agent.fsm.initialState = &walking;
    agent.Finish();
    h.StepFrames(1);
    for (FleeState::FleeMode mode : {FleeState::FleeMode::AwayFromNearestTaggedObject, FleeState::FleeMode::Direction})
    {
        SCOPED_TRACE(static_cast<int>(mode));
        // It was on its way somewhere: the flight must stop it rather than let it walk on.
        agent.fsm.ChangeActiveState(&walking);
        // At speed 4, half a second covers at most 2 of the 10 units. The remaining 8 would fit
        // into the next 3 seconds, so an agent that was not stopped would clearly fail the check.
        agent.fsm.MoveAgent(AgentPos() + Vec3(-10, 0, 0), 4.0f, 0.0f, nullptr);
        h.StepSeconds(0.5);
        flee.fleeMode = mode;
        // Direction mode has a valid way to run here, yet with no player to measure from it must
        // still stand.
        flee.fleeDirection = {0, 0, 1};
        agent.fsm.ChangeActiveState(&flee);
        const Vec3 from = AgentPos();
        h.StepSeconds(3.0);
        EXPECT_EQ(agent.fsm.currentState(), &flee);
        // Leaves room for braking; the second, much tighter check then shows that no slow drift
        // remains.
        EXPECT_LT(math::Distance(AgentPos(), from), 1.0f);
        const Vec3 still = AgentPos();
        h.StepSeconds(1.0);
        EXPECT_LT(math::Distance(AgentPos(), still), 0.01f);
    }
}
} // namespace
} // namespace ft::aitest
