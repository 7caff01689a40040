// The mission over the demo level itself: its player, its ship and towers, its message timing.
#include "ai/behaviours/AttackState.h"
#include "ai/core/Novras.h"
#include "engine/physics/RigidBody.h"
#include "game/combat/ExampleProjectile.h"
#include "game/mission/PlayerStats.h"
#include "engine/level/LevelLoader.h"
#include "engine/physics/Collider.h"
#include "game/mission/GameManager.h"
#include "game/mission/SpaceShipCheck.h"
#include "game/mission/TowerCheck.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ft
{
namespace
{
const char* const reminder = "You need to deactivate all towers before leaving!";

struct LabelChange
{
    // The engine's frame count when the label changed; differences between entries give the time
    // on screen in frames.
    long frame;
    std::string text;
};

struct DemoLevelMissionTest : ::testing::Test
{
    SceneHarness h;
    std::vector<LabelChange> changes;

    /// The demo at 60 frames a second, its guards switched off so that nothing ends the game.
    void LoadDemo()
    {
        // The frame counts in these tests rest on this rate: a 3 s message lasts 3 * 60 = 180
        // frames.
        h.frameDt = 1.0 / 60.0;
        std::vector<LoadProblem> problems;
        ASSERT_TRUE(LevelLoader::Load(h.engine, "levels/demo.json", problems));
        // The guards are switched off, not removed, so the projectile test can still find them by
        // asking for inactive objects too.
        for (Novras* agent : h.scene().FindObjectsOfType<Novras>())
            agent->gameObject().SetActive(false);
        GameManager* manager = h.scene().FindObjectOfType<GameManager>();
        ASSERT_NE(manager, nullptr);
        // The listener belongs to the manager of the loaded scene, so it can only be added once
        // the load is done. No frame has run yet, so the opening message is recorded as well.
        manager->onLabelChanged.Add(
            [this](const std::string& text) { changes.push_back({h.engine.time.frameCount, text}); });
    }
    GameObject& Player() { return *h.scene().FindWithTag("Player"); }
    // Puts the player inside the volume for 6 frames (0.1 s at 60 frames a second), then back
    // where it stood for another 6. The second wait matters: the player has to be seen outside
    // before a further visit can count as a new entry.
    void Visit(const GameObject& volume)
    {
        GameObject& player = Player();
        const Vec3 home = player.transform().position();
        player.transform().SetPosition(volume.transform().position());
        h.StepFrames(6);
        player.transform().SetPosition(home);
        h.StepFrames(6);
    }
    int Count(const std::string& text) const
    {
        int n = 0;
        for (const LabelChange& c : changes)
            n += c.text == text ? 1 : 0;
        return n;
    }
};
} // namespace

TEST_F(DemoLevelMissionTest, AtSixtyFramesASecondEachMessageShowsFor180FramesThenOneBlankFrame)
{
    LoadDemo();
    // The two messages and the blank between them take 180 + 1 + 180 = 361 frames; 6.5 s are 390,
    // which leaves room for the frames before the first message.
    h.StepSeconds(6.5);
    ASSERT_GE(changes.size(), 4u);
    EXPECT_EQ(changes[0].text, "Deactivate the 4 towers\nand then\nget to the space ship!");
    EXPECT_EQ(changes[1].text, "");
    EXPECT_EQ(changes[1].frame - changes[0].frame, 180) << "frames on screen";
    EXPECT_EQ(changes[2].text, "But, don't get caught!");
    EXPECT_EQ(changes[2].frame - changes[1].frame, 1) << "one blank frame";
    EXPECT_EQ(changes[3].text, "");
    EXPECT_EQ(changes[3].frame - changes[2].frame, 180);
}

TEST_F(DemoLevelMissionTest, ThePlayersHitZoneTouchesNeitherTheShipNorTheTowers)
{
    LoadDemo();
    // The demo's player carries a body and a hit zone for projectiles, both tagged "Player".
    int playerColliders = 0;
    // Two colliders carry the tag, so a check that went by the tag alone would react twice to each
    // visit. This count makes sure the level still sets up that situation.
    for (Collider* c : h.scene().FindObjectsOfType<Collider>())
        playerColliders += c->CompareTag("Player") ? 1 : 0;
    ASSERT_EQ(playerColliders, 2);
    h.StepSeconds(7.0); // past the opening messages
    // Only messages caused by the visits should be counted from here on.
    changes.clear();

    SpaceShipCheck* ship = h.scene().FindObjectOfType<SpaceShipCheck>();
    ASSERT_NE(ship, nullptr);
    Visit(ship->gameObject());
    Visit(ship->gameObject());
    std::vector<TowerCheck*> towers = h.scene().FindObjectsOfType<TowerCheck>();
    ASSERT_EQ(towers.size(), 4u);
    Visit(towers[0]->gameObject());
    // Messages queue up and show one at a time. Two reminders and one tower message need about 3 *
    // 3 s, so 15 s let all of them through. Had both colliders counted, there would be four
    // reminders.
    h.StepSeconds(15.0);
    EXPECT_EQ(Count(reminder), 2) << "one reminder per visit of the player";
    EXPECT_EQ(Count("3 Towers Left!"), 1);
    EXPECT_EQ(h.scene().FindObjectOfType<GameManager>()->towersDeactivated, 1);
}

TEST_F(DemoLevelMissionTest, TheGuardsProjectilesStillReachThePlayersHitZone)
{
    LoadDemo();
    h.StepFrames(2);
    GameObject& player = Player();
    PlayerStats* stats = player.GetComponent<PlayerStats>();
    ASSERT_NE(stats, nullptr);
    // The flag is needed because LoadDemo has switched the guards off, and a plain search would
    // pass over them.
    std::vector<AttackState*> attacks = h.scene().FindObjectsOfType<AttackState>(true);
    std::vector<Novras*> agents = h.scene().FindObjectsOfType<Novras>(true);
    GameObject* shotTemplate = h.scene().FindIncludingInactive("EnemyShot");
    ASSERT_FALSE(attacks.empty());
    ASSERT_FALSE(agents.empty());
    ASSERT_NE(shotTemplate, nullptr);

    // Thrown as a guard throws it, from a few metres in front of the player's chest.
    const Vec3 chest = player.transform().position() + Vec3(0, 0.3f, 0);
    GameObject* shot = h.scene().Instantiate(*shotTemplate, chest + Vec3(0, 0, 4), math::identity);
    ASSERT_NE(shot, nullptr);
    // The template may be inactive, as the lookup above allows, so the copy is switched on
    // explicitly.
    shot->SetActive(true);
    // The hit needs to know its attacker, attack and target, so this is filled in before any frame
    // moves the shot.
    shot->GetComponent<ExampleProjectile>()->attackData = AttackData(agents[0], attacks[0], &player.transform());
    RigidBody* body = shot->GetComponent<RigidBody>();
    // Without gravity the shot flies level: 4 units at 12 units a second take about a third of a
    // second, well within the one second stepped below.
    body->useGravity = false;
    body->SetVelocity({0, 0, -12});
    h.StepSeconds(1.0);
    EXPECT_EQ(h.log.Count(LogLevel::Info, "damage points"), 1) << "the hit zone passes one hit on to the player";
    EXPECT_LT(stats->health, 100.0f);
}
} // namespace ft
