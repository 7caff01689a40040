/*
 * Puts each test on a scene with a 1280 x 720 screen and input that the test scripts itself, and
 * offers short ways to build canvases and image elements in code. Objects go into whichever scene
 * the engine holds at the time of the call, so the helpers keep working after a test swaps the
 * scene. The screen size is set through static calls, not per engine, so the destructor puts the
 * default back for the tests that follow.
 */
#pragma once
// A headless scene with scripted input and a known screen size, for canvas tests.
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ft
{
struct UiFixture : ::testing::Test
{
    SceneHarness h;
    ScriptedInput* script = nullptr;

    UiFixture()
    {
        Screen::SetSize(1280, 720);
        auto s = std::make_unique<ScriptedInput>();
        // The raw pointer has to be taken before the move: Input owns the source from then on, and
        // script is valid only while it does.
        script = s.get();
        Input::Get(h.engine).SetSource(std::move(s));
    }
    ~UiFixture() override { Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight); }

    Canvas& MakeCanvas(const char* name = "Canvas")
    {
        return h.Create(name).AddComponent<Canvas>();
    }
    /// An element with an image under `parent`, anchored at its centre unless changed.
    RectTransform& MakeImage(const char* name, Transform& parent, Vec2 size, Vec2 position = {0, 0})
    {
        GameObject& o = h.Create(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.sizeDelta = size;
        rt.anchoredPosition = position;
        o.AddComponent<Image>();
        return rt;
    }
    UiSystem& ui() { return h.scene().System<UiSystem>(); }
};

inline void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}
} // namespace ft
