// --player motor: the demo played with the character-motor player in place of the rigid-body one.
#include "app/CommandLine.h"
#include "app/PlayerChoice.h"
#include "engine/level/JsonText.h"
#include "engine/level/LevelLoader.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/mission/GameManager.h"
#include "game/mission/PlayerStats.h"
#include "harness/SceneHarness.h"
#include "player/CharacterMotor.h"
#include "player/FPSInputController.h"
#include "player/Velmor.h"

#include <gtest/gtest.h>

using namespace ft;

namespace
{
// Checks the motor player at three levels: the command line that chooses it, the swap made on the
// level's JSON, and the demo loaded and played with it. The swap test works on a JSON value alone,
// while LoadDemo goes through the whole load and hands back the tagged player for the play test.
// That test then settles the player on the ground, walks it into a tower and reloads, so its steps
// depend on their order.
struct PlayerChoiceTest : ::testing::Test
{
    SceneHarness h;
    // Fifty frames a second, which makes the 150 frames of the tower walk below three seconds.
    PlayerChoiceTest() { h.frameDt = 0.02; }

    GameObject& LoadDemo()
    {
        std::vector<LoadProblem> problems;
        EXPECT_TRUE(PlayerChoice::LoadWithMotorPlayer(h.engine, "levels/demo.json", problems));
        for (const LoadProblem& p : problems)
            ADD_FAILURE() << p.ToString();
        GameObject* player = h.scene().FindWithTag("Player");
        // A fatal gtest assertion can't be used in a function that returns a value, so a missing
        // player ends the test by an exception instead of a null reference.
        if (!player)
            throw std::runtime_error("no player in the demo");
        return *player;
    }
};

TEST_F(PlayerChoiceTest, TheCommandLineTakesThePlayerAndKeepsTheAutopilotWithTheRigidBody)
{
    struct Case
    {
        std::vector<std::string> args;
        bool ok;
        std::string player;
    } const cases[] = {
        {{}, true, "rigidbody"},
        {{"--player", "motor"}, true, "motor"},
        {{"--player", "rigidbody", "--autopilot", "win"}, true, "rigidbody"},
        {{"--player", "wheels"}, false, ""},
        {{"--player"}, false, ""},
        {{"--player", "motor", "--autopilot", "win"}, false, ""},
    };
    for (const Case& c : cases)
    {
        std::string error;
        const auto options = ParseCommandLine(c.args, error);
        // The empty argument list has no last element, so it is tested before back() is called for
        // the message.
        EXPECT_EQ(options.has_value(), c.ok) << (c.args.empty() ? "" : c.args.back()) << ": " << error;
        if (options)
            EXPECT_EQ(options->player, c.player);
        else
            EXPECT_FALSE(error.empty());
    }
}

TEST_F(PlayerChoiceTest, TheSwapKeepsThePoseHitZoneAndCameraSettingsAndDropsTheRigidBodysOwn)
{
    nlohmann::json level = nlohmann::json::parse(R"({
      "format": 1,
      "objects": [
        { "name": "Group", "children": [
          { "template": "templates/player.json", "name": "Player", "position": [1, 2, 3],
            "components": [ { "type": "CapsuleCollider", "isTrigger": true } ],
            "override": [ { "path": ".", "type": "Velmor", "fields": { "walkSpeed": 4 } },
                          { "path": ".", "type": "RigidBody", "fields": { "mass": 2 } },
                          { "path": "Head/Camera", "type": "Camera", "fields": { "fieldOfView": 65 } } ] } ] },
        { "template": "templates/grunt.json", "name": "Grunt" }
      ]
    })");
    // The value is changed in place and the result counts the players swapped: one here, found
    // inside a group's children, while the grunt beside the group keeps its template.
    EXPECT_EQ(PlayerChoice::SwapToMotorPlayer(level), 1);
    const nlohmann::json& player = level["objects"][0]["children"][0];
    EXPECT_EQ(player["template"], PlayerChoice::motorTemplate);
    EXPECT_EQ(player["position"], nlohmann::json::parse("[1, 2, 3]"));
    // The trigger capsule added by the level stays. Of the three overrides, those for Velmor and
    // RigidBody go, as the motor player has neither component, and the camera's remains.
    EXPECT_EQ(player["components"].size(), 1u);
    ASSERT_EQ(player["override"].size(), 1u);
    EXPECT_EQ(player["override"][0]["type"], "Camera");
    EXPECT_EQ(level["objects"][1]["template"], "templates/grunt.json");
}

