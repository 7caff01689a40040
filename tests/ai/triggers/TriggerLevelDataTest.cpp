// The triggers as level data: the fields a new component writes (names and defaults), the names
// designers give the classes, and an agent whose triggers come from a level file.
#include "TriggerTestKit.h"

#include "ai/behaviours/CheckVariableTrigger.h"
#include "ai/behaviours/GoToRandomStateTrigger.h"
#include "ai/behaviours/KeyUpTrigger.h"
#include "ai/behaviours/WithinDistanceTrigger.h"
#include "engine/level/LevelLoader.h"
#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <set>

namespace ft::aitest
{
namespace
{
/// The fields a class adds to the trigger base, as a new component writes them.
nlohmann::json OwnFields(const TypeInfo& type)
{
    // The base's field names are gathered first because AllFields on a trigger class can list
    // inherited fields too. Matching is by name, so a field that reuses a base name would be left
    // out of the result.
    const TypeInfo* base = TypeRegistry::Global().Find("BaseTrigger");
    std::set<std::string> inherited;
    for (const FieldInfo* f : base->AllFields())
        inherited.insert(f->name);
    // A component that has just been created and belongs to no object still holds its initial
    // values, so what it saves are the defaults. It is destroyed on return; the JSON keeps copies.
    std::unique_ptr<Component> fresh = type.create();
    SaveContext ctx;
    nlohmann::json out = nlohmann::json::object();
    for (const FieldInfo* f : type.AllFields())
        if (!inherited.contains(f->name))
            out[f->name] = f->save(fresh.get(), ctx);
    return out;
}

// Each row is checked in two ways: the saved fields of a detached component against the JSON text,
// then the display name of one added to a scene object. A failed ASSERT leaves the whole test, so
// the rows after it go unchecked.
TEST(TriggerLevelData, EveryTriggerWritesItsFieldsWithTheirDefaults)
{
    struct Case
    {
        // Name passed to the registry. Two rows carry no "AI." prefix because those classes are
        // registered without it, which the checks after the loop confirm.
        const char* type;
        // Not derivable from the type name by one rule: some rows expect words such as "Path
        // Status", others the qualified type name itself.
        const char* displayName;
        // JSON object of the fields the class adds to the base; "{}" means it adds none. Keys are
        // compared exactly as spelled, since level files use the same names.
        const char* fields;
    } const cases[] = {
        {"AI.InPlayerViewTrigger", "In Player View", R"({"updateViewBounds": "Awake"})"},
        {"AI.LineOfSightTrigger", "Line Of Sight", R"({"sightTransformOverride": null})"},
        {"AI.NoPlayerInSightTrigger", "No Player In Sight", R"({"triggerAfterTime": 0})"},
        {"AI.IsObstructedFromPlayers", "Is Obstructed From Players", R"({"maximumCheckDistance": 100})"},
        {"AI.WithinDistanceTrigger", "Within Distance", R"({"distanceThreshold": 1, "negotiationMode": "Default"})"},
        {"AI.BeyondDistanceTrigger", "Beyond Distance", R"({"distanceThreshold": 1, "negotiationMode": "Default"})"},
        {"PathReachableTrigger", "Path Status", R"({"ureachableThreshold": 0.1, "ignoreYPosition": true})"},
        {"InSameLayerTrigger", "In Same Layer", "{}"},
        {"AI.TimerTrigger", "Timer",
         R"({"duration": 1, "plusOrMinusDuration": 0, "timerResetMode": "OnStateEnter"})"},
        {"AI.AudioTrigger", "Audio Trigger",
         R"({"audioCachePoint": "StateChanged", "volumeTriggerLevel": 0.01,
             "setAudioTransformAsSeekTarget": false, "seekState": null})"},
        {"AI.SpeedExceededTrigger", "Speed Exceeded",
         R"({"speedThreshold": 1, "maxDistanceFromAI": 10, "setTransformAsSeekTarget": false, "seekState": null})"},
        {"AI.LowHealthTrigger", "Low Health", R"({"healthThreshold": 50})"},
        {"AI.HighHealthTrigger", "High Health", R"({"healthThreshold": 50})"},
        {"AI.IsAliveTrigger", "Is Alive", "{}"},
        {"AI.KeyDownTrigger", "Key Down", R"({"keycode": "E"})"},
        {"AI.KeyUpTrigger", "Key Up", R"({"keycode": "E"})"},
        {"AI.GoToRandomStateTrigger", "Go To Random State", R"({"states": [], "weights": []})"},
        {"AI.CheckVariableTrigger", "AI.CheckVariableTrigger",
         R"({"varIndex": 0, "checkCondition": "LessThan", "numValue": 1, "boolValue": false})"},
        {"AI.CurrentStateTrigger", "Current State", R"({"checkState": null})"},
        {"AI.ItemCountTrigger", "AI.ItemCountTrigger", R"({"comparisonCondition": "LessThan", "itemCount": 1})"},
        {"AI.GroupTrigger", "Group", "{}"},
    };
    SceneHarness h;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        const TypeInfo* type = TypeRegistry::Global().Find(c.type);
        ASSERT_NE(type, nullptr);
        ASSERT_TRUE(type->create);
        const nlohmann::json expected = nlohmann::json::parse(c.fields);
        const nlohmann::json actual = OwnFields(*type);
        // Equal counts, together with every expected name being found below, prove that the two
        // sets of names match. Without this line an extra field would go unnoticed.
        ASSERT_EQ(actual.size(), expected.size()) << actual.dump();
        for (const auto& [name, value] : expected.items())
        {
            SCOPED_TRACE(name);
            ASSERT_TRUE(actual.contains(name)) << actual.dump();
            // Numbers are compared as floats because a float field holding 0.1 widens to about
            // 0.100000001, which is not equal to the double parsed from the text "0.1".
            if (value.is_number())
                EXPECT_FLOAT_EQ(actual[name].get<float>(), value.get<float>());
            else
                EXPECT_EQ(actual[name], value);
        }
        GameObject& holder = h.Create(c.type);
        auto* trigger = dynamic_cast<BaseTrigger*>(holder.AddComponent(c.type));
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(trigger->GetDisplayName(), c.displayName);
    }
    EXPECT_EQ(TypeRegistry::Global().Find("AI.PathReachableTrigger"), nullptr) << "outside the framework's module";
    EXPECT_EQ(TypeRegistry::Global().Find("AI.InSameLayerTrigger"), nullptr);
    // The guard level below relies on this: it writes "KeyUpTrigger" without the prefix beside
    // "AI.WithinDistanceTrigger" with it.
    EXPECT_NE(TypeRegistry::Global().Find("LineOfSightTrigger"), nullptr) << "the plain name serves too";
}

