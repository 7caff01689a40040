// Drawn through the real GL ES path (offscreen): a switched-off tower's lamp is plainly darker on
// screen than the lamp of a tower still on.
#include "game/mission/Beacon.h"
#include "game/mission/GameManager.h"
#include "game/mission/TowerCheck.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Window.h"
#include "harness/SceneHarness.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace ft
{
namespace
{
TEST(BeaconPictureTest, SwitchedOffTowersLampIsDarkerThanAnActiveOne)
{
    // The last argument 0 keeps a driver already set in the environment. The call must come before
    // the window opens, because SDL reads the variable when its video part starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SceneHarness h;
    // The harness constructor made the engine headless; drawing real pixels needs that undone
    // before the window is opened.
    h.engine.headless = false;
    Window& window = h.engine.Service<Window>();
    WindowSettings settings;
    settings.width = 320;
    settings.height = 240;
    std::string error;
    ASSERT_TRUE(window.Open(settings, error)) << error;
    GameObject& cam = h.Create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 1, -8});
    Camera& camera = cam.AddComponent<Camera>();
    h.Create("Sun").AddComponent<Light>();

    GameObject& manager = h.Create("GameManager");
    manager.AddComponent<GameManager>();
    std::vector<TowerCheck*> towers;
    std::vector<GameObject*> lamps;
    // Index 0 is the tower at x = -2 and index 1 the one at x = 2; the checks below rely on this
    // order.
    for (float x : {-2.0f, 2.0f})
    {
        GameObject& tower = h.Create("Tower", &manager.transform());
        tower.transform().SetPosition({x, 0, 0});
        tower.AddComponent<MeshRenderer>();
        towers.push_back(&tower.AddComponent<TowerCheck>());
        GameObject& lamp = h.Create("Beacon", &tower.transform());
        lamp.transform().SetLocalPosition({0, 2.3f, 0}); // above the centred mission message
        lamp.AddComponent<MeshFilter>().mesh = Mesh::Primitive("sphere");
        // Each lamp gets a material of its own, so a change made to one lamp's material cannot
        // show on the other.
        lamp.AddComponent<MeshRenderer>().SetSharedMaterial(std::make_shared<Material>(Shader::Find("Diffuse")));
        // No pulse, so that the measured brightness does not hang on which frame is captured.
        lamp.AddComponent<Beacon>().pulsePeriod = 0.0f;
        lamps.push_back(&lamp);
    }
    // Only the second tower is switched off, and before the first frame; the first stays on as the
    // measure to compare with.
    towers[1]->SetTowerTrigger();
    Picture p;
    ASSERT_TRUE(window.RunFramesAndCapture(3, 1.0 / 60.0, p));
    if (const char* keep = std::getenv("BEACON_PICTURE"))
        p.WritePng(keep, error);
    // Reads the single pixel at the lamp's centre and adds its three colour channels, which gives
    // 0 to 3. With the lit lamp at 1.5, for example, the dark one has to stay below 0.6.
    auto brightness = [&](const GameObject& o) {
        Vec3 s = camera.WorldToScreenPoint(o.transform().position());
        Color c = p.At(static_cast<int>(s.x), static_cast<int>(s.y));
        return c.r + c.g + c.b;
    };
    const float on = brightness(*lamps[0]), off = brightness(*lamps[1]);
    EXPECT_GT(on, 1.2f) << "the active tower's lamp glows";
    EXPECT_LT(off, on * 0.4f) << "the switched-off tower's lamp is dark";
    window.Close();
}
} // namespace
} // namespace ft
