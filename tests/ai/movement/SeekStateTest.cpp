// The seek state: finding the closest player, arriving, encircling, getting as close as possible
// and the stuck check.
#include "MovementTestKit.h"

#include "ai/core/SeekState.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
// These tests run a seek until it leaves through one of its exits and check which one it took.
// Arrival, no movement and no target each lead to a separate gate state, so the agent's current
// state names the outcome. SetUp only wires the states together; each test chooses the ground, the
// target and the flags, then calls agent.Finish() and steps frames. The last test builds its own
// scenes, because it runs the same chase once per repath interval.
struct SeekTest : MovementTest
{
    SeekState& seek = agent.State<SeekState>("Seek");
    GateState& reached = agent.State<GateState>("Reached");
    GateState& stuck = agent.State<GateState>("Stuck");
    GateState& noTarget = agent.State<GateState>("NoTarget");

    void SetUp() override
    {
        seek.seekTargetReachedState = &reached;
        seek.noMovementState = &stuck;
        seek.noSeekTargetFoundState = &noTarget;
        seek.movementSpeed = 4.0f;
        agent.fsm.initialState = &seek;
    }
};

TEST_F(SeekTest, ItWalksToTheClosestPlayerAndSwitchesOnArrival)
{
    BakeFloor();
    AddNavAgent();
    // From the origin Far is 12 units away and Near is 10, the length of (8,0,6).
    GameObject& far = MakePlayer(h, {-12, 0, 0}, "Far");
    GameObject& near = MakePlayer(h, {8, 0, 6}, "Near");
    agent.Finish();
    ASSERT_TRUE(StepUntil(10.0, [&] { return agent.fsm.currentState() != &seek; }));
    EXPECT_EQ(agent.fsm.currentState(), &reached);
    EXPECT_LT(math::Distance(AgentPos(), near.transform().position()), 0.25f + 0.02f);
    EXPECT_EQ(seek.seekTarget.get(), nullptr) << "a found target is forgotten on exit";

    // The next stay looks again: the closest player is now the other one.
    near.transform().SetPosition({30, 0, 30});
    (void)far;
    // The agent now stands near (8,0,6), about 33 units from the moved player and 21 from Far.
    agent.fsm.ChangeActiveState(&seek);
    h.StepFrames(2);
    EXPECT_EQ(seek.seekTarget.get(), &far.transform());
}

TEST_F(SeekTest, ADestroyedTargetIsReplacedByTheNextNearestPlayerOnTheNextEntry)
{
    BakeFloor();
    AddNavAgent();
    // Held as an ObjectRef, which tests false once the object is gone; a plain reference would
    // dangle after the destruction.
    const ObjectRef first = MakePlayer(h, {4, 0, 0}, "First").ref();
    GameObject& second = MakePlayer(h, {-10, 0, 0}, "Second");
    seek.destroyTargetWhenReached = true;
    agent.Finish();
    ASSERT_TRUE(StepUntil(10.0, [&] { return agent.fsm.currentState() == &reached; }));
    h.StepFrames(1);
    EXPECT_FALSE(first) << "the reached target is destroyed";
    agent.fsm.ChangeActiveState(&seek);
    h.StepFrames(2);
    EXPECT_EQ(seek.seekTarget.get(), &second.transform());
}

TEST_F(SeekTest, ASpecifiedTargetIsKeptAcrossStays)
{
    BakeFloor();
    AddNavAgent();
    // This player is closer than the flag, 5 units against 6, so reaching the flag shows that the
    // specified target wins over the search.
    MakePlayer(h, {-5, 0, 0});
    GameObject& flag = Point("Flag", {6, 0, 0});
    seek.specifySeekTarget = true;
    seek.seekTarget = &flag.transform();
    agent.Finish();
    ASSERT_TRUE(StepUntil(10.0, [&] { return agent.fsm.currentState() == &reached; }));
    EXPECT_LT(math::Distance(AgentPos(), {6, 0, 0}), 0.3f);
    // Unlike a target the state found itself, a specified one is still set after the exit.
    EXPECT_EQ(seek.seekTarget.get(), &flag.transform());
}

