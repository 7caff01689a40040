#pragma once
// Common base of the agent controller, its states and its triggers: a display name for designers
// and messages, and a persistent save id.
#include "engine/scene/Component.h"
#include "engine/time/Time.h"

#include <memory>
#include <string>

namespace ft
{
class AIComponent : public Component
{
private:
    // Read every frame by every agent, state and trigger: next to the vtable pointer.
    mutable const Time* clock = nullptr;

public:
    /// Persistent id; -1 until one is handed out. Level data.
    int saveId = -1;

    /// The registered class name qualified by its module ("AI.Novras"); concrete states and
    /// triggers return a short fixed name instead.
    virtual std::string DefaultDisplayName() const;
    virtual const std::string& GetDisplayName();
    virtual void SetDisplayName(const std::string& newDisplayName);

    /// The save id, handing out a new one the first time.
    int GetSaveID();
    /// Stores the id and keeps the distributor from handing it out again.
    void SetSaveID(int id);

    static void Describe(TypeBuilder<AIComponent>& type);

protected:
    AIComponent() = default;

    /// Scene time now, seconds.
    double Now() const { return Clock().time; }
    /// The engine's clocks; kept after the first use, so per-frame reads skip the walk to the engine.
    const Time& Clock() const { return clock ? *clock : FindClock(); }

    // Filled from DefaultDisplayName on first use: the class is only fully known after construction.
    // Out of line: names are for designers and messages, and the fields every frame reads then
    // start right after the header, in its cache line or the next.
    std::unique_ptr<std::string> displayName;

private:
    const Time& FindClock() const;
};
} // namespace ft
