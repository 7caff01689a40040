#pragma once
// Where input comes from: the platform (SDL2 events in a window), a script, or a recorded session.
#include "engine/input/InputEvent.h"

#include <vector>

namespace ft
{
class Engine;

class InputSource
{
public:
    virtual ~InputSource() = default;
    /// Appends the events that arrived for the frame that is starting.
    virtual void Poll(Engine& engine, std::vector<InputEvent>& out) = 0;
    /// The game wants the pointer locked and hidden (mouse look) or back.
    virtual void SetCursorLocked(bool locked) { (void)locked; }
};
} // namespace ft