// A "ref" gives an object's path, and "index" picks among components of the same type on it:
// StateSkeleton 0 is Watch and 1 is Alert. The order of the components therefore matters, both to
// these references and to the problem path expected in the last test.
constexpr const char* guardLevel = R"({
  "format": 1,
  "objects": [
    { "name": "Player", "tag": "Player", "position": [0, 0, 20] },
    { "name": "Guard",
      "components": [
        { "type": "AI.Novras",
          "initialState": { "ref": "/Guard/States", "component": "StateSkeleton", "index": 0 },
          "states": [ { "ref": "/Guard/States", "component": "StateSkeleton", "index": 0 },
                      { "ref": "/Guard/States", "component": "StateSkeleton", "index": 1 } ],
          "userVariables": [ { "name": "alarms", "varType": "Integer", "value": "2" } ] } ],
      "children": [
        { "name": "States",
          "components": [
            { "type": "StateSkeleton", "name": "Watch",
              "triggers": [ { "ref": "/Guard/States", "component": "WithinDistanceTrigger" } ] },
            { "type": "StateSkeleton", "name": "Alert" },
            { "type": "AI.WithinDistanceTrigger", "distanceThreshold": 5, "negotiationMode": "All",
              "transitionState": { "ref": "/Guard/States", "component": "StateSkeleton", "index": 1 } },
            { "type": "KeyUpTrigger", "keycode": "F" },
            { "type": "CheckVariableTrigger", "checkCondition": "EqualTo", "numValue": 2 },
            { "type": "GoToRandomStateTrigger", "weights": [0.25, 0.75],
              "states": [ { "ref": "/Guard/States", "component": "StateSkeleton", "index": 0 },
                          { "ref": "/Guard/States", "component": "StateSkeleton", "index": 1 } ] },
            { "type": "PathReachableTrigger", "ureachableThreshold": 0.5, "ignoreYPosition": false } ] } ] }
  ]
})";

