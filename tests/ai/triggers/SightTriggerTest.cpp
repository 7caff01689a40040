// The agent's own sight: line of sight (range, field of view, fall-off, walls, another eye), no
// player in sight for a while, being in cover from every target, and sharing the agent's layer.
#include "TriggerTestKit.h"

#include "ai/behaviours/InSameLayerTrigger.h"
#include "ai/behaviours/IsObstructedFromPlayers.h"
#include "ai/behaviours/LineOfSightTrigger.h"
#include "ai/behaviours/NoPlayerInSightTrigger.h"
#include "engine/physics/CapsuleCollider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ft::aitest
{
namespace
{
// Places targets around an agent at the origin and evaluates the sight triggers, mostly directly
// and once through the running state machine to time a switch. SetUp gives the agent a range of 20
// and a 90 degree field of view, so a target may stand up to 45 degrees off the forward axis.
// Walls, layers and the agent's ray mask then decide whether the line to the target is clear.
struct SightTriggerTest : TriggerFixture
{
    void SetUp() override
    {
        agent.fsm.sightDistance = 20.0f;
        agent.fsm.sightFOV = 90.0f;
    }
};

TEST_F(SightTriggerTest, LineOfSightNeedsRangeFieldOfViewAndAClearLine)
{
    // The fall-off rejects at random towards the edge of the view; without it each case has one
    // fixed answer.
    agent.fsm.useSightFalloff = false;
    LineOfSightTrigger& sight = Probe<LineOfSightTrigger>();
    Transform& player = AddPlayer({0, 0, 8});
    Start();
    struct Case
    {
        const char* name;
        Vec3 at;
        bool seen;
    } const cases[] = {
        {"ahead, in range", {0, 0, 8}, true},
        {"just inside sightDistance", {0, 0, 19.9f}, true},
        {"exactly at sightDistance", {0, 0, 20}, false},
        {"beyond sightDistance", {0, 0, 30}, false},
        {"inside half the field of view (40 deg)", {6.71f, 0, 8}, true},
        {"outside half the field of view (51 deg)", {10, 0, 8}, false},
        {"behind", {0, 0, -8}, false},
    };
    // The two angle cases stand about 10.4 and 12.8 units away, well within range, so the angle
    // alone separates them: atan(6.71 / 8) is 40 degrees, atan(10 / 8) is 51.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        player.SetPosition(c.at);
        EXPECT_EQ(Fires(sight), c.seen);
    }

    player.SetPosition({0, 0, 10});
    GameObject& wall = Wall({0, 1, 5});
    EXPECT_FALSE(Fires(sight)) << "a wall between eye and player";
    wall.SetLayer(8);
    // Clears bit 8 and leaves the other layers in the mask, so the ray passes the wall that was
    // just moved to layer 8.
    agent.fsm.raycastLayers = static_cast<int>(~(1u << 8));
    EXPECT_TRUE(Fires(sight)) << "a wall off the agent's ray layers hides nothing";
}

TEST_F(SightTriggerTest, LineOfSightUsesTheEdgeFallOffAndAnOverrideEye)
{
    LineOfSightTrigger& sight = Probe<LineOfSightTrigger>();
    Transform& player = AddPlayer({0, 0, 8});
    GameObject& rearEye = h.Create("RearEye", &agent.agentObject.transform());
    rearEye.transform().SetLocalPosition({0, 1.5f, 0});
    rearEye.transform().SetLocalEulerAngles({0, 180, 0});
    Start();

    // Both positions are 8 units away, so range plays no part and a difference between the counts
    // comes from the angle.
    int ahead = 0, nearEdge = 0;
    constexpr int draws = 400;
    for (int i = 0; i < draws; ++i)
    {
        player.SetPosition({0, 0, 8});
        ahead += Fires(sight) ? 1 : 0;
        // 40 of the 45 degrees of half the field of view: rejected about 89% of the time.
        player.SetPosition({8 * std::sin(glm::radians(40.0f)), 0, 8 * std::cos(glm::radians(40.0f))});
        nearEdge += Fires(sight) ? 1 : 0;
    }
    EXPECT_EQ(ahead, draws) << "straight ahead always passes the fall-off";
    // About 11% of 400 draws, some 44, should pass near the edge. The limits of 8 and 100 leave
    // wide room for chance while still ruling out both no fall-off and total rejection.
    EXPECT_GT(nearEdge, draws * 2 / 100);
    EXPECT_LT(nearEdge, draws * 25 / 100);

    sight.sightTransformOverride = &rearEye.transform();
    // Straight ahead of the turned eye, where the fall-off does not reject, so one evaluation is
    // enough although the fall-off is still on.
    player.SetPosition({0, 0, -8});
    EXPECT_TRUE(Fires(sight)) << "the override eye looks backwards";
    player.SetPosition({0, 0, 8});
    EXPECT_FALSE(Fires(sight));
}

TEST_F(SightTriggerTest, NoPlayerInSightFiresOnlyAfterItsTimeWithoutASighting)
{
    JournalState& lost = agent.State<JournalState>("Lost");
    NoPlayerInSightTrigger& trigger = AddTrigger<NoPlayerInSightTrigger>(&lost);
    trigger.triggerAfterTime = 2.0f;
    Transform& player = AddPlayer({0, 0, 8});
    double switchedAt = -1.0;
    // Records the time of the switch itself, since StepSeconds returns only after further frames
    // have run.
    agent.fsm.onStateChanged.Add([&](BaseState* now, BaseState*) {
        if (now == &lost)
            switchedAt = h.engine.time.time;
    });
    Start();
    h.StepSeconds(1.0);
    EXPECT_EQ(agent.fsm.currentState(), &idle) << "seen all along";

    // At 100 units the player is far beyond the sight distance of 20, which counts as out of sight
    // without a wall.
    player.SetPosition({0, 0, 100});
    h.StepFrames(1);
    const double firstUnseen = h.engine.time.time;
    h.StepSeconds(1.0);
    player.SetPosition({0, 0, 8}); // seen again: the wait starts over from the next loss
    h.StepFrames(1);
    player.SetPosition({0, 0, 100});
    h.StepFrames(1);
    const double secondLoss = h.engine.time.time;
    h.StepSeconds(1.9);
    EXPECT_EQ(agent.fsm.currentState(), &idle) << "two seconds from the first loss, but not from the second";
    // Guards the check above: more than two seconds really have passed since the first loss, so a
    // wait that had not started over would have ended by now.
    EXPECT_LT(firstUnseen + 2.0, h.engine.time.time);

    h.StepSeconds(0.5);
    EXPECT_EQ(agent.fsm.currentState(), &lost);
    // The evaluation at exactly two seconds must not fire, so the switch comes one frame later.
    // The 1.9 + 0.5 seconds stepped since the loss reach past that point.
    EXPECT_DOUBLE_EQ(switchedAt, secondLoss + 2.0 + h.frameDt) << "the first evaluation strictly after the wait";
}

TEST_F(SightTriggerTest, NoPlayerInSightNeverFiresInTheFirstFrameWithoutATarget)
{
    NoPlayerInSightTrigger& trigger = Probe<NoPlayerInSightTrigger>();
    Start();
    EXPECT_FALSE(Fires(trigger)) << "the first unseen evaluation only starts the wait, even with no wait";
    h.StepFrames(1);
    // One frame later the time is strictly past the start of the wait, which is enough for a wait
    // of zero.
    EXPECT_TRUE(Fires(trigger));
}

TEST_F(SightTriggerTest, ObstructedWhenNoTargetInRangeHasAClearLine)
{
    IsObstructedFromPlayers& cover = Probe<IsObstructedFromPlayers>();
    cover.maximumCheckDistance = 30.0f;
    Start();
    EXPECT_TRUE(Fires(cover)) << "no targets at all";

    Transform& first = AddPlayer({0, 0, 10}, "First");
    EXPECT_FALSE(Fires(cover)) << "in clear view (field of view plays no part)";
    first.SetPosition({0, 0, -10});
    EXPECT_FALSE(Fires(cover)) << "behind the agent, still in clear view";

    Wall({0, 1, 15}, 4.0f, "Backdrop");
    first.SetPosition({0, 0, 10});
    EXPECT_FALSE(Fires(cover)) << "a wall beyond the target is no cover: the line ends at the target";
    Wall({0, 1, 5});
    EXPECT_TRUE(Fires(cover)) << "behind a wall";

    // Stands to the side, away from both walls, while the first target stays covered. One clear
    // line is enough to end the cover.
    Transform& second = AddPlayer({10, 0, 0}, "Second");
    EXPECT_FALSE(Fires(cover)) << "one of two targets in clear view";
    second.SetPosition({40, 0, 0});
    EXPECT_TRUE(Fires(cover)) << "the clear one is beyond maximumCheckDistance";

    // The line ends at the target's origin: its own collider on the ray layers is in the way.
    second.SetPosition({10, 0, 0});
    second.gameObject().AddComponent<CapsuleCollider>().center = {0, 1, 0};
    // Brings the new collider and the moved target into the physics world before the next ray is
    // cast.
    Physics::World(h.scene()).SyncTransforms();
    EXPECT_TRUE(Fires(cover));
    second.gameObject().SetLayer(9);
    // Takes only layer 9 out of the mask. The wall still covers the first target, so the result
    // turns on the second one's line, now clear again.
    agent.fsm.raycastLayers = static_cast<int>(~(1u << 9));
    EXPECT_FALSE(Fires(cover));
}

TEST_F(SightTriggerTest, InSameLayerComparesTheTargetsWithTheControllersObject)
{
    InSameLayerTrigger& layer = Probe<InSameLayerTrigger>();
    Start();
    EXPECT_FALSE(Fires(layer)) << "no targets";
    Transform& first = AddPlayer({0, 0, 5}, "First");
    Transform& second = AddPlayer({0, 0, 6}, "Second");
    first.gameObject().SetLayer(3);
    second.gameObject().SetLayer(4);
    EXPECT_FALSE(Fires(layer));
    agent.agentObject.SetLayer(5);
    // Gives the trigger's object the first target's layer, so a comparison with the wrong object
    // would fire here.
    agent.statesObject.SetLayer(3);
    EXPECT_FALSE(Fires(layer)) << "the trigger's own object does not count";
    agent.agentObject.SetLayer(4);
    EXPECT_TRUE(Fires(layer)) << "the second target shares the agent's layer";
}
} // namespace
} // namespace ft::aitest
