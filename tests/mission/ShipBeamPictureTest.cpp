// The demo drawn through the real GL ES path (offscreen) from the player's start, 100 m from the
// ship across the whole base: the shaft of light over the ship shows above the buildings, faint
// while towers are on and plainly stronger once they are all off. Checked by pixels against the
// same view without the shaft.
#include "game/mission/GameManager.h"
#include "game/mission/ShipBeam.h"

#include "engine/level/LevelLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace ft
{
namespace
{
float Greenness(const Color& c)
{
    return c.g - 0.5f * (c.r + c.b);
}

TEST(ShipBeamPicture, TheShaftOverTheShipShowsFromTheStartAndStrengthensWhenTheTowersAreOff)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
    SceneHarness h;
    h.engine.headless = false;
    Window& window = h.engine.Service<Window>();
    WindowSettings settings;
    settings.width = 1280;
    settings.height = 720;
    std::string error;
    ASSERT_TRUE(window.Open(settings, error)) << error;
    std::vector<LoadProblem> problems;
    ASSERT_TRUE(LevelLoader::Load(h.engine, "levels/demo.json", problems));
    for (const LoadProblem& p : problems)
        ADD_FAILURE() << p.ToString();
    Scene& scene = h.scene();
    GameObject* ship = scene.Find("SpaceShip");
    GameObject* player = scene.Find("Player");
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(player, nullptr);
    Transform* beamObject = ship->transform().Find("Beam");
    ASSERT_NE(beamObject, nullptr);
    ShipBeam* beam = beamObject->gameObject().GetComponent<ShipBeam>();
    ASSERT_NE(beam, nullptr);
    GameManager* manager = scene.FindObjectOfType<GameManager>();
    ASSERT_NE(manager, nullptr);
    // Only the world: the advert, the controls, the HUD and the mission's messages are put away.
    for (Camera* c : Camera::AllCameras(scene))
        c->SetEnabled(false);
    for (const char* overlay : {"TouchControls", "Launch", "HUD", "Hud", "AwarenessCue"})
        if (GameObject* o = scene.Find(overlay))
            scene.DestroyImmediate(o);
    manager->SetEnabled(false);

    // From where the player starts, at eye height, looking over the base towards the ship.
    GameObject& viewer = h.Create("Viewer");
    Camera& camera = viewer.AddComponent<Camera>();
    camera.fieldOfView = 65.0f;
    camera.farClipPlane = 220.0f;
    const Vec3 eye = player->transform().position() + Vec3(0, 1.6f, 0);
    viewer.transform().SetPosition(eye);
    const Vec3 shipAt = ship->transform().position();
    viewer.transform().SetForward(Vec3(shipAt.x, eye.y + 12.0f, shipAt.z) - eye);

    auto draw = [&](const char* keepAs) {
        Picture p;
        EXPECT_TRUE(window.RunFramesAndCapture(2, 1.0 / 60.0, p));
        if (const char* dir = std::getenv("SHIP_BEAM_PICTURES"))
            p.WritePng(std::string(dir) + "/" + keepAs + ".png", error);
        return p;
    };
    // Down the middle of the shaft, from above the tallest building to well up in the sky.
    auto greenerThan = [&](const Picture& a, const Picture& b, float by) {
        int count = 0;
        for (float y = 12.0f; y <= 60.0f; y += 4.0f)
        {
            const Vec3 s = camera.WorldToScreenPoint(beamObject->position() * Vec3(1, 0, 1) + Vec3(0, y, 0));
            const Color ca = a.At(static_cast<int>(s.x), static_cast<int>(s.y));
            const Color cb = b.At(static_cast<int>(s.x), static_cast<int>(s.y));
            count += Greenness(ca) > Greenness(cb) + by ? 1 : 0;
        }
        return count;
    };
    constexpr int samples = 13;

    const Picture faint = draw("faint");
    EXPECT_FALSE(beam->strong());
    beamObject->gameObject().GetComponent<MeshRenderer>()->SetEnabled(false);
    const Picture none = draw("none");
    beamObject->gameObject().GetComponent<MeshRenderer>()->SetEnabled(true);
    manager->towersDeactivated = GameManager::requiredTowers;
    const Picture strong = draw("strong");
    EXPECT_TRUE(beam->strong());

    const int faintShows = greenerThan(faint, none, 0.02f);
    const int strongShows = greenerThan(strong, none, 0.12f);
    const int strengthens = greenerThan(strong, faint, 0.06f);
    std::printf("of %d points up the shaft: faint shows at %d, strong at %d, strong over faint at %d\n", samples,
                faintShows, strongShows, strengthens);
    EXPECT_GE(faintShows, samples * 3 / 4) << "seen from the start while towers are on";
    EXPECT_GE(strongShows, samples * 3 / 4) << "plain once every tower is off";
    EXPECT_GE(strengthens, samples * 3 / 4);
    window.Close();
    Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
}
} // namespace
} // namespace ft
