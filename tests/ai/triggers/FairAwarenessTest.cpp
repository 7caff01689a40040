// The fair-awareness options of the agent: awareness that builds over time (the same chances at any
// frame rate, where the per-frame fall-off roll is not), a wider radius for losing a seen target,
// and walking to where the target was last seen before giving up.
#include "TriggerTestKit.h"

#include "ai/behaviours/LineOfSightTrigger.h"
#include "ai/behaviours/NoPlayerInSightTrigger.h"
#include "ai/core/SeekState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace ft::aitest
{
namespace
{
// Seconds until an agent notices a player standing 42 of the 45 degrees off its look direction,
// at one frame rate; -1 when it does not within 20 s.
double TimeToNotice(unsigned long long seed, double frameDt, float awarenessRate)
{
    // The seed decides the random draws, so each run can be repeated, and a harness of its own
    // keeps one run from affecting the next.
    SceneHarness h(seed);
    h.frameDt = frameDt;
    AgentBuilder agent{h};
    JournalState& idle = agent.State<JournalState>("Idle");
    JournalState& alert = agent.State<JournalState>("Alert");
    agent.fsm.initialState = &idle;
    agent.fsm.sightDistance = 20.0f;
    agent.fsm.sightFOV = 90.0f;
    agent.fsm.awarenessRate = awarenessRate;
    LineOfSightTrigger& sight = agent.statesObject.AddComponent<LineOfSightTrigger>();
    sight.transitionState = &alert;
    idle.triggers.emplace_back(&sight);
    const float a = glm::radians(42.0f);
    // Half of the 90 degree view is 45, so 42 degrees is just inside. The player stands at about x
    // 5.35 and z 5.95, still 8 units away and well within the sight distance of 20.
    MakePlayer(h, {8 * std::sin(a), 0, 8 * std::cos(a)});
    agent.Finish();
    // The agent's first frame is left out of the measured time; if it notices the player in that
    // very frame, the loop returns 0 at once.
    h.StepFrames(1);
    const double start = h.engine.time.time;
    while (h.engine.time.time - start < 20.0)
    {
        if (agent.fsm.currentState() == &alert)
            return h.engine.time.time - start;
        h.StepFrames(1);
    }
    return -1.0;
}

// Takes a copy because it sorts. The list must not be empty: with 41 values the result is v[20],
// and an even count would average the middle two.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

std::vector<double> Times(double frameDt, float awarenessRate)
{
    std::vector<double> times;
    // The same 41 seeds serve every frame rate, so the medians differ by the rate and not by the
    // choice of seeds.
    for (unsigned long long seed = 1; seed <= 41; ++seed)
        times.push_back(TimeToNotice(seed, frameDt, awarenessRate));
    return times;
}

TEST(FairAwarenessTest, AwarenessTakesTheSameTimeAtAnyFrameRateWhereTheRollDoesNot)
{
    const double rates[] = {1.0 / 30.0, 1.0 / 60.0, 1.0 / 120.0};
    std::vector<double> building, rolling;
    for (const double dt : rates)
    {
        const std::vector<double> b = Times(dt, 8.0f);
        // Checked before the median is taken, because a -1 would sort to the front and pull the
        // median down.
        EXPECT_EQ(std::count(b.begin(), b.end(), -1.0), 0) << "every player is noticed at 1/" << 1.0 / dt << " s";
        building.push_back(Median(b));
        // A rate of 0 turns the build-up off, which leaves the fall-off roll to decide.
        rolling.push_back(Median(Times(dt, 0.0f)));
    }
    std::printf("time to notice, median of 41 seeds: awareness %.3f / %.3f / %.3f s, per-frame roll %.3f / %.3f / %.3f s "
                "(30 / 60 / 120 fps)\n",
                building[0], building[1], building[2], rolling[0], rolling[1], rolling[2]);
    for (size_t i = 1; i < building.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(building[i], building[0], 0.05 * building[0]) << "medians within 5 %";
    }
    EXPECT_GT(building[0], 0.3) << "it takes a while at the edge of the view";
    // The roll is made once a frame: more frames, sooner noticed.
    EXPECT_GT(rolling[0], 2.0 * rolling[2]) << rolling[0] << " s at 30 fps, " << rolling[2] << " s at 120 fps";
}

struct LoseSightTest : TriggerFixture
{
    void SetUp() override
    {
        agent.fsm.sightDistance = 20.0f;
        agent.fsm.sightFOV = 90.0f;
        // Without the fall-off no random draw is involved, so Sees depends only on where the
        // player is and whether it was seen just before.
        agent.fsm.useSightFalloff = false;
    }
    // Not a pure question: a successful look also counts as seeing the target, which is what lets
    // the next one use the wider radius. The order and timing of these calls are part of the
    // tests.
    bool Sees() { return agent.fsm.GetClosestPlayerWithinSight(agent.fsm.objectFinder->GetTransforms()) != nullptr; }
};

TEST_F(LoseSightTest, SeenTargetIsFollowedOutToTheWiderRadiusOnly)
{
    Transform& player = AddPlayer({0, 0, 8});
    Start();
    player.SetPosition({0, 0, 25});
    EXPECT_FALSE(Sees()) << "off by default: sightDistance holds";

    agent.fsm.loseSightDistance = 30.0f;
    // The player is at 25, inside the new radius of 30, but the looks made so far have all failed,
    // so sightDistance still decides.
    EXPECT_FALSE(Sees()) << "a target not seen just now is not seen past sightDistance";
    player.SetPosition({0, 0, 8});
    EXPECT_TRUE(Sees());
    // 15 is within the normal 20, while 22 and 28 are visible only through the wider radius. Each
    // successful look keeps the target followed for the next step.
    for (const float z : {15.0f, 22.0f, 28.0f})
    {
        player.SetPosition({0, 0, z});
        h.StepFrames(1);
        EXPECT_TRUE(Sees()) << "walking away to " << z;
    }
    player.SetPosition({0, 0, 31});
    h.StepFrames(1);
    EXPECT_FALSE(Sees()) << "past loseSightDistance";
    h.StepFrames(3);
    player.SetPosition({0, 0, 25});
    // At 25 again, where it was still followed on the way out; after the failed looks and the
    // frames in between, it has to come within 20 to be seen anew.
    EXPECT_FALSE(Sees()) << "lost: only sightDistance again";
}

TEST_F(LoseSightTest, SearchingAgentWalksToTheLastSightingBeforeGivingUp)
{
    for (const bool search : {false, true})
    {
        SCOPED_TRACE(search ? "searching" : "off");
        // A scene of its own for each pass, so the second one does not inherit the sighting or the
        // state of the first.
        SceneHarness s;
        AgentBuilder a{s};
        JournalState& patrol = a.State<JournalState>("Patrol");
        SeekState& seek = a.State<SeekState>("Seek");
        a.fsm.initialState = &seek;
        a.fsm.sightFOV = 90.0f;
        a.fsm.searchLastKnownPosition = search;
        NoPlayerInSightTrigger& lost = a.statesObject.AddComponent<NoPlayerInSightTrigger>();
        lost.triggerAfterTime = 0.2f;
        lost.transitionState = &patrol;
        seek.triggers.emplace_back(&lost);
        Transform& player = MakePlayer(s, {0, 0, 8}).transform();
        a.Finish();
        // The player has to be seen at z = 8 before it moves, or there would be no last sighting
        // to walk to.
        s.StepFrames(2);
        player.SetPosition({5, 0, -20}); // behind the agent: out of view
        // Five times the wait of 0.2 s, so without the search the agent must have given up by now,
        // and with it only the search can be holding it back.
        s.StepSeconds(1.0);
        if (!search)
        {
            EXPECT_EQ(a.fsm.currentState(), &patrol) << "gives up after the wait";
            continue;
        }
        EXPECT_EQ(a.fsm.currentState(), &seek) << "still on its way to the last sighting";
        EXPECT_NEAR(a.fsm.currentDestination().z, 8.0f, 1e-4f) << "heads for the last sighting, not the player";
        // Half a unit short of the sighting at z = 8, which already counts as having arrived.
        a.agentObject.transform().SetPosition({0, 0, 7.5f}); // arrives there
        s.StepFrames(2);
        EXPECT_EQ(a.fsm.currentState(), &patrol) << "nobody there: gives up";
    }
}
} // namespace
} // namespace ft::aitest
