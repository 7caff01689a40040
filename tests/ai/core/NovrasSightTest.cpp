// Closest-player and sight queries (without colliders in the way; blocking lines are in NovrasLineTest).
#include "AiTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ft::aitest
{
namespace
{
// Asks the controller which listed player is closest and which one it can see, with no colliders
// involved. Tests finish the agent and step a frame first, because distances are taken from a
// position cached at the start of the frame, while player positions are read live. Players are
// therefore added or moved between queries without another step. Passing no override means looking
// through the agent's own eye.
struct QueryTest : ::testing::Test
{
    SceneHarness h;
    AgentBuilder agent{h};
    JournalState& idle = agent.State<JournalState>("Idle");
    std::vector<TransformRef> players;

    // Finish is left to the tests, since several set sight fields or move the agent before it is
    // created.
    void SetUp() override { agent.fsm.initialState = &idle; }
    Transform& AddPlayer(const Vec3& at)
    {
        // The number comes from the list size before insertion, giving Player0, Player1 and so on.
        GameObject& p = MakePlayer(h, at, "Player" + std::to_string(players.size()));
        players.emplace_back(&p.transform());
        return p.transform();
    }
    Transform* Seen() { return agent.fsm.GetClosestPlayerWithinSight(players); }
};

TEST_F(QueryTest, ClosestPlayerPrefersTheEarlierOnTiesAndSightTheLater)
{
    agent.Finish();
    h.StepFrames(1);
    // The first two are both 5 units away (9 + 16 = 25 squared) and the third is at 81, so only
    // the tie between the first two decides.
    Transform& first = AddPlayer({3, 0, 4});
    Transform& second = AddPlayer({-3, 0, 4});
    AddPlayer({0, 0, 9});

    float sqr = 0.0f;
    EXPECT_EQ(agent.fsm.GetClosestPlayer(players, sqr), &first);
    EXPECT_FLOAT_EQ(sqr, 25.0f);
    EXPECT_EQ(agent.fsm.GetClosestPlayerWithinSight(players, sqr, false, nullptr), &second);
    EXPECT_FLOAT_EQ(sqr, 25.0f);

    std::vector<TransformRef> none;
    // sqr still holds 25 from above, so the infinity below shows that an empty list overwrites the
    // output instead of leaving it.
    EXPECT_EQ(agent.fsm.GetClosestPlayer(none, sqr), nullptr);
    EXPECT_EQ(sqr, std::numeric_limits<float>::infinity());
    EXPECT_EQ(agent.fsm.GetClosestPlayerWithinSight(none, sqr, true, nullptr), nullptr);
    EXPECT_EQ(sqr, std::numeric_limits<float>::infinity());
}

TEST_F(QueryTest, DistancesAreMeasuredFromThePositionCachedAtTheStartOfTheFrame)
{
    agent.agentObject.transform().SetPosition({100, 0, 0});
    Transform& nearOrigin = AddPlayer({1, 0, 0});
    Transform& nearAgent = AddPlayer({99, 0, 0});
    Transform* fromEntry = nullptr;
    // This runs while the state is entered, before the first update has cached the position, so
    // the distances are 1 and 99 from the origin although the agent stands at x = 100.
    idle.onInit = [&](Novras& fsm) { fromEntry = fsm.GetClosestPlayer(players); };
    agent.Finish();
    h.StepFrames(1);
    EXPECT_EQ(fromEntry, &nearOrigin) << "before the first update the cached position is the origin";
    EXPECT_EQ(agent.fsm.GetClosestPlayer(players), &nearAgent);

    // No frame passes after the move, so the query still measures from x = 100, where nearAgent is
    // 1 unit away and nearOrigin 99.
    agent.agentObject.transform().SetPosition({0, 0, 0});
    EXPECT_EQ(agent.fsm.GetClosestPlayer(players), &nearAgent) << "until the next frame reads it again";
    h.StepFrames(1);
    EXPECT_EQ(agent.fsm.GetClosestPlayer(players), &nearOrigin);
}

TEST_F(QueryTest, SightRangeAndFieldOfViewBoundariesAreExclusive)
{
    agent.fsm.sightDistance = 20.0f;
    agent.Finish();
    h.StepFrames(1);
    Transform& player = AddPlayer({0, 0, 0});

    struct Case
    {
        const char* name;
        float fov;
        Vec3 at;
        // Half the field is the limit on either side. At 90 degrees, (5, 0, 5) lies exactly on 45
        // and fails, while (4.99, 0, 5) lies at about 44.94 and passes. At 270 the limit is 135:
        // (5, 0, -4) is about 128.7 degrees off and is seen, (1, 0, -5) about 168.7 and is not.
        bool seen;
    } const cases[] = {
        {"ahead, in range", 90, {0, 0, 8}, true},
        {"exactly at sightDistance", 90, {0, 0, 20}, false},
        {"just inside sightDistance", 90, {0, 0, 19.99f}, true},
        {"exactly half the field of view", 90, {5, 0, 5}, false},
        {"exactly half the field of view, other side", 90, {-5, 0, 5}, false},
        {"just inside half the field of view", 90, {4.99f, 0, 5}, true},
        {"180 degrees: the whole front half-space", 180, {10, 0, 0.01f}, true},
        {"180 degrees: exactly sideways", 180, {10, 0, 0}, false},
        {"behind", 180, {0, 0, -5}, false},
        {"a zero field of view sees nothing", 0, {0, 0, 5}, false},
        {"on top of the agent", 90, {0, 0, 0}, true},
        {"on top of the agent, 180 degrees", 180, {0, 0, 0}, true},
        {"270 degrees: behind, inside the wide view", 270, {5, 0, -4}, true},
        {"270 degrees: right behind", 270, {1, 0, -5}, false},
        {"60 degrees: behind", 60, {-1, 0, -5}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        agent.fsm.sightFOV = c.fov;
        player.SetPosition(c.at);
        EXPECT_EQ(Seen() == &player, c.seen);
    }
}

TEST_F(QueryTest, TheLookDirectionIsTheEyesAndAnOverrideReplacesIt)
{
    agent.fsm.sightFOV = 90.0f;
    agent.Finish();
    h.StepFrames(1);
    Transform& player = AddPlayer({10, 0, 0});
    EXPECT_EQ(Seen(), nullptr);

    // Only the eye turns, so a query that used the body's forward direction would still miss the
    // player at +x.
    agent.fsm.sightTransform->SetLocalEulerAngles({0, 90, 0}); // the eye looks right, the body ahead
    EXPECT_EQ(Seen(), &player);

    GameObject& other = h.Create("OtherEye");
    other.transform().SetEulerAngles({0, 180, 0});
    // The override looks along -z, which puts the player at +x 90 degrees off, outside the 45
    // allowed on each side.
    EXPECT_EQ(agent.fsm.GetClosestPlayerWithinSight(players, false, &other.transform()), nullptr);
    player.SetPosition({0, 0, -10});
    EXPECT_EQ(agent.fsm.GetClosestPlayerWithinSight(players, false, &other.transform()), &player);
    EXPECT_EQ(agent.fsm.GetSightPosition(&other.transform()), Vec3(0.0f));
    EXPECT_EQ(agent.fsm.GetSightPosition(nullptr), Vec3(0, 1.5f, 0));
}

TEST_F(QueryTest, FalloffRejectsNearTheEdgeOnlyWhenAskedForAndEnabled)
{
    agent.Finish();
    h.StepFrames(1);
    // 80 degrees off the look direction of the default 180 degree field: fall-off 80/90.
    const float rad = 80.0f * math::deg2Rad;
    Transform& edge = AddPlayer({10.0f * std::sin(rad), 0, 10.0f * std::cos(rad)});
    // The pass rate is 1 - 80/90 = 1/9, so about 44 of 400 trials should succeed. The bounds of
    // more than 0 and less than 100 are wide enough that chance alone practically cannot break
    // them.
    const int trials = 400;
    auto countSeen = [&](bool includeFalloff) {
        int seen = 0;
        for (int i = 0; i < trials; ++i)
            seen += agent.fsm.GetClosestPlayerWithinSight(players, includeFalloff, nullptr) == &edge ? 1 : 0;
        return seen;
    };

    int oneArgument = 0;
    for (int i = 0; i < trials; ++i)
        oneArgument += Seen() == &edge ? 1 : 0;
    EXPECT_EQ(oneArgument, trials) << "the one-argument form never applies the fall-off";
    EXPECT_EQ(countSeen(false), trials);

    const int withFalloff = countSeen(true);
    EXPECT_GT(withFalloff, 0);
    EXPECT_LT(withFalloff, trials / 4) << "about one in nine passes";

    agent.fsm.useSightFalloff = false;
    EXPECT_EQ(countSeen(true), trials);

    agent.fsm.useSightFalloff = true;
    // Straight ahead the angle is zero and so is the fall-off, which leaves nothing to reject even
    // with the random test enabled.
    edge.SetPosition({0, 0, 10});
    EXPECT_EQ(countSeen(true), trials) << "straight ahead always passes";
}

TEST_F(QueryTest, DestroyedPlayersInAListAreSkipped)
{
    agent.Finish();
    h.StepFrames(1);
    Transform& gone = AddPlayer({0, 0, 2});
    Transform& stays = AddPlayer({0, 0, 5});
    // The destroyed player was the nearer one and its entry stays in the list, so both queries
    // must pass over a dead reference to reach the other.
    h.scene().DestroyImmediate(&gone.gameObject());
    EXPECT_EQ(agent.fsm.GetClosestPlayer(players), &stays);
    EXPECT_EQ(Seen(), &stays);
}
} // namespace
} // namespace ft::aitest
