#include "app/Game.h"

#include "ai/core/Novras.h"
#include "app/AgentInspector.h"
#include "app/Autopilot.h"
#include "app/CommandLine.h"
#include "app/ExplainOutput.h"
#include "app/InspectAgentOutput.h"
#include "app/LevelWatch.h"
#include "app/PlayerChoice.h"
#include "app/RegisterAll.h"
#include "app/SettingsMenu.h"
#include "app/StateHash.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/gui/Gui.h"
#include "engine/input/InputSession.h"
#include "engine/level/LevelCheck.h"
#include "engine/level/LevelLoader.h"
#include "engine/nav/NavBakeCache.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/mission/MessagePrinter.h"
#include "pause/PauseManager.h"
#include "player/TouchControls.h"
#include "presentation/PixelLook.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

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
    settings.msaaSamples = 4; // smooth edges where the context offers it; plain when it does not
    std::string error;
    if (engine.Service<Window>().Open(settings, error))
        return true;
    settings.msaaSamples = 0;
    Log::Info("Window: no 4x multisampling (" + error + "); drawing without it");
    if (engine.Service<Window>().Open(settings, error))
        return true;
    Log::Error("Window: " + error);
    return false;
}

// --screenshot: N frames of 1/60 s, the last one written as PNG or JPEG, as its name says.
int SaveScreenshot(Engine& engine, const Options& options)
{
    Picture picture;
    if (!engine.Service<Window>().RunFramesAndCapture(options.frames, 1.0 / 60.0, picture))
    {
        Log::Error("Screenshot: no frame was drawn (the game quit first)");
        return 1;
    }
    if (engine.ExitCode() != 0)
    {
        Log::Error("Screenshot: not written: the frames were not drawn as asked (see the errors above)");
        return engine.ExitCode();
    }
    std::string error;
    if (!picture.Write(options.screenshot, error))
    {
        Log::Error("Screenshot: " + error);
        return 1;
    }
    Log::Info("Screenshot: " + options.screenshot + " (" + std::to_string(picture.width) + "x" +
              std::to_string(picture.height) + ", frame " + std::to_string(options.frames) + ")");
    return engine.ExitCode();
}

// --menu: once the level's first frame has run (its components started), the game pauses through
// its pause manager and the menu asked for opens, as a tap on the pause button (and on Settings) would.
class MenuAtStart : public EngineService
{
public:
    using EngineService::EngineService;
    bool settings = false;

    void AfterUpdate(float) override
    {
        if (done || !engine().HasScene())
            return;
        done = true;
        PauseManager* pause = engine().scene().FindObjectOfType<PauseManager>();
        SettingsMenu* menu = engine().scene().FindObjectOfType<SettingsMenu>();
        if (!pause || !menu)
        {
            Log::Warning("--menu: the level has no pause manager and settings menu to open");
            return;
        }
        pause->Pause();
        if (settings)
            menu->OpenSettings();
    }

private:
    bool done = false;
};

/// True when the two names reach the same file.
bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec);
}

/// True when `path` (links resolved) lies inside the game's levels/ folder.
bool InsideLevels(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path base = fs::weakly_canonical(Paths::Root() + "/levels", ec);
    fs::path real = fs::weakly_canonical(path, ec);
    if (ec)
        return false;
    auto [end, at] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
    (void)at;
    return end == base.end();
}

/// A bad value in a replay's header is a bad option: the usage line and exit 2.
int BadOption(const std::string& error)
{
    std::fprintf(stderr, "fourtowers: %s; %s\n", error.c_str(), UsageLine());
    return 2;
}

// --record / --replay. A replay brings the seed, level, screen size and controls of its run. Replays
// are files players pass around, so their header gets the command line's checks, and the level it
// names must be one of the game's own unless --level names the level itself.
std::optional<Options> OpenInputSession(const Options& commandLine, InputSession& session, int& exitCode)
{
    std::string error;
    exitCode = 1;
    if (!session.Open(commandLine.record, commandLine.replay, error))
    {
        Log::Error(error);
        return std::nullopt;
    }
    Options o = commandLine;
    if (const RecordingHeader* h = session.replayHeader())
    {
        const std::string what = "the replay " + commandLine.replay + " holds ";
        if (!CheckSizeValue(what + "a width that", h->width, error) ||
            !CheckSizeValue(what + "a height that", h->height, error) ||
            (!h->controls.empty() && !CheckControlsValue(h->controls, error)))
        {
            exitCode = BadOption(error);
            return std::nullopt;
        }
        o.seed = h->seed;
        if (commandLine.levelGiven)
        {
            if (!h->level.empty() && !SameFile(LevelLoader::Locate(h->level), LevelLoader::Locate(commandLine.level)))
                Log::Warning("Replay: recorded on " + h->level + ", replayed on " + commandLine.level +
                             " as --level says; it may play out differently");
        }
        else if (!h->level.empty())
        {
            std::string onDisk = LevelLoader::Locate(h->level);
            if (!InsideLevels(onDisk.empty() ? Paths::Level(h->level) : onDisk))
            {
                exitCode = BadOption("the replay " + commandLine.replay + " names the level '" + h->level +
                                     "', which is not in the game's levels/ folder (name it with --level to play it)");
                return std::nullopt;
            }
            o.level = h->level;
        }
        o.width = h->width;
        o.height = h->height;
        if (!h->controls.empty())
            o.controls = h->controls;
        Log::Info("Replaying " + commandLine.replay + " (seed " + std::to_string(o.seed) + ", " + o.level + ")");
    }
    // The recording never goes over a file this run reads.
    if (!o.record.empty())
        for (const std::string& read : {LevelLoader::Locate(o.level), o.check, commandLine.replay})
            if (SameFile(o.record, read))
            {
                exitCode = BadOption("--record " + o.record + " would write over " + read + ", which this run reads");
                return std::nullopt;
            }
    return o;
}
} // namespace

