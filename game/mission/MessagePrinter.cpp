/*
 * Listens to the label changes of every GameManager in the current scene and in each scene loaded
 * later, and passes each non-empty label on as one line of text. The listeners share ownership of
 * a single writer, so it lives as long as one of them does.
 */
#include "game/mission/MessagePrinter.h"

#include "engine/app/Engine.h"
#include "game/mission/GameManager.h"

#include <cstdio>
#include <memory>

namespace ft
{
std::string MessageLine(const std::string& text)
{
    std::string line = "message: ";
    // Each line break grows by one character, so the 8 spare ones cover eight breaks before the
    // string may have to reallocate.
    line.reserve(line.size() + text.size() + 8);
    for (char c : text)
    {
        if (c == '\n')
            line += "\\n";
        else
            line += c;
    }
    return line;
}

namespace
{
void WriteToStdout(const std::string& line)
{
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

void Follow(Scene& scene, const std::shared_ptr<std::function<void(const std::string&)>>& write)
{
    // Inactive ones too: a level may switch its manager on later.
    for (GameManager* manager : scene.FindObjectsOfType<GameManager>(true))
        manager->onLabelChanged.Add([write](const std::string& text) {
            // The empty text that clears the screen between messages is skipped.
            if (!text.empty())
                (*write)(MessageLine(text));
        });
}
} // namespace

void PrintMissionMessages(Engine& engine, std::function<void(const std::string&)> write)
{
    auto sink = std::make_shared<std::function<void(const std::string&)>>(write ? std::move(write) : WriteToStdout);
    // The callback below covers later loads; a scene that is already there has to be followed now.
    if (engine.HasScene())
        Follow(engine.scene(), sink);
    engine.onSceneLoaded.Add([sink](Scene& scene) { Follow(scene, sink); });
}
} // namespace ft
