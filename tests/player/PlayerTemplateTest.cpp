// The player template and the touch controls template as a level places them, and desktop play
// (--controls keyboard) taking the touch controls out of the loaded level.
#include "PlayerFixture.h"

#include "engine/core/Log.h"
#include "engine/level/LevelLoader.h"
#include "game/mission/PlayerStats.h"
#include "player/TouchControls.h"

namespace ft
{
namespace
{
constexpr const char* sandbox = "levels/test/player_sandbox.json";

// Loads the sandbox level from its file, so these tests see the player as the template builds it
// and not as the fixture's Player() does.
struct PlayerLevelTest : PlayerTest
{
    // Each load problem is recorded as a failure even when the level loads. Without a level or a
    // Velmor player it throws, because GoogleTest's fatal assertions cannot be used in a function
    // that returns a value.
    Velmor& Load()
    {
        std::vector<LoadProblem> problems;
        const bool loaded = LevelLoader::Load(h.engine, sandbox, problems);
        for (const LoadProblem& p : problems)
            ADD_FAILURE() << p.ToString();
        if (!loaded)
            throw std::runtime_error("level did not load");
        GameObject* player = scene().FindWithTag("Player");
        if (!player || !player->GetComponent<Velmor>())
            throw std::runtime_error("no player in the level");
        return *player->GetComponent<Velmor>();
    }
};
} // namespace

// The checks before the first step cover what the template places; those after it cover what the
// player sets up while running.
TEST_F(PlayerLevelTest, TheTemplateBuildsABodyWithHeadCameraSoundAndHealth)
{
    Velmor& v = Load();
    GameObject& player = v.gameObject();
    EXPECT_EQ(player.name, "Player");
    EXPECT_NE(player.GetComponent<CapsuleCollider>(), nullptr);
    EXPECT_NE(player.GetComponent<PlayerStats>(), nullptr);
    EXPECT_NE(player.GetComponent<AudioSource>(), nullptr);
    ASSERT_NE(player.GetComponent<RigidBody>(), nullptr);
    EXPECT_TRUE(player.GetComponent<RigidBody>()->HasConstraint(RigidBody::Constraints::FreezeRotation));
    ASSERT_TRUE(v.playerCamera);
    EXPECT_EQ(Camera::Main(scene()), v.playerCamera.get());
    ASSERT_TRUE(v.head);
    EXPECT_EQ(v.playerCamera->transform().parent(), v.head.get());
    EXPECT_EQ(v.footStepSounds.size(), 4u);
    EXPECT_TRUE(v.jumpSound);
    EXPECT_TRUE(v.landSound);

    // Gives the body time to settle on the ground before its height is read: the centre of a 2 m
    // capsule stands 1 m up.
    Steps(25);
    EXPECT_EQ(h.log.Count(LogLevel::Info, "no touch controls"), 0) << "the level's touch controls were found";
    EXPECT_TRUE(v.IsGrounded());
    EXPECT_NEAR(v.transform().position().y, 1.0f, 0.01f) << "standing on the ground";
    // Fatal on failure, since the material is dereferenced below.
    ASSERT_TRUE(v.advanced.zeroFrictionMaterial);
    EXPECT_EQ(v.advanced.zeroFrictionMaterial.path, "physics/Zero_Friction.json") << "the shipped asset";
    EXPECT_EQ(h.log.Count(LogLevel::Warning, "could not be loaded"), 0);
    EXPECT_EQ(v.advanced.zeroFrictionMaterial->name, "Zero_Friction");
    EXPECT_EQ(v.advanced.highFrictionMaterial->name, "Max_Friction");
    EXPECT_EQ(player.GetComponent<CapsuleCollider>()->sharedMaterial(), v.advanced.highFrictionMaterial.get())
        << "standing still grips";
}

TEST_F(PlayerLevelTest, KeyboardControlsTakeTheTouchControlsOutAndWalkWithTheAxes)
{
    // Must be added before Load(), or the handler would miss this level's own load event. It stays
    // registered, which is what the reload at the end relies on.
    h.engine.onSceneLoaded.Add([](Scene& s) { TouchControls::Remove(s); });
    Velmor& v = Load();
    // The search covers inactive objects too, so a null result means the controls are gone and not
    // merely switched off.
    EXPECT_EQ(scene().FindIncludingInactive("LeftJoystick"), nullptr);
    EXPECT_EQ(scene().FindIncludingInactive("TouchFieldPanel"), nullptr);
    Steps(5);
    // Exactly one line after five frames: the player reports the missing controls once, not every
    // frame.
    EXPECT_EQ(h.log.Count(LogLevel::Info, "Velmor: no touch controls"), 1);
    Axis("Vertical", 1.0f);
    // Lets the player get up to speed first, so that the start does not lower the average taken
    // over the next 25 frames.
    Steps(10);
    EXPECT_NEAR(PlanarSpeedOver(v.transform(), 25), 3.2f, 0.01f);
    EXPECT_EQ(v.GetComponent<CapsuleCollider>()->sharedMaterial(), v.advanced.zeroFrictionMaterial.get())
        << "moving slides";

    // The request is carried out during the next step. Nothing after it uses v, which belongs to
    // the scene loaded before.
    h.engine.RequestReload();
    Steps(1);
    EXPECT_EQ(scene().FindIncludingInactive("TouchFieldPanel"), nullptr) << "a reload loads without them too";
}
} // namespace ft
