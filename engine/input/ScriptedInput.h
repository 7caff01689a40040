#pragma once
// Input from a timeline: events listed by frame (the frame counted from the first poll, 0 first).
// Headless runs, autopilots and tests script their input with it; a replay is one loaded from a
// recording, which also carries each frame's length.
#include "engine/input/InputSource.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ft
{
class ScriptedInput : public InputSource
{
public:
    void Poll(Engine& engine, std::vector<InputEvent>& out) override;

    /// Frames polled so far (the index of the next frame to poll).
    long frame() const { return nextFrame; }
    /// The last frame that has events, or -1 for an empty script.
    long lastFrame() const { return timeline.empty() ? -1 : timeline.rbegin()->first; }

    ScriptedInput& At(long frame, InputEvent event);
    ScriptedInput& KeyDown(long frame, KeyCode key) { return At(frame, InputEvent::Key(key, true)); }
    ScriptedInput& KeyUp(long frame, KeyCode key) { return At(frame, InputEvent::Key(key, false)); }
    /// Held from `frame` for `frames` frames (up in frame + frames).
    ScriptedInput& Press(long frame, KeyCode key, long frames);
    ScriptedInput& MouseMove(long frame, Vec2 position, Vec2 delta) { return At(frame, InputEvent::MouseMove(position, delta)); }
    ScriptedInput& MouseButton(long frame, int button, bool down) { return At(frame, InputEvent::MouseButton(button, down)); }
    ScriptedInput& Scroll(long frame, Vec2 delta) { return At(frame, InputEvent::Scroll(delta)); }
    ScriptedInput& TouchDown(long frame, int finger, Vec2 position);
    ScriptedInput& TouchMove(long frame, int finger, Vec2 position);
    ScriptedInput& TouchUp(long frame, int finger, Vec2 position);
    /// A finger down at `from` in `frame`, moved in equal steps to reach `to` after `frames`
    /// frames, and lifted there one frame later.
    ScriptedInput& Drag(long frame, int finger, Vec2 from, Vec2 to, long frames);
    ScriptedInput& SetAxis(long frame, std::string name, float value) { return At(frame, InputEvent::Axis(std::move(name), value)); }
    ScriptedInput& ReleaseAxis(long frame, std::string name) { return At(frame, InputEvent::Release(std::move(name))); }
    ScriptedInput& Joystick(long frame, int axis, float value) { return At(frame, InputEvent::Joystick(axis, value)); }

    const std::map<long, std::vector<InputEvent>>& events() const { return timeline; }

private:
    std::map<long, std::vector<InputEvent>> timeline;
    long nextFrame = 0;
};
} // namespace ft