TEST_F(PlayerChoiceTest, TheDemoPlaysWithTheMotorPlayerWhichTheMissionTreatsAlike)
{
    GameObject& player = LoadDemo();
    EXPECT_EQ(player.name, "Player");
    EXPECT_EQ(player.GetComponent<Velmor>(), nullptr);
    EXPECT_EQ(player.GetComponent<RigidBody>(), nullptr);
    ASSERT_NE(player.GetComponent<CharacterMotor>(), nullptr);
    EXPECT_NE(player.GetComponent<FPSInputController>(), nullptr);
    EXPECT_NE(player.GetComponent<CharacterController>(), nullptr);
    ASSERT_NE(player.GetComponent<PlayerStats>(), nullptr);
    Transform* zone = player.transform().Find("HitZone");
    ASSERT_NE(zone, nullptr) << "the level's hit zone came along";
    const CapsuleCollider* hitZone = zone->gameObject().GetComponent<CapsuleCollider>();
    ASSERT_NE(hitZone, nullptr);
    EXPECT_TRUE(hitZone->isTrigger);
    ASSERT_NE(Camera::Main(h.scene()), nullptr);
    EXPECT_FLOAT_EQ(Camera::Main(h.scene())->fieldOfView, 65.0f) << "the level's camera settings too";

    // Two seconds, or 100 frames, let the player come to rest before its ground contact is read.
    h.StepSeconds(2.0);
    CharacterMotor& motor = *player.GetComponent<CharacterMotor>();
    EXPECT_TRUE(motor.grounded) << "standing on the demo's ground";
    EXPECT_TRUE(h.UnexpectedErrors().empty());

    // Walking into a tower switches it off, as the rigid-body player does.
    GameManager* manager = h.scene().Find("GameManager")->GetComponent<GameManager>();
    ASSERT_NE(manager, nullptr);
    const Vec3 tower = h.scene().Find("GameManager/Tower1")->transform().position();
    // Starts four units short of the tower along z and keeps the height the player settled at, so
    // walking towards +z leads straight into it.
    player.transform().SetPosition(Vec3(tower.x, player.transform().position().y, tower.z - 4.0f));
    // Stops at the first tower switched off, and gives up after 150 frames so that a blocked
    // player fails the check below rather than hanging the test.
    for (int i = 0; i < 150 && manager->towersDeactivated == 0; ++i)
    {
        motor.inputMoveDirection = Vec3(0, 0, 1);
        h.StepFrames(1);
    }
    EXPECT_EQ(manager->towersDeactivated, 1);

    // A reload builds the motor player again.
    h.engine.RequestReload();
    h.StepFrames(2);
    // Looked up again by tag, because the reference from before the reload belongs to the old
    // scene.
    GameObject* reloaded = h.scene().FindWithTag("Player");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_NE(reloaded->GetComponent<CharacterMotor>(), nullptr);
}

TEST_F(PlayerChoiceTest, ABrokenLevelIsReportedWhereTheFileIsBroken)
{
    std::vector<LoadProblem> problems;
    // The file does not exist, so the load must return false and its first problem must name the
    // path asked for.
    EXPECT_FALSE(PlayerChoice::LoadWithMotorPlayer(h.engine, "levels/test/no_such_level.json", problems));
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].ToString().find("no_such_level.json"), std::string::npos);
}
} // namespace
