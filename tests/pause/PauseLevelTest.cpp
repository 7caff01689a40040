/*
 * Builds a small level from JSON text and plays scripted touches and a key press into it, checking
 * that the wiring written in the level pauses and resumes the game. A tap reaches TogglePause
 * through the button's onClick entry, the key through pauseKey, and the PauseEventHandler tells
 * the listeners that fill the menu list. Script frame numbers run on across the StepFrames calls,
 * so the steps depend on their order.
 */
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/level/LevelLoader.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "harness/SceneHarness.h"
#include "pause/PauseEventHandler.h"
#include "pause/PauseManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ft;

namespace
{
// A pause button on the HUD wired to the manager, and a pause menu told through the notification.
constexpr const char* pauseLevel = R"({
  "format": 1,
  "objects": [
    { "name": "PauseManager", "components": [
        { "type": "PauseManager", "useInputManager": false, "pauseKey": "P" } ] },
    { "name": "Hud", "components": [ { "type": "Canvas" } ],
      "children": [
        { "name": "PauseButton", "components": [
            { "type": "RectTransform", "sizeDelta": [120, 120] },
            { "type": "Image" },
            { "type": "Button", "onClick": [
                { "target": { "ref": "/PauseManager" }, "component": "PauseManager", "method": "TogglePause" } ] } ] } ] },
    { "name": "PauseMenu", "components": [ { "type": "PauseEventHandler" } ] }
  ]
})";
} // namespace

TEST(PauseLevelTest, HudButtonAndKeyFromTheLevelToggleThePause)
{
    SceneHarness h;
    // Set before the level is built, so that the middle of the screen is at (640, 360).
    Screen::SetSize(1280, 720);
    auto source = std::make_unique<ScriptedInput>();
    // Taken before the move below hands ownership to Input, so the test can go on adding events.
    ScriptedInput& script = *source;
    Input::Get(h.engine).SetSource(std::move(source));
    std::vector<LoadProblem> problems;
    auto scene = LevelLoader::BuildFromText(h.engine, pauseLevel, "levels/test/pause.json", problems);
    for (const LoadProblem& p : problems)
        ADD_FAILURE() << p.ToString();
    ASSERT_NE(scene, nullptr);
    h.engine.SetScene(std::move(scene));

    std::vector<std::string> menu;
    auto* handler = h.scene().Find("PauseMenu")->GetComponent<PauseEventHandler>();
    // Listening starts before the first tap, so the first pause is recorded too.
    handler->pauseEvents.AddListener([&] { menu.push_back("shown"); });
    handler->resumeEvents.AddListener([&] { menu.push_back("hidden"); });

    const Vec2 button{640, 360}; // the middle of the screen, where the button sits
    script.TouchDown(2, 0, button).TouchUp(3, 0, button);
    h.StepFrames(5);
    EXPECT_TRUE(PauseManager::IsPaused());
    EXPECT_EQ(h.engine.time.timeScale, 0.0f);
    // The canvas still answers while time stands still; the key from the level resumes.
    script.Press(7, KeyCode::P, 1);
    // These frames take in the press scripted for frame 7; the next five take in the tap at 12 and
    // 13.
    h.StepFrames(5);
    EXPECT_FALSE(PauseManager::IsPaused());
    script.TouchDown(12, 0, button).TouchUp(13, 0, button);
    h.StepFrames(5);
    EXPECT_TRUE(PauseManager::IsPaused());
    EXPECT_EQ(menu, (std::vector<std::string>{"shown", "hidden", "shown"}));
    // The size is static and outlives the harness, so it is put back for later tests.
    Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
}
