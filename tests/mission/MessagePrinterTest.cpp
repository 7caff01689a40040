// Headless runs print each new centred message as one line, and keep doing so across level reloads.
#include "game/mission/MessagePrinter.h"

#include "engine/app/Engine.h"
#include "game/mission/GameManager.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ft
{
namespace
{
// Serves both as the engine's scene factory and as the source of the first scene, so a reload
// produces the same level with a new GameManager. The caller receives ownership.
std::unique_ptr<Scene> BuildManagerLevel(Engine& engine)
{
    auto scene = std::make_unique<Scene>(engine, "Printed");
    scene->CreateObject("GameManager").AddComponent<GameManager>();
    return scene;
}

TEST(MessagePrinter, WritesLineBreaksAsBackslashN)
{
    // The expected text holds a backslash and the letter n, two characters, so a message with line
    // breaks still fills just one line of output.
    EXPECT_EQ(MessageLine("Towers Deactivated!\nEscape to the Ship!"),
              "message: Towers Deactivated!\\nEscape to the Ship!");
    EXPECT_EQ(MessageLine("You Win!"), "message: You Win!");
}

TEST(MessagePrinter, PrintsEachNewMessageOnceAndFollowsReloads)
{
    SceneHarness harness;
    std::vector<std::string> printed;
    harness.engine.sceneFactory = BuildManagerLevel;
    harness.engine.SetScene(BuildManagerLevel(harness.engine));
    // Called only once, while the manager it first follows is lost in the reload. The third
    // expected line comes from the new level's manager, and it is printed although the same text
    // was printed before.
    PrintMissionMessages(harness.engine, [&printed](const std::string& line) { printed.push_back(line); });

    harness.StepSeconds(1.0);
    harness.scene().FindObjectOfType<GameManager>()->GameOver();
    harness.StepSeconds(5.5); // reloaded, and the fresh level has started its messages again
    const std::vector<std::string> expected = {
        "message: Deactivate the 4 towers\\nand then\\nget to the space ship!",
        "message: But, don't get caught!",
        "message: Deactivate the 4 towers\\nand then\\nget to the space ship!",
    };
    EXPECT_EQ(printed, expected) << "blank frames print nothing; the lost level never reached \"Game Over!\"";
}

TEST(MessagePrinter, WritesToStandardOutputByDefault)
{
    SceneHarness harness;
    // Attached before the level is set, the reverse of the test above, so the printer has to pick
    // up a scene that arrives later.
    PrintMissionMessages(harness.engine);
    testing::internal::CaptureStdout();
    harness.engine.SetScene(BuildManagerLevel(harness.engine));
    // The message stays up over several frames, yet the output holds it once: only a change of
    // text prints a line.
    harness.StepFrames(3);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "message: Deactivate the 4 towers\\nand then\\nget to the space ship!\n");
}
} // namespace
} // namespace ft
