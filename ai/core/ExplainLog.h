#pragma once
// The explain log: every state switch of every agent, the trigger that made it and the numbers that
// trigger tested, kept in a fixed ring (nothing is allocated per switch). Nothing records unless
// something asks for it (--explain, the Game Over report, the inspector): agents look for the log
// once, when they start, and skip it entirely while there is none.
#include "engine/scene/FrameHooks.h"
#include "engine/scene/Handle.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ft
{
class BaseState;
class BaseTrigger;
class Novras;

/// What a trigger tells of the test that fired it: a few named numbers and one short text (for
/// sight, what the ray met first). Keys are literals, so nothing is copied but the text.
struct TriggerReadout
{
    struct Value
    {
        const char* key = nullptr;
        float value = 0.0f;
    };
    static constexpr int maxValues = 4;
    std::array<Value, maxValues> values{};
    int count = 0;
    const char* textKey = nullptr;
    std::array<char, 32> text{};

    void Add(const char* key, float value)
    {
        if (count < maxValues)
            values[static_cast<size_t>(count++)] = {key, value};
    }
    void SetText(const char* key, std::string_view value);
    void Clear() { *this = TriggerReadout{}; }
};

struct SwitchRecord
{
    double time = 0.0;
    long frame = 0;
    Handle agent;
    std::array<char, 32> agentName{};
    std::array<char, 32> from{};
    std::array<char, 32> to{};
    std::array<char, 32> toClass{};
    std::array<char, 40> trigger{};
    std::array<char, 40> triggerClass{};
    TriggerReadout readout;
};

class ExplainLog : public EngineService
{
public:
    static constexpr size_t capacity = 1024;

    explicit ExplainLog(Engine& engine);

    /// A trigger of `agent` has fired: it fills the readout now, before its own reaction to firing
    /// (a timer starts its wait again there), and the switch it makes next names it as the cause.
    void Arm(Novras& agent, BaseTrigger& trigger);
    /// The trigger's transition is over (made, refused or absent): later switches are not its doing.
    void Disarm(const BaseTrigger& trigger);
    /// Called by every switch of an agent while the log exists, before the state is left; takes the
    /// armed cause when it is this agent's, so a switch made inside the new state's entry has none.
    void Record(Novras& agent, const BaseState* from, const BaseState* to);

    size_t size() const { return count; }
    /// Oldest first.
    const SwitchRecord& at(size_t i) const { return ring[(first + i) % capacity]; }
    /// The last `n` switches of one agent, oldest first.
    std::vector<const SwitchRecord*> LastOf(Handle agent, size_t n) const;

    /// Each switch as it is recorded (--explain).
    std::function<void(const SwitchRecord&)> onRecord;

    /// One line: "t=12.35 frame=741 agent=Guard1 from=Patrol to=Seek trigger=... (Class) distance=8.2 ...".
    static std::string Format(const SwitchRecord& record);

private:
    std::array<SwitchRecord, capacity> ring{};
    const Novras* armedAgent = nullptr;
    BaseTrigger* armedCause = nullptr;
    TriggerReadout armedReadout;
    size_t first = 0;
    size_t count = 0;
};
} // namespace ft
