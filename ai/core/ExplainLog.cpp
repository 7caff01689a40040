/*
 * Keeps the latest state switches in a ring and turns one of them into a line of text. A firing
 * trigger is armed as the cause together with its numbers, the next recorded switch uses that
 * cause up, and disarming clears one that no switch took. Names are copied into fixed arrays, so a
 * record stays readable after the objects it names are gone. Once the ring is full its slots are
 * overwritten, so a pointer from LastOf may later show a different switch.
 */
#include "ai/core/ExplainLog.h"

#include "ai/core/BaseState.h"
#include "ai/core/BaseTrigger.h"
#include "ai/core/Novras.h"
#include "engine/app/Engine.h"
#include "engine/core/NumberFormat.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ft
{
namespace
{
// Text that doesn't fit is cut to N - 1 characters: a name of 40 leaves 31 and the terminator in a
// 32-byte field.
template <size_t N> void Copy(std::array<char, N>& to, std::string_view from)
{
    const size_t n = std::min(from.size(), N - 1);
    if (n > 0) // an empty view may have no data at all
        std::memcpy(to.data(), from.data(), n);
    to[n] = '\0';
}

// A string_view must not be built from a null pointer, so a null key reads as empty.
std::string_view View(const char* text) { return text ? std::string_view(text) : std::string_view(); }

// Names in a line are single words to a reader's eye: spaces would split them.
void AppendName(std::string& line, std::string_view key, std::string_view name)
{
    line += ' ';
    line += key;
    line += '=';
    if (name.empty())
    {
        line += '-';
        return;
    }
    const bool quote = name.find(' ') != std::string_view::npos;
    if (quote)
        line += '"';
    line += name;
    if (quote)
        line += '"';
}

// Two decimals are what a person reads; the log is for explaining, not for reading back.
std::string Rounded(float value)
{
    if (!std::isfinite(value))
        return FormatNumber(value);
    // 12.346 scales to 1234.6, rounds to 1235 and comes back as 12.35. In double the scaling can't
    // overflow, even for the largest float.
    return FormatNumber(std::round(static_cast<double>(value) * 100.0) / 100.0);
}
} // namespace

void TriggerReadout::SetText(const char* key, std::string_view value)
{
    textKey = key;
    Copy(text, value);
}

ExplainLog::ExplainLog(Engine& engine) : EngineService(engine) {}

void ExplainLog::Arm(Novras& agent, BaseTrigger& trigger)
{
    armedAgent = &agent;
    armedCause = &trigger;
    // Add appends after the values already there and drops what exceeds maxValues, so numbers left
    // from an earlier trigger would crowd out the new ones.
    armedReadout.Clear();
    trigger.FillReadout(agent, armedReadout);
}

void ExplainLog::Disarm(const BaseTrigger& trigger)
{
    // If another trigger has been armed since, its claim must survive this one's end.
    if (armedCause == &trigger)
    {
        armedCause = nullptr;
        armedAgent = nullptr;
    }
}

void ExplainLog::Record(Novras& agent, const BaseState* from, const BaseState* to)
{
    // The armed cause is used up by whichever switch comes first; when that is another agent's, it
    // is recorded without a cause.
    BaseTrigger* cause = armedAgent == &agent ? armedCause : nullptr;
    armedCause = nullptr;
    armedAgent = nullptr;
    size_t slot;
    if (count < capacity)
        slot = (first + count++) % capacity;
    else
    {
        // The oldest slot is reused and the next one becomes the oldest: with first at 1023, slot
        // 1023 is overwritten and first wraps to 0.
        slot = first;
        first = (first + 1) % capacity;
    }
    SwitchRecord& r = ring[slot];
    const Time& clock = engine().time;
    r.time = clock.time;
    r.frame = clock.frameCount;
    r.agent = agent.GetHandle();
    Copy(r.agentName, agent.gameObject().name);
    Copy(r.from, from ? std::string_view(from->name) : std::string_view());
    Copy(r.to, to ? std::string_view(to->name) : std::string_view());
    Copy(r.toClass, to ? to->TypeName() : std::string_view());
    // Display names are made on first use; a switch is rare enough to pay for that.
    Copy(r.trigger, cause ? std::string_view(cause->GetDisplayName()) : std::string_view());
    Copy(r.triggerClass, cause ? cause->TypeName() : std::string_view());
    // A reused slot still holds its old readout, so a switch without a cause has to clear it.
    if (cause)
        r.readout = armedReadout;
    else
        r.readout.Clear();
    if (onRecord)
        onRecord(r);
}

std::vector<const SwitchRecord*> ExplainLog::LastOf(Handle agent, size_t n) const
{
    std::vector<const SwitchRecord*> found;
    // Walking from the newest back lets the search stop after n matches; the reversal below
    // restores oldest first.
    for (size_t i = count; i-- > 0 && found.size() < n;)
        if (const SwitchRecord& r = at(i); r.agent == agent)
            found.push_back(&r);
    std::reverse(found.begin(), found.end());
    return found;
}

std::string ExplainLog::Format(const SwitchRecord& r)
{
    std::string line = "t=" + Rounded(static_cast<float>(r.time)) + " frame=" + std::to_string(r.frame);
    AppendName(line, "agent", r.agentName.data());
    AppendName(line, "from", r.from.data());
    AppendName(line, "to", r.to.data());
    if (r.trigger[0] == '\0')
        line += " trigger=-";
    else
    {
        AppendName(line, "trigger", r.trigger.data());
        line += " (";
        line += r.triggerClass.data();
        line += ')';
    }
    for (int i = 0; i < r.readout.count; ++i)
    {
        const TriggerReadout::Value& v = r.readout.values[static_cast<size_t>(i)];
        line += ' ';
        line += View(v.key);
        line += '=';
        line += Rounded(v.value);
    }
    // The key is null until SetText is called, and then no pair is written; a key with empty text
    // prints as "-".
    if (r.readout.textKey)
        AppendName(line, r.readout.textKey, r.readout.text.data());
    return line;
}
} // namespace ft
