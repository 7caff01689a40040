// The demo's guard drawn through the real GL ES path (offscreen) at 25 m, at a phone's 1280 x 720
// with the player's field of view: which way it faces shows. Facing the camera its visor band
// glows across its head, facing away nothing glows; seen from the side its glowing prow sticks
// out on the side it faces.
#include "game/mission/GameManager.h"

#include "engine/level/LevelLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace ft
{
namespace
{
constexpr int width = 1280;
constexpr int height = 720;
constexpr float range = 25.0f;

// The warm glow of the visor and the prow; the guard's red body, the ground and the sky are not.
bool Glows(const Color& c)
{
    return c.r > 0.75f && c.g > 0.45f && c.b < 0.55f && c.r - c.b > 0.35f;
}

struct Glow
{
    int pixels = 0;
    float meanX = 0.0f; ///< across the screen, relative to the guard's middle
};

class GuardFacingPicture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
        h.engine.headless = false;
        WindowSettings settings;
        settings.width = width;
        settings.height = height;
        std::string error;
        ASSERT_TRUE(window().Open(settings, error)) << error;
        std::vector<LoadProblem> problems;
        ASSERT_TRUE(LevelLoader::Load(h.engine, "levels/demo.json", problems));
        for (const LoadProblem& p : problems)
            ADD_FAILURE() << p.ToString();
        Scene& scene = h.scene();
        guard = scene.Find("Guard1");
        ASSERT_NE(guard, nullptr);
        // It stands still where it is put: its agent and its mover are switched off.
        for (const auto& c : guard->components())
            if (c->TypeName() == "Novras" || c->TypeName() == "NavAgent")
                c->SetEnabled(false);
        for (Camera* c : Camera::AllCameras(scene))
            c->SetEnabled(false);
        for (const char* overlay : {"TouchControls", "Launch", "HUD", "Hud", "AwarenessCue"})
            if (GameObject* o = scene.Find(overlay))
                scene.DestroyImmediate(o);
        // Nor the mission's messages over the middle of the view.
        if (GameObject* manager = scene.Find("GameManager"))
            manager->GetComponent<GameManager>()->SetEnabled(false);
        GameObject& viewer = h.Create("Viewer");
        camera = &viewer.AddComponent<Camera>();
        camera->fieldOfView = 65.0f; // the player's
        camera->farClipPlane = 220.0f;
    }
    void TearDown() override
    {
        window().Close();
        Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
    }
    Window& window() { return h.engine.Service<Window>(); }

    // The guard seen from `range` metres along `fromGuard` at eye height, turned to face `facing`;
    // the glowing pixels within its outline's box.
    Glow Look(const Vec3& fromGuard, const Vec3& facing, const char* keepAs)
    {
        const Vec3 g = guard->transform().position();
        guard->transform().SetForward(facing);
        camera->transform().SetPosition(g + fromGuard * range + Vec3(0, 1.7f, 0));
        camera->transform().SetForward(g + Vec3(0, 1.6f, 0) - camera->transform().position());
        Picture p;
        EXPECT_TRUE(window().RunFramesAndCapture(2, 1.0 / 60.0, p));
        if (const char* dir = std::getenv("GUARD_FACING_PICTURES"))
        {
            std::string error;
            p.WritePng(std::string(dir) + "/" + keepAs + ".png", error);
        }
        const Vec3 right = camera->transform().right();
        const Vec3 middle = camera->WorldToScreenPoint(g + Vec3(0, 1.2f, 0));
        const Vec3 left = camera->WorldToScreenPoint(g - right * 1.0f);
        const Vec3 rightEdge = camera->WorldToScreenPoint(g + right * 1.0f);
        const Vec3 top = camera->WorldToScreenPoint(g + Vec3(0, 2.5f, 0));
        Glow glow;
        float sumX = 0.0f;
        for (int y = static_cast<int>(left.y) - 1; y <= static_cast<int>(top.y) + 1; ++y)
            for (int x = static_cast<int>(left.x); x <= static_cast<int>(rightEdge.x); ++x)
                if (Glows(p.At(x, y)))
                {
                    ++glow.pixels;
                    sumX += static_cast<float>(x) - middle.x;
                }
        glow.meanX = glow.pixels ? sumX / static_cast<float>(glow.pixels) : 0.0f;
        return glow;
    }

    SceneHarness h;
    GameObject* guard = nullptr;
    Camera* camera = nullptr;
};

TEST_F(GuardFacingPicture, FacingTheViewerItsVisorGlowsFacingAwayNothingDoes)
{
    const Vec3 west(-1, 0, 0); // open ground between the guard and the viewer
    const Glow toward = Look(west, west, "toward");
    const Glow away = Look(west, -west, "away");
    // At 25 m the head is about 14 pixels across: the band is a good part of it.
    std::printf("glowing pixels at %.0f m: facing the viewer %d, facing away %d\n", range, toward.pixels, away.pixels);
    EXPECT_GE(toward.pixels, 30) << "the visor band and the prow face the viewer";
    EXPECT_LE(away.pixels, 3) << "from behind the head hides the band and the body the prow";
}

TEST_F(GuardFacingPicture, SeenFromTheSideItsProwPointsTheWayItFaces)
{
    const Vec3 west(-1, 0, 0); // open ground between the guard and the viewer
    Look(west, west, "placing");
    Vec3 right = camera->transform().right(); // the viewer's right
    right.y = 0.0f;
    const Glow facingRight = Look(west, right, "right");
    const Glow facingLeft = Look(west, -right, "left");
    std::printf("glow from the middle: facing right %+.1f px, facing left %+.1f px\n", facingRight.meanX, facingLeft.meanX);
    EXPECT_GE(facingRight.pixels, 8);
    EXPECT_GE(facingLeft.pixels, 8);
    EXPECT_GT(facingRight.meanX, 3.0f) << "the glow sits on the side it faces";
    EXPECT_LT(facingLeft.meanX, -3.0f);
}
} // namespace
} // namespace ft
