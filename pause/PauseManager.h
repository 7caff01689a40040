#pragma once
// Pauses and resumes the game: scaled time, the shared paused flag, and the two ways the rest of
// the scene hears about it (the manager's own designer-wired event lists and the shared pause
// notification that PauseEventHandler components listen to).
#include "engine/input/KeyCode.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventList.h"

#include <functional>
#include <string>

namespace ft
{
/// A listener of the pause notification: true when the game has paused, false when it resumed.
using PauseActionHandler = std::function<void(bool paused)>;

/// Stops and restarts game time on a toggle input, on user-interface controls wired to its
/// operations, and by itself when the phone sends the game to the background.
class PauseManager : public Component
{
public:
    /// Pause() stops scaled time (time scale 0). Level data.
    bool useTimeScale = true;
    /// Toggle with the input button `buttonName`; off: with the key `pauseKey`. Level data.
    bool useInputManager = true;
    /// Input button that toggles the pause. Level data.
    std::string buttonName = "Cancel";
    /// On: no input is polled at all. Always switched off on creation.
    bool useInputSystem = false;
    /// Key that toggles the pause when `useInputManager` is off. Level data.
    KeyCode pauseKey = KeyCode::Escape;
    /// On creation, read `pauseKey` from the stored settings. Level data.
    bool assignKeyFromPrefs = false;
    /// Stored-settings key the pause key is kept under. Level data.
    std::string propertyFromPrefs = "Pause";
    /// Called on every pause. Level data.
    EventList pauseEvent;
    /// Called on every resume. Level data.
    EventList resumeEvent;

    static void Describe(TypeBuilder<PauseManager>& type);

    void Pause();
    /// Time scale back to 1, whatever `useTimeScale` says.
    void Resume();
    void TogglePause();
    /// Time scale 0 and nothing else (the flag and the listeners are left alone).
    void StopTime();
    /// Time scale 1 and nothing else.
    void ResetTime();
    /// StopTime after `delay` seconds of game time (so it waits while time stands still).
    void StopTimeDelayed(float delay);
    /// ResetTime after `delay` seconds of game time.
    void ResetTimeDelayed(float delay);
    /// Stores the name of `pauseKey` ("Escape") under `propertyFromPrefs`.
    void SavePauseKeyOnPrefs();

    /// Whether Pause and Resume call the manager's own event lists.
    void ExecuteEvents(bool on) { executeEvents = on; }
    /// Whether Pause and Resume raise the shared pause notification.
    void ExecuteDelegateActions(bool on) { executeDelegateActions = on; }

    /// The game is paused. Shared by every manager; reset whenever a manager is created.
    static bool IsPaused();
    /// Changes the flag only: time and listeners are left alone.
    static void SetIsPaused(bool paused);
    /// Adds a listener of the pause notification; returns the id to unsubscribe with.
    static int SubscribePauseAction(PauseActionHandler handler);
    static void UnsubscribePauseAction(int id);

    void OnCreate() override;
    void OnUpdate(float dt) override;
    /// Going to the background pauses (once); coming back leaves the game paused.
    void OnApplicationPause(bool paused) override;

private:
    void Announce(bool paused, const EventList& events);

    bool executeEvents = true;
    bool executeDelegateActions = true;
};
} // namespace ft
