/*
 * Draws a small box in a corner of the screen with the number of towers left, or the call to go to
 * the ship. The text is derived anew from the mission manager at each GUI pass, so nothing needs
 * to be kept in step.
 */
#include "game/mission/TowersLeftCounter.h"

#include "engine/gui/Gui.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace ft
{
void TowersLeftCounter::Describe(TypeBuilder<TowersLeftCounter>& type)
{
    type.Field("gameManager", &TowersLeftCounter::gameManager)
        .Field("showAfterSeconds", &TowersLeftCounter::showAfterSeconds);
}

void TowersLeftCounter::OnCreate() { Gui::Get(engine()); }

void TowersLeftCounter::OnStart()
{
    if (!gameManager)
        gameManager = scene().FindObjectOfType<GameManager>();
}

void TowersLeftCounter::OnUpdate(float dt) { elapsed += dt; }

// An empty result means that nothing is drawn: without a manager, after a win or a loss, and early
// on while no tower is off yet. The first tower switched off ends that early wait at once.
std::string TowersLeftCounter::Text() const
{
    if (!gameManager || gameManager->HasWon() || gameManager->IsGameOver())
        return {};
    const int off = gameManager->towersDeactivated;
    if (off == 0 && elapsed < showAfterSeconds)
        return {};
    // A count above the required number gives 0 here, not a negative number.
    const int left = std::max(0, GameManager::requiredTowers - off);
    return left == 0 ? "Go to the ship!" : "Towers left: " + std::to_string(left);
}

void TowersLeftCounter::OnGui()
{
    const std::string text = Text();
    if (text.empty())
        return;
    // Sized by the screen's height and kept clear of the edges (rounded corners, notches).
    const float h = static_cast<float>(Screen::height());
    // At height 1080 the margin is 37.8, the font size 49 and the box 441 by 88.2. The lower
    // limits of 12 and 14 take over on small screens.
    const float margin = std::max(12.0f, h * 0.035f);
    GuiStyle style;
    style.fontSize = std::max(14, static_cast<int>(h / 22.0f));
    style.alignment = TextAnchor::MiddleCenter;
    style.wordWrap = false;
    const Rect box{margin, margin, static_cast<float>(style.fontSize) * 9.0f,
                   static_cast<float>(style.fontSize) * 1.8f};
    // Created at the first draw and kept, so later frames reuse the one-pixel texture stretched
    // over the box.
    if (!backing)
        backing = std::make_shared<Texture2D>(1, 1, Color{0.05f, 0.07f, 0.1f, 0.45f});
    Gui::DrawTexture(box, backing);
    Gui::Label(box, text, style);
}
} // namespace ft
