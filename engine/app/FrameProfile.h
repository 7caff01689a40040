#pragma once
// Where a frame's time goes, system by system (physics, navigation, agents, audio, ...). Off unless
// someone (a benchmark) hands one to the engine; then the frame loop charges the time between one
// switch of system and the next to the system that ran, so the systems' times add up to the frame
// and the clock is read only where the running system changes.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace ft
{
class Component;
class FrameHooks;
struct TypeInfo;

class FrameProfile
{
public:
    using Clock = std::chrono::steady_clock;

    FrameProfile();

    /// The system of that name, added when new. System 0 is "other".
    int System(std::string_view name);
    const std::vector<std::string>& systemNames() const { return names; }

    /// Which system a component class's hooks or a frame hook belong to; asked once per class or
    /// hook. Unset, or answering a negative number: "other".
    std::function<int(FrameProfile&, const TypeInfo*)> componentSystem;
    std::function<int(FrameProfile&, const FrameHooks&)> hookSystem;

    // Called by the frame loop.
    void BeginFrame();
    void EndFrame();
    void Enter(int system)
    {
        if (system != current)
            Switch(system);
    }
    void EnterComponent(const Component& c);
    void EnterHook(const FrameHooks& h);

    /// Seconds charged to each system over all frames since the last Reset, and the frame count.
    const std::vector<double>& seconds() const { return totals; }
    long frames() const { return frameCount; }
    void Reset();

private:
    void Switch(int system);

    std::vector<std::string> names;
    std::vector<double> totals;
    std::unordered_map<const TypeInfo*, int> byClass;
    std::unordered_map<const std::type_info*, int> byHook; // by class: hooks come and go with scenes
    Clock::time_point since{};
    int current = 0;
    long frameCount = 0;
};
} // namespace ft