TEST_F(SeekTest, AnEncirclingSeekStandsOffAtTwiceTheArrivalDistance)
{
    BakeFloor();
    AddNavAgent();
    GameObject& target = Point("Target", {6, 0, 2});
    seek.specifySeekTarget = true;
    seek.seekTarget = &target.transform();
    seek.encircleTarget = true;
    seek.distanceToTargetThreshold = 0.25f;
    agent.Finish();
    h.StepFrames(2);
    const Vec3 goal = agent.fsm.currentDestination();
    // Twice the arrival distance of 0.25 gives the 0.5 expected here.
    EXPECT_NEAR(math::Distance(goal, target.transform().position()), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(goal.y, 0.0f) << "a horizontal offset";
    ASSERT_TRUE(StepUntil(10.0, [&] { return agent.fsm.currentState() == &reached; }));
    // Arrival is measured from the offset goal, not from the target itself.
    EXPECT_LT(math::Distance(AgentPos(), goal), 0.25f);
}

TEST_F(SeekTest, AnAgentThatCannotMoveSwitchesToNoMovementAtTheSecondCheck)
{
    // No navigation agent: the requests go nowhere and the agent stays put.
    MakePlayer(h, {10, 0, 0});
    agent.Finish();
    // The two steps bracket the second check: at 1.9 seconds it has not happened yet, at 2.2 it
    // has.
    h.StepSeconds(1.9);
    EXPECT_EQ(agent.fsm.currentState(), &seek) << "the first still sample is forgiven";
    h.StepSeconds(0.3);
    EXPECT_EQ(agent.fsm.currentState(), &stuck);
}

TEST_F(SeekTest, ABlockedSeekWalksAsFarAsItCanThenSwitchesToNoMovement)
{
    // Two floors with a 4 m gap: the target stands on the far one.
    BakeBoxes({{{0, -0.5f, 0}, {10, 1, 10}}, {{14, -0.5f, 0}, {10, 1, 10}}});
    AddNavAgent();
    MakePlayer(h, {14, 0, 0});
    agent.Finish();
    ASSERT_TRUE(StepUntil(15.0, [&] { return agent.fsm.currentState() != &seek; }));
    EXPECT_EQ(agent.fsm.currentState(), &stuck);
    // The near floor ends at x = 5. The limit of 3.5 leaves room for the agent stopping a little
    // short of the edge.
    EXPECT_GT(AgentPos().x, 3.5f) << "it got to the edge facing the target first";
}

TEST_F(SeekTest, GettingAsCloseAsPossibleHeadsForTheEndOfThePath)
{
    BakeBoxes({{{0, -0.5f, 0}, {10, 1, 10}}, {{14, -0.5f, 0}, {10, 1, 10}}});
    AddNavAgent();
    GameObject& player = MakePlayer(h, {14, 0, 0});
    // Same ground as in the test before, but this flag changes the outcome from no movement to
    // arrival.
    seek.getAsCloseAsPossible = true;
    agent.Finish();
    h.StepFrames(3);
    const Vec3 goal = agent.fsm.currentDestination();
    EXPECT_LT(goal.x, 5.0f) << "the reachable end of the path, not the target";
    // Together with the check above, this places the goal near the edge of the first floor, which
    // ends at x = 5.
    EXPECT_GT(goal.x, 3.5f);
    EXPECT_NE(goal, player.transform().position());
    // Getting there counts as arriving.
    ASSERT_TRUE(StepUntil(15.0, [&] { return agent.fsm.currentState() != &seek; }));
    EXPECT_EQ(agent.fsm.currentState(), &reached);
    EXPECT_LT(math::Distance(AgentPos(), goal), 0.25f);

    // Without a navigation agent the flag is dropped for good on entry.
    agent.agentObject.GetComponent<NavAgent>()->SetEnabled(false);
    h.scene().DestroyImmediate(agent.agentObject.GetComponent<NavAgent>());
    agent.fsm.ChangeActiveState(&seek);
    // No frame is stepped in between, so the flag has to be cleared during the entry itself.
    EXPECT_FALSE(seek.getAsCloseAsPossible);
}

TEST_F(SeekTest, WithNoPlayerItStandsStillUntilOneIsThere)
{
    BakeFloor();
    AddNavAgent();
    // The player is created long after the start, so the finder has to look again each frame to
    // notice it.
    agent.fsm.objectFinder->cachePoint = CachePoint::EveryFrame;
    JournalState& walking = agent.State<JournalState>("Walking");
    // Replaces the fixture's choice, so that the agent is already walking when the seek begins and
    // has something to stop.
    agent.fsm.initialState = &walking;
    agent.Finish();
    h.StepFrames(1);
    agent.fsm.MoveAgent(Vec3(-15, 0, 0), 4.0f, 0.0f, nullptr);
    h.StepSeconds(0.5);
    agent.fsm.ChangeActiveState(&seek);
    const Vec3 from = AgentPos();
    // Four seconds is well past the second movement check, which comes at about 2 seconds, so
    // standing still without a target must not count as being stuck.
    h.StepSeconds(4.0);
    EXPECT_EQ(agent.fsm.currentState(), &seek) << "no switch, neither to noSeekTargetFoundState nor for being still";
    EXPECT_EQ(seek.seekTarget.get(), nullptr);
    EXPECT_LT(math::Distance(AgentPos(), from), 1.0f) << "it stopped instead of walking on";

    MakePlayer(h, {5, 0, 5});
    ASSERT_TRUE(StepUntil(10.0, [&] { return agent.fsm.currentState() == &reached; }));
}
TEST_F(SeekTest, ARepathIntervalHoldsTheDestinationBetweenNewPaths)
{
    // The player walks away every frame; the agent's destination follows it every frame, or only
    // once per interval (to where the player was then).
    for (const float interval : {0.0f, 0.5f})
    {
        SCOPED_TRACE(interval);
        // A fresh scene for each interval, since the fixture holds only one and the first run
        // leaves its player and agent behind.
        SceneHarness scene;
        AgentBuilder built{scene};
        GateState& done = built.State<GateState>("Reached");
        SeekState& s = built.State<SeekState>("Seek");
        s.seekTargetReachedState = &done;
        s.movementSpeed = 2.0f;
        s.repathInterval = interval;
        built.fsm.initialState = &s;
        ASSERT_TRUE(NavMeshSystem::Get(scene.scene()).Bake(NavBuildSettings{},
                                                           {NavSourceMesh::Box({0, -0.5f, 0}, {60, 1, 60})}));
        NavAgent& nav = built.agentObject.AddComponent<NavAgent>();
        nav.avoidance = false;
        GameObject& player = MakePlayer(scene, {6, 0, 0});
        built.Finish();
        std::vector<Vec3> destinations;
        for (int f = 0; f < 128; ++f) // two seconds
        {
            // 0.05 per frame at 64 frames per second is 3.2 units per second, faster than the
            // agent's 2, so it cannot catch up and end the seek early.
            player.transform().SetPosition({6, 0, 0.05f * static_cast<float>(f + 1)});
            scene.StepFrames(1);
            // Only changes are recorded, so the size of the list is the number of different
            // destinations.
            if (destinations.empty() || destinations.back() != nav.destination())
                destinations.push_back(nav.destination());
        }
        // An arrival would end the updates and make the counts below meaningless.
        ASSERT_EQ(built.fsm.currentState(), &s);
        // Without an interval each of the 128 frames can bring a new destination; the limit of 127
        // allows for one frame without a change.
        if (interval == 0.0f)
            EXPECT_GE(destinations.size(), 127u);
        else
            EXPECT_EQ(destinations.size(), 4u) << "new paths at 0, 0.5, 1 and 1.5 s";
    }
}

} // namespace
} // namespace ft::aitest
