// The player's thrower: one projectile from in front of the main camera per press of the primary
// button, removed by its ProjectileCollider in the frame after it hits something.
#include "CombatKit.h"

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/ProjectileCollider.h"
#include "game/combat/Shooter.h"

#include <gtest/gtest.h>

#include <memory>

namespace ft::combattest
{
namespace
{
// A camera, an inactive ball as the template and a shooter, driven by scripted mouse input. Tests
// queue their button events on script and then step frames.
struct ShooterTest : ::testing::Test
{
    SceneHarness h;
    ScriptedInput* script = nullptr;
    GameObject& camera = h.Create("Camera");
    GameObject& ball = h.Create("Ball");
    Shooter& shooter = h.Create("Shooter").AddComponent<Shooter>();

    ShooterTest()
    {
        auto s = std::make_unique<ScriptedInput>();
        // Input takes ownership of the source below. The raw pointer is kept so tests can still
        // add events, and is valid as long as Input holds that source.
        script = s.get();
        Input::Get(h.engine).SetSource(std::move(s));
        camera.tag = "MainCamera";
        camera.AddComponent<Camera>();
        camera.transform().SetPosition({0, 2, 0});
        ball.AddComponent<SphereCollider>().radius = 0.1f;
        // Without gravity a thrown ball keeps the camera's height, which the y check of the first
        // test relies on.
        ball.AddComponent<RigidBody>().useGravity = false;
        ball.AddComponent<MeshRenderer>();
        // The template is named Ball as well. Being inactive keeps it out of what Thrown()
        // returns.
        ball.SetActive(false);
        shooter.projectile = &ball;
    }
    // Collects the live, active balls. The pointers are not owning, so call it again after
    // stepping frames, when a ball may have been removed.
    std::vector<GameObject*> Thrown()
    {
        std::vector<GameObject*> out;
        for (auto& o : h.scene().objects())
            if (!o->IsDestroyed() && o->activeInHierarchy() && o->name == "Ball")
                out.push_back(o.get());
        return out;
    }
};

TEST_F(ShooterTest, OneThrowPerPressFromInFrontOfTheCamera)
{
    // The button is held from frame 2 to 12 and pressed again at 20. The first 11 frames end
    // inside the hold, and the next 12 reach frame 23, past the second press.
    script->MouseButton(2, 0, true).MouseButton(12, 0, false).MouseButton(20, 0, true).MouseButton(21, 0, false);
    h.StepFrames(11);
    std::vector<GameObject*> thrown = Thrown();
    ASSERT_EQ(thrown.size(), 1u) << "holding the button throws no more";
    EXPECT_NE(thrown[0]->GetComponent<ProjectileCollider>(), nullptr);
    const Vec3 p = thrown[0]->transform().position();
    EXPECT_GT(p.z, 1.0f) << "thrown along the camera's forward from one unit in front of it";
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 2.0f, 1e-3f);
    h.StepFrames(12);
    EXPECT_EQ(Thrown().size(), 2u);
}

TEST_F(ShooterTest, AThrownObjectGoesTheFrameAfterAnImpactButFliesThroughThePlayersTrigger)
{
    Player player = MakePlayer(h, {0, 1, 4}, 1.0f); // a hit zone around y = 2 on the way
    MakeWall(h, {0, 2, 12}, {4, 4, 0.5f});
    script->MouseButton(1, 0, true).MouseButton(2, 0, false);
    h.StepSeconds(0.25); // 30 m/s: past the player, short of the wall
    // A ball starting at z = 1 covers at most 30 * 0.25 = 7.5, which puts it near 8.5 at the
    // furthest: beyond the player at 4 and before the wall at 12.
    ASSERT_EQ(Thrown().size(), 1u) << "still flying past the player's trigger";
    EXPECT_GT(Thrown()[0]->transform().position().z, 5.0f);
    h.StepSeconds(1.0);
    EXPECT_TRUE(Thrown().empty()) << "gone after hitting the wall";
    EXPECT_TRUE(player.hits.amounts.empty());
}

TEST_F(ShooterTest, WithoutAMainCameraItReports)
{
    // The camera object still exists, but without its tag it no longer counts as the main camera.
    camera.tag = "Untagged";
    h.ExpectError("no main camera");
    script->MouseButton(1, 0, true);
    h.StepFrames(3);
    // The button stays down for the remaining frames, yet the report comes once, because it is the
    // press that triggers a throw.
    EXPECT_EQ(h.log.Count(LogLevel::Error, "no main camera to throw from"), 1);
}
} // namespace
} // namespace ft::combattest
