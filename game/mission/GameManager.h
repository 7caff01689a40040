#pragma once
// The mission rules of one level: tower count, the centred messages, win and loss.
#include "engine/scene/Callback.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

#include <deque>
#include <string>

namespace ft
{
/// Counts the switched-off towers, shows the mission messages one after another, and ends a lost
/// game by reloading the level. Sits on an ancestor of every tower, which report upward to it.
class GameManager : public Component
{
public:
    /// Towers it takes to open the way to the ship.
    static constexpr int requiredTowers = 4;
    /// Seconds each message stays on screen (game time).
    static constexpr double labelSeconds = 3.0;
    /// Seconds of game time between the loss and the level reload.
    static constexpr double reloadDelaySeconds = 5.0;

    /// Tower notifications received so far. Level data (a level may start above 0).
    int towersDeactivated = 0;

    /// Adds a message to the queue, unless the game is already lost.
    void QueueLabel(std::string message);
    /// True exactly when the count is at the required number (a count above it is false again).
    bool AllTowersDeactivated() const;
    /// Ends a game in play as lost: "Game Over!", then the level reloads after a delay.
    void GameOver();
    /// Ends a game in play as won: "You Win!". Play goes on; nothing is reloaded.
    void Win();
    /// A tower below this object has been switched off (sent upward by the tower).
    void TowerDeactivated();

    bool HasWon() const { return hasWon; }
    bool IsGameOver() const { return isGameOver; }
    /// The message on screen now; empty when nothing is shown.
    const std::string& CurrentLabel() const { return currentLabel; }
    /// Raised once when the game is lost, inside the call that lost it.
    CallbackList<> onGameOver;
    /// Raised every time the message on screen changes, with the new text (empty when cleared).
    CallbackList<const std::string&> onLabelChanged;

    /// Makes sure the engine runs the GUI pass that draws the messages.
    void OnCreate() override;
    void OnStart() override;
    /// Escape (the phone's back key) quits the game, in any state of the mission.
    void OnUpdate(float dt) override;
    /// Draws the current message over the whole screen with the shared default label style.
    void OnGui() override;

    static void Describe(TypeBuilder<GameManager>& type);

private:
    Routine ShowLabels();
    Routine ReloadSceneAfterDelay();
    void SetCurrentLabel(std::string text);

    bool hasWon = false;
    bool isGameOver = false;
    std::deque<std::string> labelQueue;
    std::string currentLabel;
};

/// The message font size for a screen of the given height: a tenth of it, rounded down.
int MessageFontSize(int screenHeight);
} // namespace ft
