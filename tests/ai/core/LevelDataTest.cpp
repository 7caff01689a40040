// An agent written in the level format: its fields, references and enumerations by name.
#include "AiTestKit.h"

#include "ai/core/StateSkeleton.h"
#include "ai/core/TriggerSkeleton.h"
#include "engine/level/LevelLoader.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
// An agent with two states and a global trigger, wired together by path, component type and index,
// where the index counts components of that type on the object: index 1 is "Alert". The references
// in Grunt's component point to a child that comes later in the text. Component types are written
// both with and without the "AI." prefix, and both forms must load. One test loads the text as it
// stands and runs a frame; the other swaps two enumeration names for unknown ones and checks the
// reported places.
constexpr const char* agentLevel = R"({
  "format": 1,
  "objects": [
    { "name": "Player", "tag": "Player", "position": [0, 0, 10] },
    { "name": "Grunt", "position": [0, 0, 0],
      "components": [
        { "type": "AI.Novras", "sightDistance": 20, "sightFOV": 90, "health": 40,
          "initialState": { "ref": "/Grunt/States", "component": "StateSkeleton", "index": 0 },
          "states": [ { "ref": "/Grunt/States", "component": "StateSkeleton", "index": 0 },
                      { "ref": "/Grunt/States", "component": "StateSkeleton", "index": 1 } ],
          "triggers": [ { "ref": "/Grunt/States", "component": "TriggerSkeleton" } ],
          "objectFinder": { "tags": ["Player", "Ally"], "cachePoint": "EveryFrame" },
          "userVariables": [ { "name": "alerted", "varType": "Boolean", "value": "False" },
                             { "name": "ammo", "varType": "Integer", "value": "12" } ] } ],
      "children": [
        { "name": "States",
          "components": [
            { "type": "StateSkeleton", "name": "Wait", "movementSpeed": 2.5,
              "variables": [ { "changeVariableMode": "IncreaseBy", "selectedIndex": 1, "changingValue": 3 } ] },
            { "type": "AI.StateSkeleton", "name": "Alert", "itemSpawnMode": "SpawnPoint",
              "variables": [ { "changeVariableMode": "ChangeTo", "selectedIndex": 0, "changingValue": 1 } ] },
            { "type": "TriggerSkeleton", "invertResult": false,
              "transitionState": { "ref": "/Grunt/States", "component": "StateSkeleton", "index": 1 } } ] } ] }
  ]
})";

TEST(AgentLevelData, AnAgentLoadsFromTheLevelFormatAndRuns)
{
    SceneHarness h;
    std::vector<LoadProblem> problems;
    std::unique_ptr<Scene> scene = LevelLoader::BuildFromText(h.engine, agentLevel, "agent.json", problems);
    // Problems are reported before the scene is checked, so a failed load shows its reasons and
    // not just a null pointer.
    for (const LoadProblem& p : problems)
        ADD_FAILURE() << p.ToString();
    ASSERT_NE(scene, nullptr);
    h.engine.SetScene(std::move(scene));

    Novras* fsm = h.Find("Grunt").GetComponent<Novras>();
    ASSERT_NE(fsm, nullptr);
    EXPECT_FLOAT_EQ(fsm->sightDistance, 20.0f);
    EXPECT_FLOAT_EQ(fsm->health, 40.0f);
    EXPECT_FLOAT_EQ(fsm->maxHealth, 100.0f) << "fields left out keep their defaults";
    EXPECT_EQ(fsm->objectFinder->cachePoint, CachePoint::EveryFrame);
    EXPECT_EQ(fsm->objectFinder->tags, (std::vector<std::string>{"Player", "Ally"}));
    ASSERT_EQ(fsm->stateCount(), 2);
    BaseState* wait = fsm->GetStateByName("Wait");
    BaseState* alert = fsm->GetStateByName("Alert");
    ASSERT_NE(wait, nullptr);
    ASSERT_NE(alert, nullptr);
    EXPECT_FLOAT_EQ(wait->movementSpeed, 2.5f);
    EXPECT_EQ(alert->itemSpawnMode, BaseState::ItemSpawnMode::SpawnPoint);

    h.StepFrames(1);
    // Wait is entered (ammo 12 -> 15), then the always-firing global trigger switches to Alert.
    EXPECT_EQ(fsm->currentState(), alert);
    // Both entries happen within this one frame. Wait adds 3 to variable 1, and Alert then sets
    // variable 0 to 1, which a Boolean stores as "True".
    EXPECT_EQ(fsm->previousState(), wait);
    EXPECT_EQ(fsm->userVariables[1].value, "15");
    EXPECT_EQ(fsm->userVariables[0].value, "True");
    EXPECT_TRUE(fsm->userVariables[0].GetBoolValue());
    // The finder looks for two tags, but the level has no object tagged "Ally", so the player is
    // the only result. It stands 10 units away, within the sight distance of 20.
    EXPECT_EQ(fsm->objectFinder->GetTransforms().size(), 1u);
    EXPECT_EQ(fsm->GetClosestPlayerWithinSight(fsm->objectFinder->GetTransforms()), &h.Find("Player").transform());
}

TEST(AgentLevelData, BadValuesAreReportedWithTheirPlace)
{
    SceneHarness h;
    std::string text = agentLevel;
    // The 12 is the length of each quoted name including its quotes. Each name occurs once in the
    // level text; if one were renamed there, find would return npos and replace would throw.
    text.replace(text.find("\"EveryFrame\""), 12, "\"Sometimes\"");
    text.replace(text.find("\"IncreaseBy\""), 12, "\"Double\"");
    std::vector<LoadProblem> problems;
    EXPECT_EQ(LevelLoader::BuildFromText(h.engine, text, "agent.json", problems), nullptr);
    std::vector<std::string> lines;
    for (const LoadProblem& p : problems)
        lines.push_back(p.ToString());
    // Loading goes on after the first bad value, so one run reports both. This has to be an ASSERT
    // because the next lines index into the list.
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    // Indices in the place count from 0, so objects/1 is Grunt and children/0 is "States". The
    // agent's own component is reported before those of its child.
    EXPECT_NE(lines[0].find("/objects/1/components/0/objectFinder/cachePoint"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("/objects/1/children/0/components/0/variables/0/changeVariableMode"), std::string::npos)
        << lines[1];
}
} // namespace
} // namespace ft::aitest
