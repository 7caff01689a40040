// The demo level drawn through the real GL ES path (offscreen driver): a guard's body glows as the
// player comes near and its ground disc marks its sight range. Checked by pixels against the same
// view with the glow or the disc taken away.
#include "game/mission/EnemyRangeColorChange.h"
#include "game/mission/GameManager.h"

#include "engine/level/LevelLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace ft
{
namespace
{
constexpr int width = 640;
constexpr int height = 480;

float Redness(const Color& c)
{
    return c.r - 0.5f * (c.g + c.b);
}

TEST(SightRangePicture, TheGuardGlowsNearThePlayerAndItsDiscCoversItsSightDistance)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
    SceneHarness h;
    h.engine.headless = false;
    Window& window = h.engine.Service<Window>();
    WindowSettings settings;
    settings.width = width;
    settings.height = height;
    std::string error;
    ASSERT_TRUE(window.Open(settings, error)) << error;
    std::vector<LoadProblem> problems;
    ASSERT_TRUE(LevelLoader::Load(h.engine, "levels/demo.json", problems));
    for (const LoadProblem& p : problems)
        ADD_FAILURE() << p.ToString();

    Scene& scene = h.scene();
    GameObject* guard = scene.Find("Guard1");
    GameObject* player = scene.Find("Player");
    ASSERT_NE(guard, nullptr);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(guard->GetComponent<EnemyRangeColorChange>(), nullptr);
    Projector* disc = guard->transform().Find("SightDisc")->gameObject().GetComponent<Projector>();
    ASSERT_NE(disc, nullptr);
    EXPECT_FLOAT_EQ(disc->orthographicSize, 12.0f) << "the guard template's sight distance";
    const Material* body = guard->transform().Find("Body")->gameObject().GetComponent<MeshRenderer>()->sharedMaterial().get();

    // A camera high above the guard, looking straight down; the player's own view and the touch
    // controls drawn over it are put away.
    for (Camera* c : Camera::AllCameras(scene))
        c->SetEnabled(false);
    // So are the advert shown at the start, the crosshair, the awareness marks and the mission's messages.
    for (const char* overlay : {"TouchControls", "Launch", "HUD", "Hud", "AwarenessCue"})
        if (GameObject* o = scene.Find(overlay))
            scene.DestroyImmediate(o);
    // Seen from straight above, the head and its marks would hide the glowing body.
    for (const char* part : {"Head", "Eye", "AlertMark"})
        if (Transform* t = guard->transform().Find(part))
            scene.DestroyImmediate(&t->gameObject());
    if (GameObject* manager = scene.Find("GameManager"))
        manager->GetComponent<GameManager>()->SetEnabled(false);
    GameObject& overview = h.Create("Overview");
    Camera& camera = overview.AddComponent<Camera>();
    camera.farClipPlane = 200.0f;

    auto draw = [&](const Vec3& playerAt) {
        player->transform().SetPosition(playerAt);
        const Vec3 g = guard->transform().position();
        overview.transform().SetPosition(g + Vec3(0, 40, 0));
        overview.transform().SetEulerAngles({90, 0, 0});
        Picture p;
        EXPECT_TRUE(window.RunFramesAndCapture(2, 1.0 / 60.0, p));
        return p;
    };
    auto at = [&](const Picture& p, const Vec3& world) {
        const Vec3 s = camera.WorldToScreenPoint(world);
        return p.At(static_cast<int>(s.x), static_cast<int>(s.y));
    };

    const Vec3 near = guard->transform().position() + Vec3(0, 1.1f, -6);
    const Picture lit = draw(near);
    const Vec3 g = guard->transform().position();
    EXPECT_FLOAT_EQ(body->GetFloat("_IlluminValue"), 1.0f) << "6 m away, inside the sight distance";
    const Color glowing = at(lit, g + Vec3(0, 2, 0));

    disc->SetEnabled(false);
    const Picture noDisc = draw(near);
    disc->SetEnabled(true);
    // On the ground inside the disc the picture is redder than without it; well outside, equal.
    int redder = 0, same = 0;
    const int directions = 12;
    for (int i = 0; i < directions; ++i)
    {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(directions);
        const Vec3 dir(std::cos(a), 0.0f, std::sin(a));
        redder += Redness(at(lit, g + dir * 8.0f)) > Redness(at(noDisc, g + dir * 8.0f)) + 0.03f ? 1 : 0;
        const Color outside = at(lit, g + dir * 15.0f), outsideNoDisc = at(noDisc, g + dir * 15.0f);
        same += std::abs(outside.r - outsideNoDisc.r) < 0.02f && std::abs(outside.g - outsideNoDisc.g) < 0.02f ? 1 : 0;
    }
    EXPECT_GE(redder, directions * 3 / 4) << "the disc tints the ground 8 m from the guard";
    EXPECT_GE(same, directions * 3 / 4) << "15 m out is beyond the 12 m disc";

    const Picture dark = draw({0.0f, 1.1f, -50.0f});
    EXPECT_FLOAT_EQ(body->GetFloat("_IlluminValue"), 0.0f) << "the player's start is far beyond 12 + 15 m";
    const Color unlit = at(dark, guard->transform().position() + Vec3(0, 2, 0));
    EXPECT_GT(glowing.r + glowing.g + glowing.b, unlit.r + unlit.g + unlit.b + 0.2f) << "the body glows";
    EXPECT_GT(glowing.r, glowing.b);
    window.Close();
    Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
}
} // namespace
} // namespace ft
