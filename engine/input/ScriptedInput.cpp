/*
 * Plays back a timeline of events by frame number, which the builder calls fill through At and can
 * be chained because each returns the script itself.
 */
#include "engine/input/ScriptedInput.h"

namespace ft
{
void ScriptedInput::Poll(Engine&, std::vector<InputEvent>& out)
{
    // The counter advances on each poll, even for frames without events. Entries added for a frame
    // already polled are never delivered.
    auto it = timeline.find(nextFrame++);
    if (it != timeline.end())
        out.insert(out.end(), it->second.begin(), it->second.end());
}

ScriptedInput& ScriptedInput::At(long frame, InputEvent event)
{
    timeline[frame].push_back(std::move(event));
    return *this;
}

// With `frames` 0, down and up land in the same frame, in that order.
ScriptedInput& ScriptedInput::Press(long frame, KeyCode key, long frames)
{
    KeyDown(frame, key);
    return KeyUp(frame + frames, key);
}

ScriptedInput& ScriptedInput::TouchDown(long frame, int finger, Vec2 position)
{
    return At(frame, InputEvent::Finger(InputEvent::Type::TouchDown, finger, position));
}

ScriptedInput& ScriptedInput::TouchMove(long frame, int finger, Vec2 position)
{
    return At(frame, InputEvent::Finger(InputEvent::Type::TouchMove, finger, position));
}

ScriptedInput& ScriptedInput::TouchUp(long frame, int finger, Vec2 position)
{
    return At(frame, InputEvent::Finger(InputEvent::Type::TouchUp, finger, position));
}

ScriptedInput& ScriptedInput::Drag(long frame, int finger, Vec2 from, Vec2 to, long frames)
{
    // From x 0 to 100 over 4 frames starting at 10: down in 10, moves to 25, 50, 75 and 100 in 11
    // to 14, up in 15.
    TouchDown(frame, finger, from);
    for (long i = 1; i <= frames; ++i)
        TouchMove(frame + i, finger, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    return TouchUp(frame + frames + 1, finger, to);
}
} // namespace ft
