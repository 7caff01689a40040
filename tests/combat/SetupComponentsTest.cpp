// The level set-up components: the one-time refresh of every agent's target list, and handing an
// agent's patrol state its points.
#include "CombatKit.h"

#include "ai/core/PatrolState.h"
#include "game/combat/CachePlayerTagsOnAwake.h"
#include "game/combat/SetPatrolPoints.h"

#include <gtest/gtest.h>

#include <memory>

namespace ft::combattest
{
namespace
{
/// Counts the rebuilds of its cache.
class CountingFinder : public TaggedObjectFinder
{
public:
    int rebuilds = 0;
    // Counts only the calls that name the finder's own cache point: a StateChanged call on a
    // finder set to Awake adds 0. Every call is still passed on, so the finder keeps its normal
    // behaviour.
    void CacheTransforms(CachePoint potentialCachePoint) override
    {
        rebuilds += potentialCachePoint == cachePoint ? 1 : 0;
        TaggedObjectFinder::CacheTransforms(potentialCachePoint);
    }
};

// Goes through three cache points, with a new scene for each. The agent is finished while no
// player exists, so its list starts out empty and can only be filled by a later rebuild.
TEST(CachePlayerTagsOnAwake, AgentsCreatedBeforeThePlayerFindItWithOneRebuildEach)
{
    for (CachePoint point : {CachePoint::Awake, CachePoint::StateChanged, CachePoint::EveryFrame})
    {
        SCOPED_TRACE(static_cast<int>(point));
        SceneHarness h;
        AgentBuilder agent(h);
        JournalState& idle = agent.State<JournalState>("Idle");
        agent.fsm.initialState = &idle;
        auto finder = std::make_shared<CountingFinder>();
        finder->cachePoint = point;
        agent.fsm.objectFinder = finder;
        agent.Finish();
        ASSERT_TRUE(agent.fsm.objectFinder->GetTransforms().empty());

        GameObject& player = aitest::MakePlayer(h, {0, 0, 4});
        // Finishing the agent may already have caused rebuilds, so the check uses the difference
        // and not the total.
        const int before = finder->rebuilds;
        // No frame is stepped before the checks, so the rebuild must happen while the component is
        // being added. A refresh put off to the next frame would fail here.
        h.Create("Setup").AddComponent<CachePlayerTagsOnAwake>();
        EXPECT_EQ(finder->rebuilds, before + 1);
        ASSERT_EQ(finder->GetTransforms().size(), 1u);
        EXPECT_EQ(finder->GetTransforms()[0].get(), &player.transform());
    }
}

TEST(CachePlayerTagsOnAwake, ALevelWithoutAgentsIsLeftAlone)
{
    SceneHarness h;
    aitest::MakePlayer(h, {0, 0, 4});
    h.Create("Setup").AddComponent<CachePlayerTagsOnAwake>();
    h.StepFrames(2);
    EXPECT_TRUE(h.UnexpectedErrors().empty());
}

// The set-up component is created before both the agent and the player, with the batch holding
// back the creation steps. Its refresh must therefore find objects that come after it in the
// scene.
TEST(CachePlayerTagsOnAwake, AnAgentLaterInTheLevelIsRefreshedToo)
{
    // During a level load every object exists before any creation step; this one comes first.
    SceneHarness h;
    h.scene().BeginBatch();
    h.Create("Setup").AddComponent<CachePlayerTagsOnAwake>();
    AgentBuilder agent(h);
    auto finder = std::make_shared<CountingFinder>();
    finder->cachePoint = CachePoint::StateChanged;
    agent.fsm.objectFinder = finder;
    GameObject& player = aitest::MakePlayer(h, {0, 0, 4});
    agent.Finish();
    h.scene().EndBatch();
    // The finder starts at 0, so this is the total for the whole load and not a difference as in
    // the first test.
    EXPECT_EQ(finder->rebuilds, 1);
    ASSERT_EQ(finder->GetTransforms().size(), 1u);
    EXPECT_EQ(finder->GetTransforms()[0].get(), &player.transform());
}

TEST(SetPatrolPoints, HandsTheGroupToTheAgentsPatrolState)
{
    SceneHarness h;
    GameObject& route = h.Create("Route");
    // B is created before A on purpose: taking the points in creation order would make B the first
    // target and fail the check below.
    GameObject& b = h.Create("B", &route.transform());
    GameObject& a = h.Create("A", &route.transform());
    b.transform().SetPosition({5, 0, 0});
    a.transform().SetPosition({0, 0, 5});
    AgentBuilder agent(h);
    auto& setter = agent.agentObject.AddComponent<SetPatrolPoints>();
    setter.patrolPoints = &route.transform();
    PatrolState& patrol = agent.State<PatrolState>("Patrol");
    patrol.continuePatrolMode = PatrolState::ContinuePatrolMode::Reset;
    agent.fsm.initialState = &patrol;
    agent.Finish();
    // Checked before any frame runs, so the group must have been handed over by the end of
    // Finish().
    EXPECT_EQ(patrol.patrolPointsGroup.get(), &route.transform());
    EXPECT_EQ(patrol.GetCurrentPatrolTarget(), &a.transform()) << "the route starts at its first point by name";
    h.StepFrames(2);
    EXPECT_EQ(agent.fsm.currentDestination(), Vec3(0, 0, 5));
}

TEST(SetPatrolPoints, AnAgentWithoutAPatrolStateIsReported)
{
    SceneHarness h;
    GameObject& route = h.Create("Route");
    AgentBuilder agent(h);
    JournalState& idle = agent.State<JournalState>("Idle");
    agent.fsm.initialState = &idle;
    agent.agentObject.AddComponent<SetPatrolPoints>().patrolPoints = &route.transform();
    // Has to come before Finish(), during which the component looks for the patrol state and
    // reports that there is none.
    h.ExpectError("the agent has no PatrolState");
    agent.Finish();
    EXPECT_EQ(h.log.Count(LogLevel::Error, "SetPatrolPoints on 'Agent': the agent has no PatrolState"), 1);
}
} // namespace
} // namespace ft::combattest
