#pragma once
// --inspect-agent NAME: the inspector's fields of one agent as "inspect: ..." lines, once a second of
// game time, so a run without a screen (or a test) can follow an agent.
#include "engine/scene/FrameHooks.h"

#include <functional>
#include <string>

namespace ft
{
class InspectAgentOutput : public EngineService
{
public:
    explicit InspectAgentOutput(Engine& engine) : EngineService(engine) {}

    /// Starts printing the agent named `name` (its object's name); `write` defaults to stdout.
    void Start(std::string name, std::function<void(const std::string&)> write = {});

    void AfterUpdate(float dt) override;

private:
    std::string agentName;
    std::function<void(const std::string&)> sink;
    double nextTime = 0.0;
    bool warnedMissing = false;
};
} // namespace ft
