/*
 * Keeps one subscription to the shared pause notification while the component is enabled, and
 * forwards each announcement to one of two event lists. Disabling and destruction both end in
 * Unsubscribe, which does nothing the second time because the id is cleared.
 */
#include "pause/PauseEventHandler.h"

#include "engine/reflect/TypeRegistry.h"
#include "pause/PauseManager.h"

namespace ft
{
void PauseEventHandler::Describe(TypeBuilder<PauseEventHandler>& type)
{
    type.Field("pauseEvents", &PauseEventHandler::pauseEvents)
        .Field("resumeEvents", &PauseEventHandler::resumeEvents)
        .Handler("HandlePauseAction", &PauseEventHandler::HandlePauseAction);
}

// The notification is shared by the whole process, so a handler never outlives its subscription.
PauseEventHandler::~PauseEventHandler() { Unsubscribe(); }

void PauseEventHandler::OnEnable()
{
    // Id 0 means not subscribed, so enabling twice adds no second listener. The callback holds a
    // bare `this` and must be removed before the object goes.
    if (subscription == 0)
        subscription = PauseManager::SubscribePauseAction([this](bool paused) { HandlePauseAction(paused); });
}

void PauseEventHandler::OnDisable() { Unsubscribe(); }

void PauseEventHandler::Unsubscribe()
{
    if (subscription != 0)
        PauseManager::UnsubscribePauseAction(subscription);
    subscription = 0;
}

void PauseEventHandler::HandlePauseAction(bool paused)
{
    if (paused)
        pauseEvents.Invoke();
    else
        resumeEvents.Invoke();
}
} // namespace ft
