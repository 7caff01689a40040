// The towers-left counter as the player sees it: drawn through the real GL ES path (offscreen)
// with the GUI pass over the view, its corner of the picture read back. After a tower is
// switched off the corner shows "Towers left: 3": the same pixels as that text drawn on its own
// in the same place and style, and not the pixels of the count before.
#include "game/mission/GameManager.h"
#include "game/mission/TowerCheck.h"
#include "game/mission/TowersLeftCounter.h"

#include "engine/gui/Gui.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace ft
{
namespace
{
constexpr int width = 1280;
constexpr int height = 720;

// Draws a text over a backing as the HUD does, with whatever the test gives it.
class ReferenceLabel : public Component
{
public:
    Gui::LaidOutLabel label;
    Gui::DrawnTexture backing;
    void OnGui() override
    {
        Gui::DrawTexture(backing.rect, backing.texture);
        Gui::Label(label.rect, label.text, label.style);
    }
};

struct Difference
{
    int pixels = 0;    ///< pixels that differ by more than a rounding step in any channel
    float mean = 0.0f; ///< mean absolute difference per channel, 0..1
};

// Over a rectangle in GUI pixels (top-left origin).
Difference Compare(const Picture& a, const Picture& b, const Rect& r)
{
    Difference d;
    int count = 0;
    for (int gy = static_cast<int>(r.y); gy < static_cast<int>(r.y + r.height); ++gy)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
        {
            const int y = height - 1 - gy; // pictures count rows from the bottom
            const Color ca = a.At(x, y), cb = b.At(x, y);
            const float dr = std::abs(ca.r - cb.r), dg = std::abs(ca.g - cb.g), db = std::abs(ca.b - cb.b);
            d.mean += dr + dg + db;
            count += 3;
            d.pixels += std::max(dr, std::max(dg, db)) > 3.0f / 255.0f ? 1 : 0;
        }
    d.mean /= static_cast<float>(std::max(count, 1));
    return d;
}

TEST(TowersLeftPicture, AfterATowerGoesOffTheCornerShowsThreeNotFour)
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
    GameObject& cam = h.Create("Main Camera");
    cam.tag = "MainCamera";
    cam.AddComponent<Camera>().clearColor = {0.35f, 0.55f, 0.8f, 1.0f};
    GameObject& managerObject = h.Create("GameManager");
    GameManager& manager = managerObject.AddComponent<GameManager>();
    GameObject& tower = h.Create("Tower1", &managerObject.transform());
    tower.AddComponent<MeshRenderer>(); // it shows itself switched off (out of the view here)
    TowerCheck& check = tower.AddComponent<TowerCheck>();
    GameObject& hud = h.Create("Hud");
    TowersLeftCounter& counter = hud.AddComponent<TowersLeftCounter>();
    counter.showAfterSeconds = 0.0f;

    auto capture = [&](const char* keepAs) {
        Picture p;
        EXPECT_TRUE(window.RunFramesAndCapture(2, 1.0 / 60.0, p));
        if (const char* dir = std::getenv("TOWERS_LEFT_PICTURES"))
            p.WritePng(std::string(dir) + "/" + keepAs + ".png", error);
        return p;
    };
    // The counter's label and backing as the last GUI pass laid them out.
    auto counterLabel = [&]() -> Gui::LaidOutLabel {
        for (const Gui::LaidOutLabel& l : Gui::Get(h.engine).labels())
            if (l.text.rfind("Towers left", 0) == 0)
                return l;
        return {};
    };

    const Picture four = capture("four");
    const Gui::LaidOutLabel shownFour = counterLabel();
    ASSERT_EQ(shownFour.text, "Towers left: 4");
    check.SetTowerTrigger();
    EXPECT_EQ(manager.towersDeactivated, 1);
    const Picture three = capture("three");
    const Gui::LaidOutLabel shown = counterLabel();
    ASSERT_EQ(Gui::Get(h.engine).textures().size(), 1u) << "the counter's backing";
    const Gui::DrawnTexture backing = Gui::Get(h.engine).textures().front();
    ASSERT_GT(shown.rect.width, 0.0f);

    // The expected text on its own, where and as the counter drew its own.
    h.scene().DestroyImmediate(&hud);
    ReferenceLabel& reference = h.Create("Reference").AddComponent<ReferenceLabel>();
    reference.label = shown;
    reference.label.text = "Towers left: 3";
    reference.backing = backing;
    const Picture expected = capture("expected");

    const Difference same = Compare(three, expected, backing.rect);
    const Difference changed = Compare(three, four, backing.rect);
    std::printf("counter corner: %d pixels differ from the expected \"3\", %d from the \"4\" before\n", same.pixels,
                changed.pixels);
    EXPECT_LE(same.pixels, 2) << "the corner reads \"Towers left: 3\"";
    EXPECT_LT(same.mean, 0.002f);
    // A digit at this size is some hundreds of pixels.
    EXPECT_GE(changed.pixels, 40) << "and no longer \"Towers left: 4\"";
    window.Close();
    Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
}
} // namespace
} // namespace ft
