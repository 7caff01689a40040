/*
 * Charges wall-clock time to whichever system is current. Each switch reads the clock once, and
 * that reading ends one interval and starts the next, so nothing within a frame is lost or counted
 * twice. Components and hooks find their system through per-class tables filled on first sight.
 */
#include "engine/app/FrameProfile.h"

#include "engine/scene/Component.h"
#include "engine/scene/FrameHooks.h"

namespace ft
{
FrameProfile::FrameProfile() { System("other"); }

int FrameProfile::System(std::string_view name)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    names.emplace_back(name);
    totals.push_back(0.0);
    return static_cast<int>(names.size() - 1);
}

void FrameProfile::BeginFrame()
{
    since = Clock::now();
    current = 0;
}

void FrameProfile::EndFrame()
{
    // Charges the tail of the frame to whatever ran last. The time until the next BeginFrame goes
    // to no system, since BeginFrame restarts the interval.
    Switch(0);
    ++frameCount;
}

void FrameProfile::Switch(int system)
{
    const Clock::time_point now = Clock::now();
    totals[static_cast<size_t>(current)] += std::chrono::duration<double>(now - since).count();
    since = now;
    current = system;
}

void FrameProfile::EnterComponent(const Component& c)
{
    const TypeInfo* type = c.GetType();
    auto it = byClass.find(type);
    if (it == byClass.end())
    {
        const int system = componentSystem ? componentSystem(*this, type) : 0;
        it = byClass.emplace(type, system < 0 ? 0 : system).first;
    }
    Enter(it->second);
}

void FrameProfile::EnterHook(const FrameHooks& h)
{
    const std::type_info* type = &typeid(h);
    auto it = byHook.find(type);
    if (it == byHook.end())
    {
        const int system = hookSystem ? hookSystem(*this, h) : 0;
        it = byHook.emplace(type, system < 0 ? 0 : system).first;
    }
    Enter(it->second);
}

void FrameProfile::Reset()
{
    // Names and class tables stay, so system numbers handed out earlier remain valid.
    for (double& t : totals)
        t = 0.0;
    frameCount = 0;
}
} // namespace ft
