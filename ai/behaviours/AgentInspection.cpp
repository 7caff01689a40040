/*
 * Turns an agent's current condition into an ordered list of key and value texts, and joins such a
 * list into one line. InspectAgent reads the agent directly for states, health, variables and
 * movement, takes the timing and trigger details from the newest switch record in the log, and
 * runs a fresh sight check. The log is optional: without a record, the time in state shows as "?"
 * and the trigger as "-".
 */
#include "ai/behaviours/AgentInspection.h"

#include "ai/behaviours/SightReadout.h"
#include "ai/core/BaseState.h"
#include "ai/core/ExplainLog.h"
#include "ai/core/MovementSupport.h"
#include "ai/core/Novras.h"
#include "engine/app/Engine.h"
#include "engine/core/NumberFormat.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace ft
{
namespace
{
std::string Number(double value)
{
    // Infinite and not-a-number values go to the formatter as they are; the others are rounded to
    // two decimals, so 3.14159 becomes 314 after scaling and then 3.14.
    if (!std::isfinite(value))
        return FormatNumber(value);
    return FormatNumber(std::round(value * 100.0) / 100.0);
}

std::string Point(const Vec3& p)
{
    return Number(static_cast<double>(p.x)) + "," + Number(static_cast<double>(p.y)) + "," +
           Number(static_cast<double>(p.z));
}

std::string NameOf(const BaseState* state) { return state ? state->name : std::string("-"); }
} // namespace

std::vector<InspectField> InspectAgent(Novras& fsm, const ExplainLog* log)
{
    std::vector<InspectField> fields;
    fields.push_back({"agent", fsm.gameObject().name});
    fields.push_back({"state", NameOf(fsm.currentState())});
    // Stays null when there is no log or it holds no switch for this agent; the lines below test
    // it before each use.
    const SwitchRecord* last = nullptr;
    if (log)
        if (const auto found = log->LastOf(fsm.GetHandle(), 1); !found.empty())
            last = found.front();
    // Time since the last recorded switch: a switch at 12.5 read at 20 gives 7.5.
    fields.push_back({"for", last ? Number(fsm.engine().time.time - last->time) : std::string("?")});
    fields.push_back({"previous", NameOf(fsm.previousState())});
    // A record with an empty trigger text counts as having no trigger, so its readout numbers are
    // left out too.
    if (last && last->trigger[0] != '\0')
    {
        fields.push_back({"trigger", last->trigger.data()});
        for (int i = 0; i < last->readout.count; ++i)
        {
            const TriggerReadout::Value& v = last->readout.values[static_cast<size_t>(i)];
            fields.push_back({std::string("trigger.") + v.key, Number(static_cast<double>(v.value))});
        }
        if (last->readout.textKey)
            fields.push_back({std::string("trigger.") + last->readout.textKey, last->readout.text.data()});
    }
    else
        fields.push_back({"trigger", "-"});
    fields.push_back({"health", Number(static_cast<double>(fsm.GetHealthValue()))});
    for (const NovraVariable& v : fsm.userVariables)
        fields.push_back({"var." + v.name, v.value});
    fields.push_back({"position", Point(AgentPosition(fsm))});
    fields.push_back({"destination", Point(fsm.currentDestination())});
    const SightLook look = LookAtTargets(fsm, fsm.objectFinder->GetTransforms(), nullptr);
    // The target is tested first because clear and firstHit are only of interest when there is a
    // target to look at.
    fields.push_back({"sight", !look.target ? "none" : look.clear ? "clear" : "blocked"});
    if (look.target)
        fields.push_back({"sight.hit", look.firstHit});
    return fields;
}

std::string InspectLine(const std::vector<InspectField>& fields)
{
    std::string line = "inspect:";
    for (const InspectField& f : fields)
    {
        line += ' ';
        line += f.key;
        line += '=';
        // An empty value is quoted as well, so the key is followed by a visible "" and not by the
        // next field.
        const bool quote = f.value.empty() || f.value.find(' ') != std::string::npos;
        if (quote)
            line += '"';
        line += f.value;
        if (quote)
            line += '"';
    }
    return line;
}
} // namespace ft
