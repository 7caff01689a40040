// Health of the player and of buildings, and hit zones that pass scaled damage up to their owner.
#include "game/mission/ExamplePlayerBodyTarget.h"
#include "game/mission/PlayerBuildingStats.h"
#include "game/mission/PlayerStats.h"

#include "engine/reflect/Messages.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ft
{
namespace
{
// Joins level and text into one string per captured line, for example "warning: You're Dead!", so
// that a single vector comparison checks severity, wording, order and the absence of extra lines.
std::vector<std::string> Lines(const LogCapture& log)
{
    std::vector<std::string> out;
    for (const LogLine& l : log.Lines())
        out.push_back(std::string(Log::LevelName(l.level)) + ": " + l.text);
    return out;
}

TEST(PlayerStats, LogsEveryHitAndDiesAtZeroOrBelow)
{
    // Hits are sent in order to a player starting with `start` health. Each hit logs two lines:
    // the amount, then either the new health or, at zero or below, the death warning in its place.
    // In the first case 100 - 4 x 30 would be -20, but the expected end is 0, so health is clamped
    // there.
    struct Case
    {
        const char* name;
        float start;
        std::vector<float> hits;
        float end;
        std::vector<std::string> lines;
    } const cases[] = {
        {"three hits, then the fatal one",
         100,
         {30, 30, 30, 30},
         0,
         {"info: Got hit with 30 damage points", "info: Health is now: 70", "info: Got hit with 30 damage points",
          "info: Health is now: 40", "info: Got hit with 30 damage points", "info: Health is now: 10",
          "info: Got hit with 30 damage points", "warning: You're Dead!"}},
        {"exactly the remaining health is death", 10, {10}, 0, {"info: Got hit with 10 damage points", "warning: You're Dead!"}},
        {"fractions are written shortest", 100, {12.5f, 7.25f}, 80.25f,
         {"info: Got hit with 12.5 damage points", "info: Health is now: 87.5", "info: Got hit with 7.25 damage points",
          "info: Health is now: 80.25"}},
        {"a negative hit heals, even the dead, above the start", 0, {-120, 30},
         90, {"info: Got hit with -120 damage points", "info: Health is now: 120", "info: Got hit with 30 damage points",
              "info: Health is now: 90"}},
        {"dead stays dead and says so again", 0, {5}, 0, {"info: Got hit with 5 damage points", "warning: You're Dead!"}},
        {"large amounts are plain decimals", 1000000, {200000}, 800000,
         {"info: Got hit with 200000 damage points", "info: Health is now: 800000"}},
        {"tiny amounts are plain decimals", 1, {0.0001f}, 1 - 0.0001f,
         {"info: Got hit with 0.0001 damage points", "info: Health is now: 0.9999"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh harness for each case starts with an empty log, so the exact comparison below
        // sees only this case's lines.
        SceneHarness harness;
        GameObject& player = harness.Create("Player");
        auto& stats = player.AddComponent<PlayerStats>();
        stats.health = c.start;
        // The send has to report success for each hit, including those that reach a player already
        // at zero health.
        for (float hit : c.hits)
            EXPECT_TRUE(Messages::Send(player, "Damage", hit));
        // Exact float equality works because the expected values come from the same arithmetic:
        // 100 - 12.5 - 7.25 has no rounding in binary, and the tiny case repeats the subtraction 1
        // - 0.0001f itself.
        EXPECT_EQ(stats.health, c.end);
        EXPECT_EQ(Lines(harness.log), c.lines);
    }
}

// Members initialise in declaration order, so the harness has to stay first: the building is
// created through it, and the stats are added to the building. Both are references to objects the
// scene can remove, so a test that lets a collapse finish must not use them afterwards.
struct BuildingTest : ::testing::Test
{
    SceneHarness harness;
    GameObject& building = harness.Create("Building");
    PlayerBuildingStats& stats = building.AddComponent<PlayerBuildingStats>();
    BuildingTest()
    {
        // The tag is set so that losing it on collapse can be seen. The collapse test repeats this
        // start position as its `start`, so the two must be changed together.
        building.tag = "Player";
        building.transform().SetPosition({5, 2, 1});
    }
};

TEST_F(BuildingTest, HitsAboveZeroOnlyLog)
{
    Messages::Send(building, "Damage", 40.0f);
    Messages::Send(building, "Damage", 2.5f);
    EXPECT_EQ(stats.health, 57.5f);
    EXPECT_EQ(Lines(harness.log),
              (std::vector<std::string>{"info: Building hit with 40 damage points", "info: Building health is now: 60",
                                        "info: Building hit with 2.5 damage points",
                                        "info: Building health is now: 57.5"}));
    // 400 frames outlast the 300 a collapse takes, so a collapse started by mistake would have
    // removed the building before the checks below.
    harness.StepFrames(400);
    EXPECT_EQ(building.tag, "Player");
    EXPECT_FALSE(building.IsDestroyed());
}

TEST_F(BuildingTest, CollapseShedsTagShakesSinksForThreeHundredFramesThenRemovesIt)
{
    // The reference reads as false once the building is gone, which the fixture's plain reference
    // cannot tell.
    ObjectRef ref(&building);
    Messages::Send(building, "Damage", 150.0f);
    // 100 - 150 is -50, which is clamped to 0.
    EXPECT_EQ(stats.health, 0.0f);
    EXPECT_EQ(harness.log.Count(LogLevel::Warning, "Building destroyed!"), 1);
    EXPECT_EQ(building.tag, "Untagged") << "enemies stop targeting it at once";

    // Right, back, down: one move per frame.
    const Vec3 start{5, 2, 1};
    // Offsets from the start position, one per frame. The first is checked before any frame has
    // run, so the first move to the right happens while the hit itself is being handled. Three
    // moves make a cycle, and each cycle ends 0.03 lower.
    struct Pose
    {
        float dx, dy;
    } const firstPoses[] = {{0.2f, 0}, {0, 0}, {0, -0.03f}, {0.2f, -0.03f}, {0, -0.03f}, {0, -0.06f}};
    for (size_t i = 0; i < std::size(firstPoses); ++i)
    {
        SCOPED_TRACE(i);
        Vec3 p = building.transform().position();
        EXPECT_NEAR(p.x, start.x + firstPoses[i].dx, 1e-5f);
        EXPECT_NEAR(p.y, start.y + firstPoses[i].dy, 1e-5f);
        EXPECT_NEAR(p.z, start.z, 1e-6f);
        harness.StepFrames(1);
    }
    // The loop has already stepped six frames, so 293 more make 299, the last frame on which the
    // building still stands.
    harness.StepFrames(299 - static_cast<int>(std::size(firstPoses)));
    ASSERT_TRUE(ref) << "still standing before the 300th frame";
    EXPECT_NEAR(ref->transform().position().x, start.x, 1e-4f);
    // The 300 moves hold 100 cycles of three, and 100 x 0.03 gives 3 units. The last drop has been
    // made by frame 299. The tolerance is wider than in the loop because a hundred float additions
    // build up rounding.
    EXPECT_NEAR(ref->transform().position().y, start.y - 3.0f, 1e-3f) << "sunk 3 units in all";
    harness.StepFrames(1);
    EXPECT_FALSE(ref) << "removed after 300 frames";
}

TEST_F(BuildingTest, HitWhileCollapsingStartsAnotherCollapseButTheFirstEndsIt)
{
    ObjectRef ref(&building);
    Messages::Send(building, "Damage", 100.0f);
    harness.StepFrames(100);
    Messages::Send(building, "Damage", 10.0f); // still receives hits while sinking
    EXPECT_EQ(stats.health, 0.0f);
    EXPECT_EQ(harness.log.Count(LogLevel::Warning, "Building destroyed!"), 2);
    // 100 + 199 is 299 frames after the first collapse began but only 199 after the second. If the
    // later hit restarted the count, the building would stand until frame 400 and the last check
    // would fail.
    harness.StepFrames(199);
    ASSERT_TRUE(ref);
    harness.StepFrames(1);
    EXPECT_FALSE(ref) << "the first collapse decides when the building goes";
}

// The player carries the stats but no zone. Tests hang zones beneath it, and their damage has to
// climb the parent chain to change `stats`.
struct BodyTargetTest : ::testing::Test
{
    SceneHarness harness;
    GameObject& player = harness.Create("Player");
    PlayerStats& stats = player.AddComponent<PlayerStats>();
};

TEST_F(BodyTargetTest, ScaledDamageTravelsUpToTheOwner)
{
    GameObject& head = harness.Create("Head", &player.transform());
    head.AddComponent<ExamplePlayerBodyTarget>().multiplier = 2.0f;
    // The zone scales 10 by 2 and passes on 20, so the player drops from 100 to 80. The zone logs
    // "damage" and the player logs "damage points", which is how the expected lines tell the two
    // apart.
    Messages::Send(head, "Damage", 10.0f);
    EXPECT_EQ(stats.health, 80.0f);
    EXPECT_EQ(Lines(harness.log), (std::vector<std::string>{"info: Got hit with 20 damage",
                                                            "info: Got hit with 20 damage points",
                                                            "info: Health is now: 80"}));
}

TEST_F(BodyTargetTest, NestedZonesMultiplyOnTheWayUpPastPlainObjects)
{
    // Player <- Torso (x2) <- Neck (no receiver) <- Head (x1.5)
    GameObject& torso = harness.Create("Torso", &player.transform());
    torso.AddComponent<ExamplePlayerBodyTarget>().multiplier = 2.0f;
    GameObject& neck = harness.Create("Neck", &torso.transform());
    GameObject& head = harness.Create("Head", &neck.transform());
    head.AddComponent<ExamplePlayerBodyTarget>().multiplier = 1.5f;
    Messages::Send(head, "Damage", 10.0f);
    // Head sends 15 up: Torso takes it (x2 = 30 on to the player); the player also gets the 15 itself,
    // since an upward message reaches every ancestor.
    EXPECT_EQ(harness.log.Texts(LogLevel::Info),
              (std::vector<std::string>{"Got hit with 15 damage", "Got hit with 30 damage", "Got hit with 30 damage points",
                                        "Health is now: 70", "Got hit with 15 damage points", "Health is now: 55"}));
    // 100 - 30 - 15 is 55. The log order above shows that the torso's forwarded 30 is fully
    // handled before the head's own 15 reaches the player.
    EXPECT_EQ(stats.health, 55.0f);
}

TEST_F(BodyTargetTest, ZoneWithoutParentOnlyLogs)
{
    GameObject& loose = harness.Create("Loose");
    loose.AddComponent<ExamplePlayerBodyTarget>().multiplier = 3.0f;
    Messages::Send(loose, "Damage", 4.0f);
    // 4 x 3 is logged as 12. With no parent there is nowhere to send it, and the exact comparison
    // also proves that no missing-receiver error is logged.
    EXPECT_EQ(Lines(harness.log), (std::vector<std::string>{"info: Got hit with 12 damage"}));
    EXPECT_EQ(stats.health, 100.0f);
}

TEST_F(BodyTargetTest, ZoneUnderObjectsWithoutReceiverReportsIt)
{
    // The error names 'Prop', the parent, because a zone sends its damage starting from its parent
    // and not from itself. Unlike a zone with no parent, one whose ancestors all lack a receiver
    // is reported.
    harness.ExpectError("\"Damage\" sent to 'Prop' has no receiver");
    GameObject& prop = harness.Create("Prop");
    GameObject& zone = harness.Create("Zone", &prop.transform());
    zone.AddComponent<ExamplePlayerBodyTarget>();
    Messages::Send(zone, "Damage", 4.0f);
    EXPECT_EQ(harness.log.Count(LogLevel::Error, "has no receiver"), 1);
}
} // namespace
} // namespace ft
