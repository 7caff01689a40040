/*
 * Switches game time and one process-wide paused flag, then tells listeners. Input polling, wired
 * controls and the application's background event all lead to Pause or Resume. Both set the time
 * scale and the flag before calling Announce, so a listener that asks IsPaused already gets the
 * new state. StopTime, ResetTime and SetIsPaused each change one part alone and announce nothing.
 */
#include "pause/PauseManager.h"

#include "engine/app/Engine.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Callback.h"

namespace ft
{
namespace
{
// Shared by every manager in the process, like the paused flag a pause menu reads.
bool pausedFlag = false;

CallbackList<bool>& PauseListeners()
{
    // Built on first use, so a listener can subscribe before any manager exists.
    static CallbackList<bool> listeners;
    return listeners;
}
} // namespace

void PauseManager::Describe(TypeBuilder<PauseManager>& type)
{
    type.Field("useTimeScale", &PauseManager::useTimeScale)
        .Field("useInputManager", &PauseManager::useInputManager)
        .Field("buttonName", &PauseManager::buttonName)
        .Field("useInputSystem", &PauseManager::useInputSystem)
        .Field("pauseKey", &PauseManager::pauseKey)
        .Field("assignKeyFromPrefs", &PauseManager::assignKeyFromPrefs)
        .Field("propertyFromPrefs", &PauseManager::propertyFromPrefs)
        .Field("pauseEvent", &PauseManager::pauseEvent)
        .Field("resumeEvent", &PauseManager::resumeEvent)
        // Pause menus wire these to their buttons; the delayed forms invoke the first two by name.
        .Handler("Pause", &PauseManager::Pause)
        .Handler("Resume", &PauseManager::Resume)
        .Handler("TogglePause", &PauseManager::TogglePause)
        .Handler("StopTime", &PauseManager::StopTime)
        .Handler("ResetTime", &PauseManager::ResetTime)
        .Handler("StopTimeDelayed", &PauseManager::StopTimeDelayed)
        .Handler("ResetTimeDelayed", &PauseManager::ResetTimeDelayed)
        .Handler("SavePauseKeyOnPrefs", &PauseManager::SavePauseKeyOnPrefs)
        .Handler("ExecuteEvents", &PauseManager::ExecuteEvents)
        .Handler("ExecuteDelegateActions", &PauseManager::ExecuteDelegateActions);
}

bool PauseManager::IsPaused() { return pausedFlag; }

void PauseManager::SetIsPaused(bool paused) { pausedFlag = paused; }

int PauseManager::SubscribePauseAction(PauseActionHandler handler) { return PauseListeners().Add(std::move(handler)); }

void PauseManager::UnsubscribePauseAction(int id) { PauseListeners().Remove(id); }

void PauseManager::OnCreate()
{
    // Overrides whatever the level data loaded; polling stops only if something turns this on
    // after creation.
    useInputSystem = false;
    if (assignKeyFromPrefs && Settings::Global().HasKey(propertyFromPrefs))
    {
        // Anything that is not a key name (an old or hand-edited file) leaves the key as it was.
        if (std::optional<KeyCode> key = ParseKeyCode(Settings::Global().GetString(propertyFromPrefs)))
            pauseKey = *key;
    }
    // The flag is static and outlives a level, so a new manager clears a pause left over from the
    // previous one.
    pausedFlag = false;
}

void PauseManager::OnUpdate(float)
{
    if (useInputSystem)
        return;
    Input& input = Input::Get(engine());
    // Only one source is polled: while `useInputManager` is on, `pauseKey` has no effect, even one
    // just read from the settings.
    if (useInputManager ? input.GetButtonDown(buttonName) : input.GetKeyDown(pauseKey))
        TogglePause();
}

void PauseManager::OnApplicationPause(bool paused)
{
    // Pause has no check of its own, so without this one a game already paused would announce the
    // pause a second time.
    if (paused && !pausedFlag)
        Pause();
}

void PauseManager::Pause()
{
    // With `useTimeScale` off the flag is still set and listeners are still told; only time keeps
    // running.
    if (useTimeScale)
        engine().time.timeScale = 0.0f;
    pausedFlag = true;
    Announce(true, pauseEvent);
}

void PauseManager::Resume()
{
    engine().time.timeScale = 1.0f;
    pausedFlag = false;
    Announce(false, resumeEvent);
}

// The manager's own event list first, then the shared notification.
void PauseManager::Announce(bool paused, const EventList& events)
{
    // The two switches are independent: turning off the manager's own list leaves the shared
    // notification working, and the reverse.
    if (executeEvents)
        events.Invoke();
    if (executeDelegateActions && !PauseListeners().Empty())
        PauseListeners().Raise(paused);
}

void PauseManager::TogglePause()
{
    if (pausedFlag)
        Resume();
    else
        Pause();
}

void PauseManager::StopTime() { engine().time.timeScale = 0.0f; }

void PauseManager::ResetTime() { engine().time.timeScale = 1.0f; }

// The text must match a handler name registered in Describe; rename both together.
void PauseManager::StopTimeDelayed(float delay) { Invoke("StopTime", delay); }

void PauseManager::ResetTimeDelayed(float delay) { Invoke("ResetTime", delay); }

void PauseManager::SavePauseKeyOnPrefs()
{
    // OnCreate reads this name back through ParseKeyCode, so the stored text has to stay one that
    // it accepts.
    Settings::Global().SetString(propertyFromPrefs, std::string(KeyCodeName(pauseKey)));
}
} // namespace ft
