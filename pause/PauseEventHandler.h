#pragma once
// Turns the shared pause notification into designer-wired calls on any object of the level.
#include "engine/scene/Component.h"
#include "engine/ui/EventList.h"

namespace ft
{
/// Listens to the pause notification while enabled, and calls its event lists when told.
class PauseEventHandler : public Component
{
public:
    /// Called when a pause is announced. Level data.
    EventList pauseEvents;
    /// Called when a resume is announced. Level data.
    EventList resumeEvents;

    static void Describe(TypeBuilder<PauseEventHandler>& type);

    ~PauseEventHandler() override;
    void OnEnable() override;
    void OnDisable() override;
    void HandlePauseAction(bool paused);

private:
    void Unsubscribe();
    int subscription = 0;
};
} // namespace ft
