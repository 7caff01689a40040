/*
 * Writes one agent's inspection line about once per second of game time, from a hook that runs
 * after the frame's update. It stays idle until Start gives it a name. AfterUpdate looks the agent
 * up by its object's name for each line, so it holds no pointer that a scene change could leave
 * dangling.
 */
#include "app/InspectAgentOutput.h"

#include "ai/behaviours/AgentInspection.h"
#include "ai/core/ExplainLog.h"
#include "ai/core/Novras.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <cstdio>

namespace ft
{
void InspectAgentOutput::Start(std::string name, std::function<void(const std::string&)> write)
{
    agentName = std::move(name);
    sink = write ? std::move(write) : [](const std::string& line) {
        std::fprintf(stdout, "%s\n", line.c_str());
        std::fflush(stdout);
    };
    // Makes the first line due at once.
    nextTime = engine().time.time;
}

void InspectAgentOutput::AfterUpdate(float)
{
    Engine& e = engine();
    if (agentName.empty() || !e.HasScene() || e.time.time < nextTime)
        return;
    // A reload starts the clock again; keep to whole seconds of the running level.
    while (nextTime <= e.time.time)
        nextTime += 1.0;
    if (nextTime - e.time.time > 1.0 + 1e-9)
        nextTime = e.time.time + 1.0;
    for (Novras* agent : e.scene().FindObjectsOfType<Novras>())
        if (agent->gameObject().name == agentName)
        {
            sink(InspectLine(InspectAgent(*agent, e.FindService<ExplainLog>())));
            warnedMissing = false;
            return;
        }
    // One warning per absence: finding the agent again clears the flag.
    if (!warnedMissing)
        Log::Warning("--inspect-agent: no agent named '" + agentName + "' in the level");
    warnedMissing = true;
}
} // namespace ft