TEST(TriggerLevelData, AGuardReadsItsTriggersFromTheLevel)
{
    SceneHarness h;
    std::vector<LoadProblem> problems;
    std::unique_ptr<Scene> scene = LevelLoader::BuildFromText(h.engine, guardLevel, "guard.json", problems);
    // Every problem is reported before the null check below can end the test, so a failed load
    // shows its reasons.
    for (const LoadProblem& p : problems)
        ADD_FAILURE() << p.ToString();
    ASSERT_NE(scene, nullptr);
    // The engine takes ownership here, leaving the local pointer empty; from now on objects are
    // reached through the harness.
    h.engine.SetScene(std::move(scene));
    GameObject& states = h.Find("Guard/States");
    auto* near = states.GetComponent<WithinDistanceTrigger>();
    auto* key = states.GetComponent<KeyUpTrigger>();
    auto* variable = states.GetComponent<CheckVariableTrigger>();
    auto* random = states.GetComponent<GoToRandomStateTrigger>();
    ASSERT_TRUE(near && key && variable && random);
    EXPECT_FLOAT_EQ(near->distanceThreshold, 5.0f);
    EXPECT_EQ(near->GetNegotiationMode(), DistanceNegotiation::All);
    EXPECT_EQ(key->keycode, KeyCode::F);
    EXPECT_EQ(variable->checkCondition, CheckVariableTrigger::CheckCondition::EqualTo);
    EXPECT_EQ(random->weights, (std::vector<float>{0.25f, 0.75f}));
    ASSERT_EQ(random->states.size(), 2u);
    EXPECT_NE(random->states[1].get(), nullptr);

    Novras& fsm = *h.Find("Guard").GetComponent<Novras>();
    // Evaluated directly because no state lists this trigger. The level leaves varIndex out, so it
    // stays 0 and selects "alarms", the first user variable; its value 2 equals numValue 2.
    EXPECT_TRUE(variable->HandleEvaluate(fsm)) << "alarms is 2";
    // With the player 20 units away and a threshold of 5, the distance trigger must not fire, so
    // the agent stays in its initial state.
    h.StepFrames(2);
    EXPECT_EQ(fsm.currentState(), fsm.GetStateByName("Watch"));
    // Now 4 units away, inside the threshold of 5, so a single frame has to carry the agent to the
    // trigger's transitionState, Alert.
    h.Find("Player").transform().SetPosition({0, 0, 4});
    h.StepFrames(1);
    EXPECT_EQ(fsm.currentState(), fsm.GetStateByName("Alert"));
}

// Only one type name differs from the level that the previous test requires to load without
// problems, so whatever is reported comes from that name.
TEST(TriggerLevelData, TheQualifiedNameOfAClassOutsideTheModuleIsReported)
{
    SceneHarness h;
    std::string text = guardLevel;
    const std::string plain = "\"type\": \"PathReachableTrigger\"";
    // The search text must match the level's spacing exactly; if it were not found, replace would
    // throw std::out_of_range.
    text.replace(text.find(plain), plain.size(), "\"type\": \"AI.PathReachableTrigger\"");
    std::vector<LoadProblem> problems;
    LevelLoader::BuildFromText(h.engine, text, "guard.json", problems);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].ToString().find("AI.PathReachableTrigger"), std::string::npos) << problems[0].ToString();
    // Positions count from zero: object 1 is Guard, its child 0 is States, and component 6 is the
    // last one there, after two states and four other triggers.
    EXPECT_NE(problems[0].ToString().find("/objects/1/children/0/components/6"), std::string::npos)
        << problems[0].ToString();
}
} // namespace
} // namespace ft::aitest
