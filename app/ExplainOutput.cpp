#include "app/ExplainOutput.h"

#include "ai/core/ExplainLog.h"
#include "engine/app/Engine.h"
#include "game/mission/GameManager.h"

#include <cstdio>
#include <memory>

namespace ft
{
namespace
{
using Sink = std::shared_ptr<std::function<void(const std::string&)>>;

// The switch into the state that ended the game is the one being entered as the game ends: the
// log records a switch before its entry runs, so it is the newest record, made this very frame.
void ReportCatch(Engine& engine, ExplainLog& log, const Sink& write)
{
    if (log.size() == 0 || log.at(log.size() - 1).frame != engine.time.frameCount)
    {
        (*write)("explain: Game Over, but no agent switched this frame");
        return;
    }
    const SwitchRecord& caught = log.at(log.size() - 1);
    (*write)(std::string("explain: caught by ") + caught.agentName.data() + "; its last switches:");
    for (const SwitchRecord* r : log.LastOf(caught.agent, caughtReportSwitches))
        (*write)("explain: " + ExplainLog::Format(*r));
}
} // namespace

void PrintExplanations(Engine& engine, bool everySwitch, bool onGameOver, std::function<void(const std::string&)> write)
{
    Sink sink = std::make_shared<std::function<void(const std::string&)>>(
        write ? std::move(write) : [](const std::string& line) {
            std::fprintf(stdout, "%s\n", line.c_str());
            std::fflush(stdout);
        });
    ExplainLog& log = engine.Service<ExplainLog>();
    if (everySwitch)
        log.onRecord = [sink](const SwitchRecord& r) { (*sink)("explain: " + ExplainLog::Format(r)); };
    if (!onGameOver)
        return;
    auto follow = [&engine, &log, sink](Scene& scene) {
        for (GameManager* manager : scene.FindObjectsOfType<GameManager>(true))
            manager->onGameOver.Add([&engine, &log, sink] { ReportCatch(engine, log, sink); });
    };
    if (engine.HasScene())
        follow(engine.scene());
    engine.onSceneLoaded.Add(follow);
}
} // namespace ft