// --bake: every level directly in levels/ is loaded and played for a few frames with its bakes
// run in full, and each bake is stored beside its level for the next start to load.
int BakeShippedLevels()
{
    std::vector<std::filesystem::path> levels;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Paths::Level(""), ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            levels.push_back(entry.path());
    std::sort(levels.begin(), levels.end());
    NavBakeCache::SetWriteStored(true);
    int failed = 0;
    for (const std::filesystem::path& level : levels)
    {
        Random::InitState(1);
        Engine engine;
        std::vector<LoadProblem> problems;
        if (!LevelLoader::Load(engine, level.string(), problems))
        {
            for (const LoadProblem& p : problems)
                Log::Error(p.ToString());
            ++failed;
            continue;
        }
        for (int frame = 0; frame < 3; ++frame)
            engine.Frame(1.0 / 60.0);
    }
    NavBakeCache::SetWriteStored(false);
    return failed == 0 ? 0 : 1;
}

int RunGame(const Options& commandLine)
{
    RegisterAllTypes();
    InputSession session;
    int openExit = 1;
    const std::optional<Options> opened = OpenInputSession(commandLine, session, openExit);
    if (!opened)
        return openExit;
    const Options& options = *opened;
    if (!options.check.empty())
        return RunLevelCheck(options.check);
    if (options.bake)
        return BakeShippedLevels();
    Random::InitState(options.seed);
    if (options.headless && !options.screenshot.empty())
    {
        Log::Error("--screenshot draws frames, so it cannot run with --headless");
        return 2;
    }
    // Runs that must play out the same every time (headless, the autopilot, recordings and their
    // replays, screenshots) play on the default settings: a store of their own, never the player's file.
    const bool ownSettings = options.headless || !options.autopilot.empty() || session.replaying() ||
                             !options.record.empty() || !options.screenshot.empty();
    const std::string ownSettingsFile = (std::filesystem::temp_directory_path() /
                                         ("fourtowers_settings_" + std::to_string(::getpid()) + ".json")).string();
    if (ownSettings)
    {
        std::filesystem::remove(ownSettingsFile);
        Settings::UseFile(ownSettingsFile);
    }
    struct RemoveOwnSettings
    {
        bool on;
        const std::string& file;
        ~RemoveOwnSettings()
        {
            std::error_code ec;
            if (on)
                std::filesystem::remove(file, ec);
        }
    } removeOwnSettings{ownSettings, ownSettingsFile};
    Engine engine;
    engine.headless = options.headless;
    Screen::SetSize(options.width, options.height);
    if (!options.headless && !OpenWindow(engine, options))
        return 1;
    // Windowed runs print them too, so a run in a window can be checked against a headless one.
    PrintMissionMessages(engine); // before the first level, so its messages print too
    if (options.headless)
        engine.Service<StateHash>();
    AudioDevice::Get(engine); // opened once for the whole run; survives level reloads
    Gui::Get(engine);         // the label pass, which also draws the canvases
    // The recording starts once the level has loaded, so a run that cannot start leaves no file.
    const RecordingHeader header{options.seed, options.level, Screen::width(), Screen::height(), options.controls};
    if (!session.Attach(engine, header, false))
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
    if (!options.menu.empty())
        engine.Service<MenuAtStart>().settings = options.menu == "settings";
    if (!session.StartRecording(engine, header))
        return 1;
    if (Autopilot::Mode mode; Autopilot::ParseMode(options.autopilot, mode))
        engine.Service<Autopilot>().Start(mode);
    int exitCode = 0;
    if (session.replaying())
    {
        session.RunReplay(engine);
        exitCode = engine.ExitCode();
    }
    else if (!options.screenshot.empty())
        exitCode = SaveScreenshot(engine, options);
    else if (!options.headless)
        exitCode = engine.Service<Window>().RunUntilQuit();
    else
    {
        engine.RunHeadless(options.secondsGiven ? options.seconds : 10.0);
        exitCode = engine.ExitCode();
    }
    // A recording that could not be written whole is a failed run, whatever the game did.
    if (!session.FinishRecording() && exitCode == 0)
        exitCode = 1;
    if (const StateHash* hash = engine.FindService<StateHash>())
    {
        std::fprintf(stdout, "%s\n", hash->Line().c_str());
        std::fflush(stdout);
    }
    return exitCode;
}
} // namespace ft
