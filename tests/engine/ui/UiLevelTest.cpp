/*
 * Loads a touch HUD from level text and checks that references, layout, field values and button
 * events written as data work together once the scene runs. The scene is built apart from the
 * engine, and a load problem fails the test; only then does SetScene hand it over, so that the
 * fixture's lookups find the loaded objects. Scripted touches then drive the joystick and the
 * pause button over four frames.
 */
#include "UiFixture.h"

#include "engine/level/LevelLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"

using namespace ft;

namespace
{
// A touch HUD as a level writes it: a scaled canvas, the joystick on the left half with its parts
// wired, the look panel on the right, and a pause button whose click presses another button.
const char* hudLevel = R"({
  "format": 1,
  "objects": [
    { "name": "HUD",
      "components": [ { "type": "Canvas", "sortingOrder": 2 },
                      { "type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
                        "matchWidthOrHeight": 0.5 } ],
      "children": [
        { "name": "LeftJoystick",
          "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0] },
                          { "type": "Image", "color": [0, 0, 0, 0] },
                          { "type": "FloatingJoystick", "deadZone": 0.1, "handleRange": 1.5,
                            "background": { "ref": "/HUD/LeftJoystick/Ring", "component": "RectTransform" },
                            "handle": { "ref": "/HUD/LeftJoystick/Ring/Knob", "component": "RectTransform" } } ],
          "children": [
            { "name": "Ring", "components": [ { "type": "RectTransform", "sizeDelta": [200, 200] }, { "type": "Image" } ],
              "children": [ { "name": "Knob", "components": [ { "type": "RectTransform", "sizeDelta": [80, 80] },
                                                             { "type": "Image", "raycastTarget": false } ] } ] } ] },
        { "name": "TouchFieldPanel",
          "components": [ { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                          { "type": "Image", "fields": { "type": "Filled", "fillAmount": 0.5 } } ] },
        { "name": "Pause",
          "components": [ { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                            "sizeDelta": [100, 60], "anchoredPosition": [-10, -10] },
                          { "type": "Image" },
                          { "type": "Button", "onClick": [ { "target": { "ref": "/HUD/Resume" }, "component": "Button",
                                                             "method": "Press" } ] } ] },
        { "name": "Resume", "active": false, "components": [ { "type": "Button" } ] } ] } ]
})";
} // namespace

TEST_F(UiFixture, AHudLevelLoadsWiresAndAnswersTouches)
{
    std::vector<LoadProblem> problems;
    auto scene = LevelLoader::BuildFromText(h.engine, hudLevel, "levels/test/hud.json", problems);
    for (const LoadProblem& p : problems)
        ADD_FAILURE() << p.ToString();
    ASSERT_TRUE(scene);
    h.engine.SetScene(std::move(scene));

    auto* stick = h.Find("HUD/LeftJoystick").GetComponent<FloatingJoystick>();
    ASSERT_TRUE(stick);
    EXPECT_EQ(stick->background.get(), h.Find("HUD/LeftJoystick/Ring").GetComponent<RectTransform>());
    EXPECT_EQ(h.Find("HUD/LeftJoystick").transform().childCount(), 1); // wired parts: none made
    // 1280 x 720 on a 1280 x 720 reference: one pixel per unit; the pause button in the top right.
    ExpectRect(h.Find("HUD/Pause").GetComponent<RectTransform>()->ScreenRect(), {1170, 650, 100, 60});
    EXPECT_EQ(h.Find("HUD/TouchFieldPanel").GetComponent<Image>()->type, Image::Type::Filled);

    // The count hangs on Resume, not on Pause: a tap on Pause can only raise it through the
    // onClick entry in the level, which calls Press on the Button of /HUD/Resume.
    Button* resume = h.Find("HUD/Resume").GetComponent<Button>();
    int resumed = 0;
    resume->onClick.AddListener([&] { ++resumed; });
    h.Find("HUD/Resume").SetActive(true);
    // Each call takes the frame, the finger and the position. Finger 0 is never lifted, so the
    // stick is still held when it is read. Finger 1 taps the pause button: its top right corner is
    // pulled in by 10 to (1270, 710), so with a size of 100 x 60 it covers x 1170 to 1270 and y
    // 650 to 710, and (1200, 680) lies inside.
    script->TouchDown(0, 0, {300, 300})
        .TouchMove(1, 0, {300 + 150, 300}) // the ring's radius (100) times the handle range (1.5)
        .TouchDown(2, 1, {1200, 680})
        .TouchUp(3, 1, {1200, 680});
    // The script uses frames 0 to 3, so four steps are the fewest that include the release of
    // finger 1.
    h.StepFrames(4);
    EXPECT_NEAR(stick->Horizontal(), 1.0f, 1e-4f);
    EXPECT_EQ(resumed, 1);
}
