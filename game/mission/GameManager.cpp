#include "game/mission/GameManager.h"

#include "engine/app/Engine.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "pause/PauseManager.h"

#include <utility>

namespace ft
{
void GameManager::Describe(TypeBuilder<GameManager>& type)
{
    type.Field("towersDeactivated", &GameManager::towersDeactivated)
        .Handler("QueueLabel", &GameManager::QueueLabel)
        .Handler("GameOver", &GameManager::GameOver)
        .Handler("Win", &GameManager::Win)
        .Handler("TowerDeactivated", &GameManager::TowerDeactivated);
}

void GameManager::QueueLabel(std::string message)
{
    // A lost game only waits for its reload; nothing more is announced.
    if (isGameOver)
        return;
    labelQueue.push_back(std::move(message));
}

bool GameManager::AllTowersDeactivated() const { return towersDeactivated == requiredTowers; }

void GameManager::GameOver()
{
    if (hasWon || isGameOver)
        return;
    QueueLabel("Game Over!"); // before the flag, which would refuse it
    isGameOver = true;
    StartRoutine(ReloadSceneAfterDelay());
    if (onGameOver)
        onGameOver.Raise();
}

void GameManager::Win()
{
    if (isGameOver || hasWon)
        return;
    QueueLabel("You Win!");
    hasWon = true;
}

void GameManager::TowerDeactivated()
{
    ++towersDeactivated;
    if (towersDeactivated == requiredTowers)
        QueueLabel("Towers Deactivated!\nEscape to the Ship!");
    else
        QueueLabel(std::to_string(requiredTowers - towersDeactivated) + " Towers Left!");
}

void GameManager::OnCreate() { Gui::Get(engine()); }

void GameManager::OnStart() { StartRoutine(ShowLabels()); }

void GameManager::OnUpdate(float)
{
    // While paused the back key belongs to the pause screen's menus.
    if (Input::Get(engine()).GetKeyDown(KeyCode::Escape) && !PauseManager::IsPaused())
        engine().Quit();
}

void GameManager::OnGui()
{
    // The pause screen's menus sit in the middle; the message comes back on resume.
    if (currentLabel.empty() || PauseManager::IsPaused())
        return;
    // On the shared style itself, so other labels drawn with it get the same size and alignment.
    GuiStyle& style = Gui::DefaultLabelStyle();
    style.fontSize = MessageFontSize(Screen::height());
    style.alignment = TextAnchor::MiddleCenter;
    const Rect screen{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    Gui::Label(screen, currentLabel, style);
}

Routine GameManager::ShowLabels()
{
    QueueLabel("Deactivate the 4 towers\nand then\nget to the space ship!");
    QueueLabel("But, don't get caught!");
    // Ends with this component (the level reload or quit); one blank frame between messages.
    for (;;)
    {
        co_await NextFrame{};
        if (!labelQueue.empty())
        {
            std::string next = std::move(labelQueue.front());
            labelQueue.pop_front();
            SetCurrentLabel(std::move(next));
            co_await WaitSeconds{labelSeconds};
        }
        SetCurrentLabel({});
    }
}

Routine GameManager::ReloadSceneAfterDelay()
{
    co_await WaitSeconds{reloadDelaySeconds};
    engine().RequestReload();
}

void GameManager::SetCurrentLabel(std::string text)
{
    if (text == currentLabel)
        return;
    currentLabel = std::move(text);
    onLabelChanged.Raise(currentLabel);
}

int MessageFontSize(int screenHeight) { return screenHeight / 10; }
} // namespace ft
