#include "app/Game.h"

#include "app/AgentInspector.h"
#include "app/Autopilot.h"
#include "app/ExplainOutput.h"
#include "app/InspectAgentOutput.h"
#include "app/LevelWatch.h"
#include "app/PlayerChoice.h"
#include "app/RegisterAll.h"
#include "ai/core/Novras.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/gui/Gui.h"
#include "engine/input/InputSession.h"
#include "engine/level/LevelCheck.h"
#include "engine/level/LevelLoader.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/mission/MessagePrinter.h"
#include "player/TouchControls.h"
#include "presentation/PixelLook.h"

namespace ft
{
namespace
{
// The level named on the command line (or the default one) becomes the active scene; reloads
// build it again from its file.
bool StartLevel(Engine& engine, const Options& options)
{
    if (!options.levelGiven && LevelLoader::Locate(options.level).empty())
    {
        Log::Info("No level at " + options.level + "; starting with an empty scene");
        engine.NewScene("Empty");
        return true;
    }
    std::vector<LoadProblem> problems;
    const bool loaded = options.player == "motor" ? PlayerChoice::LoadWithMotorPlayer(engine, options.level, problems)
                                                  : LevelLoader::Load(engine, options.level, problems);
    if (loaded)
        return true;
    for (const LoadProblem& p : problems)
        Log::Error(p.ToString());
    return false;
}

// The window (and its GL context) comes before the level, so cameras see the real screen size
// from their first frame.
bool OpenWindow(Engine& engine, const Options& options)
{
    WindowSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    std::string error;
    if (engine.Service<Window>().Open(settings, error))
        return true;
    Log::Error("Window: " + error);
    return false;
}

// --screenshot: N frames of 1/60 s, the last one written as a PNG.
int SaveScreenshot(Engine& engine, const Options& options)
{
    Picture picture;
    if (!engine.Service<Window>().RunFramesAndCapture(options.frames, 1.0 / 60.0, picture))
    {
        Log::Error("Screenshot: no frame was drawn (the game quit first)");
        return 1;
    }
    std::string error;
    if (!picture.WritePng(options.screenshot, error))
    {
        Log::Error("Screenshot: " + error);
        return 1;
    }
    Log::Info("Screenshot: " + options.screenshot + " (" + std::to_string(picture.width) + "x" +
              std::to_string(picture.height) + ", frame " + std::to_string(options.frames) + ")");
    return engine.ExitCode();
}

// --record / --replay. A replay brings the seed, level, screen size and controls of its run.
std::optional<Options> OpenInputSession(const Options& commandLine, InputSession& session)
{
    std::string error;
    if (!session.Open(commandLine.record, commandLine.replay, error))
    {
        Log::Error(error);
        return std::nullopt;
    }
    Options o = commandLine;
    if (const RecordingHeader* h = session.replayHeader())
    {
        o.seed = h->seed;
        if (!h->level.empty())
            o.level = h->level;
        o.width = h->width;
        o.height = h->height;
        if (!h->controls.empty())
            o.controls = h->controls;
        Log::Info("Replaying " + commandLine.replay + " (seed " + std::to_string(o.seed) + ", " + o.level + ")");
    }
    return o;
}
} // namespace

int RunGame(const Options& commandLine)
{
    RegisterAllTypes();
    InputSession session;
    const std::optional<Options> opened = OpenInputSession(commandLine, session);
    if (!opened)
        return 1;
    const Options& options = *opened;
    if (!options.check.empty())
        return RunLevelCheck(options.check);
    Random::InitState(options.seed);
    if (options.headless && !options.screenshot.empty())
    {
        Log::Error("--screenshot draws frames, so it cannot run with --headless");
        return 2;
    }
    Engine engine;
    engine.headless = options.headless;
    Screen::SetSize(options.width, options.height);
    if (!options.headless && !OpenWindow(engine, options))
        return 1;
    // Windowed runs print them too, so a run in a window can be checked against a headless one.
    PrintMissionMessages(engine); // before the first level, so its messages print too
    AudioDevice::Get(engine); // opened once for the whole run; survives level reloads
    Gui::Get(engine);         // the label pass, which also draws the canvases
    if (!session.Attach(engine, {options.seed, options.level, Screen::width(), Screen::height(), options.controls}))
        return 1;
    if (options.controls == "keyboard") // every load and reload, before the player starts
        engine.onSceneLoaded.Add([](Scene& scene) { TouchControls::Remove(scene); });
    if (options.controls == "keyboard") // the demo's on-screen buttons go with the stick
        engine.onSceneLoaded.Add([](Scene& scene) {
            if (GameObject* buttons = scene.Find("TouchControls"))
                scene.DestroyImmediate(buttons);
        });
    if (options.look == "pixel") // every load and reload: the level's main camera gets the pixel look
        engine.onSceneLoaded.Add([](Scene& scene) { PixelLook::Apply(scene); });
    // Headless runs always keep the log, for the report of a lost game; it costs only at switches.
    if (options.headless || options.explain || options.inspect || !options.inspectAgent.empty())
        PrintExplanations(engine, options.explain, options.headless);
    if (options.inspect) // every load and reload; with --inspect-agent its panel starts open
        engine.onSceneLoaded.Add([name = options.inspectAgent](Scene& scene) {
            AgentInspector& inspector = AgentInspector::AddTo(scene);
            for (Novras* agent : scene.FindObjectsOfType<Novras>())
                if (!name.empty() && agent->gameObject().name == name)
                    inspector.Open(*agent);
        });
    if (!StartLevel(engine, options))
        return 1;
    if (!options.inspectAgent.empty())
        engine.Service<InspectAgentOutput>().Start(options.inspectAgent);
    if (options.watch)
        engine.Service<LevelWatch>().Start(options.level);
    if (Autopilot::Mode mode; Autopilot::ParseMode(options.autopilot, mode))
        engine.Service<Autopilot>().Start(mode);
    if (session.replaying())
    {
        session.RunReplay(engine);
        return engine.ExitCode();
    }
    if (!options.screenshot.empty())
        return SaveScreenshot(engine, options);
    if (!options.headless)
        return engine.Service<Window>().RunUntilQuit();
    engine.RunHeadless(options.secondsGiven ? options.seconds : 10.0);
    return engine.ExitCode();
}
} // namespace ft
