// The movement states written in the level format, and the grunt template the levels place.
#include "MovementTestKit.h"

#include "ai/core/FleeState.h"
#include "ai/core/IdleState.h"
#include "ai/core/PatrolState.h"
#include "ai/core/SeekState.h"
#include "ai/core/StepBackState.h"
#include "ai/core/WanderState.h"
#include "engine/level/LevelLoader.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
// The tests turn level text into a scene and read the movement states back from it. This helper
// reports each load problem as a test failure and hands over the scene, which can be null, so
// callers assert on it before moving it into the engine and looking objects up by path. One test
// compares the fields with the JSON, and another checks the values of components added in code,
// without a level. A third damages the text and checks the reported place. The last steps a whole
// level and watches two grunts behave differently.
std::unique_ptr<Scene> Build(SceneHarness& h, const std::string& text)
{
    std::vector<LoadProblem> problems;
    std::unique_ptr<Scene> scene = LevelLoader::BuildFromText(h.engine, text, "movement.json", problems);
    // ADD_FAILURE does not end the test, so every problem is listed before the function returns.
    for (const LoadProblem& p : problems)
        ADD_FAILURE() << p.ToString();
    return scene;
}

// All six states sit on one object, so a reference needs the component type besides the path to
// pick its target. Several references point forward, such as Seek's noMovementState to the
// FleeState listed after it, so the order of components must not matter. Many values differ from
// the defaults checked further down (corneringError 4 against 10, step-back distance 4 against 3),
// so a field that was not read would show. PatrolState is written with the "AI." prefix and the
// others without it, which covers both spellings.
constexpr const char* statesLevel = R"({
  "format": 1,
  "objects": [
    { "name": "Refuge", "position": [5, 0, 5] },
    { "name": "Route", "children": [ { "name": "B", "position": [0, 0, 4] }, { "name": "A", "position": [4, 0, 0] } ] },
    { "name": "Agent",
      "components": [ { "type": "Novras", "initialState": { "ref": "/Agent/States", "component": "IdleState" } } ],
      "children": [ { "name": "States", "components": [
        { "type": "IdleState", "name": "Idle", "rotatesTowardTarget": true },
        { "type": "AI.PatrolState", "name": "Patrol", "patrolPointsGroup": { "ref": "/Route" },
          "pointDistanceThreshold": 0.75, "useAccurateCornering": true, "corneringError": 4,
          "patrolMode": "PingPong", "continuePatrolMode": "ContinuePrevious",
          "patrolEndedState": { "ref": "/Agent/States", "component": "IdleState" } },
        { "type": "SeekState", "name": "Seek", "specifySeekTarget": true, "seekTarget": { "ref": "/Refuge" },
          "distanceToTargetThreshold": 2, "encircleTarget": true, "destroyTargetWhenReached": true,
          "getAsCloseAsPossible": true,
          "seekTargetReachedState": { "ref": "/Agent/States", "component": "IdleState" },
          "noSeekTargetFoundState": { "ref": "/Agent/States", "component": "PatrolState" },
          "noMovementState": { "ref": "/Agent/States", "component": "FleeState" } },
        { "type": "FleeState", "name": "Flee", "fleeMode": "NearestTaggedObject", "fleeTargetTag": "Safe",
          "fleeToTarget": { "ref": "/Refuge" }, "fleeDirection": [1, 0, 0], "distanceToTargetThreshold": 2,
          "stopFleeDistance": 8, "flightEndedState": { "ref": "/Agent/States", "component": "IdleState" } },
        { "type": "WanderState", "name": "Wander", "floorLayers": 256, "stayCloseToPoint": true,
          "anchorPoint": { "ref": "/Refuge" }, "maxDistanceFromAnchor": 12 },
        { "type": "StepBackState", "name": "Back", "distance": 4, "stopThreshold": 0.2,
          "nextState": { "ref": "/Agent/States", "component": "WanderState" } } ] } ] }
  ]
})";

TEST(MovementLevelData, EveryMovementStateReadsItsFieldsFromTheLevel)
{
    SceneHarness h;
    std::unique_ptr<Scene> scene = Build(h, statesLevel);
    ASSERT_NE(scene, nullptr);
    h.engine.SetScene(std::move(scene));
    GameObject& states = h.Find("Agent/States");
    Transform& refuge = h.Find("Refuge").transform();

    // Lookup is by type, which is unambiguous because the object carries one state of each kind.
    auto* idle = states.GetComponent<IdleState>();
    auto* patrol = states.GetComponent<PatrolState>();
    auto* seek = states.GetComponent<SeekState>();
    auto* flee = states.GetComponent<FleeState>();
    auto* wander = states.GetComponent<WanderState>();
    auto* back = states.GetComponent<StepBackState>();
    // The checks below dereference all six pointers, so a missing state has to end the test here.
    ASSERT_TRUE(idle && patrol && seek && flee && wander && back);

    EXPECT_TRUE(idle->rotatesTowardTarget);
    EXPECT_EQ(idle->GetDisplayName(), "Idle");

    EXPECT_EQ(patrol->patrolPointsGroup.get(), &h.Find("Route").transform());
    EXPECT_FLOAT_EQ(patrol->pointDistanceThreshold, 0.75f);
    EXPECT_TRUE(patrol->useAccurateCornering);
    EXPECT_EQ(patrol->corneringError, 4);
    EXPECT_EQ(patrol->patrolMode, PatrolState::PatrolMode::PingPong);
    EXPECT_EQ(patrol->continuePatrolMode, PatrolState::ContinuePatrolMode::ContinuePrevious);
    // References to states must resolve to the very component on the States object, hence the
    // pointer comparison.
    EXPECT_EQ(patrol->patrolEndedState.get(), idle);
    EXPECT_EQ(patrol->GetDisplayName(), "Patrol");

    EXPECT_TRUE(seek->specifySeekTarget);
    EXPECT_EQ(seek->seekTarget.get(), &refuge);
    EXPECT_FLOAT_EQ(seek->distanceToTargetThreshold, 2.0f);
    // The squared threshold follows from the loaded value: 2 x 2 = 4.
    EXPECT_FLOAT_EQ(seek->GetSquareDistanceThreshold(), 4.0f);
    EXPECT_TRUE(seek->encircleTarget && seek->destroyTargetWhenReached && seek->getAsCloseAsPossible);
    EXPECT_EQ(seek->seekTargetReachedState.get(), idle);
    EXPECT_EQ(seek->noSeekTargetFoundState.get(), patrol);
    EXPECT_EQ(seek->noMovementState.get(), flee);
    EXPECT_EQ(seek->GetDisplayName(), "Seek");

    EXPECT_EQ(flee->fleeMode, FleeState::FleeMode::NearestTaggedObject);
    EXPECT_EQ(flee->fleeTargetTag, "Safe");
    EXPECT_EQ(flee->fleeToTarget.get(), &refuge);
    EXPECT_EQ(flee->fleeDirection, Vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(flee->distanceToTargetThreshold, 2.0f);
    EXPECT_FLOAT_EQ(flee->stopFleeDistance, 8.0f);
    EXPECT_EQ(flee->flightEndedState.get(), idle);
    EXPECT_EQ(flee->GetDisplayName(), "Flee");

    EXPECT_EQ(wander->floorLayers, 256);
    EXPECT_TRUE(wander->stayCloseToPoint);
    EXPECT_EQ(wander->anchorPoint.get(), &refuge);
    EXPECT_FLOAT_EQ(wander->maxDistanceFromAnchor, 12.0f);
    // The level gives this state the name "Wander", yet the display name is the type name.
    // StepBackState below behaves the same way, while Idle, Patrol, Seek and Flee show the name
    // from the level.
    EXPECT_EQ(wander->GetDisplayName(), "WanderState");

    EXPECT_FLOAT_EQ(back->distance, 4.0f);
    EXPECT_FLOAT_EQ(back->stopThreshold, 0.2f);
    EXPECT_EQ(back->nextState.get(), wander);
    EXPECT_EQ(back->GetDisplayName(), "StepBackState");
}

TEST(MovementLevelData, ANewComponentHasTheDesignersDefaults)
{
    SceneHarness h;
    // The components are added directly, without the loader, so these are the values a level gets
    // for each field it leaves out. Changing one changes every level that relies on it.
    GameObject& o = h.Create("States");
    const PatrolState& patrol = o.AddComponent<PatrolState>();
    EXPECT_EQ(patrol.patrolMode, PatrolState::PatrolMode::Loop);
    EXPECT_EQ(patrol.continuePatrolMode, PatrolState::ContinuePatrolMode::NearestNextNode);
    EXPECT_FLOAT_EQ(patrol.pointDistanceThreshold, 0.5f);
    EXPECT_EQ(patrol.corneringError, 10);
    const SeekState& seek = o.AddComponent<SeekState>();
    EXPECT_FLOAT_EQ(seek.distanceToTargetThreshold, 0.25f);
    const FleeState& flee = o.AddComponent<FleeState>();
    EXPECT_EQ(flee.fleeMode, FleeState::FleeMode::AwayFromNearestTaggedObject);
    EXPECT_EQ(flee.fleeTargetTag, "Untagged");
    EXPECT_FLOAT_EQ(flee.distanceToTargetThreshold, 1.0f);
    EXPECT_FLOAT_EQ(flee.stopFleeDistance, 5.0f);
    const WanderState& wander = o.AddComponent<WanderState>();
    EXPECT_EQ(wander.floorLayers, 0);
    EXPECT_FLOAT_EQ(wander.maxDistanceFromAnchor, 0.0f);
    const StepBackState& back = o.AddComponent<StepBackState>();
    EXPECT_FLOAT_EQ(back.distance, 3.0f);
    EXPECT_FLOAT_EQ(back.stopThreshold, 0.1f);
}

TEST(MovementLevelData, AnUnknownModeIsReportedWithItsPlace)
{
    SceneHarness h;
    std::string text = statesLevel;
    // The 10 is the length of "PingPong" with its two quotes. If that text left the level, find
    // would return npos and replace would throw, so the two must be edited together.
    text.replace(text.find("\"PingPong\""), 10, "\"Zigzag\"");
    std::vector<LoadProblem> problems;
    // One unknown mode rejects the whole level: no scene comes back, and exactly one problem is
    // listed.
    EXPECT_EQ(LevelLoader::BuildFromText(h.engine, text, "movement.json", problems), nullptr);
    ASSERT_EQ(problems.size(), 1u);
    // The indices count from zero: object 2 is Agent, after Refuge and Route, its child 0 is
    // States, and component 1 is the PatrolState that follows IdleState.
    EXPECT_NE(problems[0].ToString().find("movement.json: /objects/2/children/0/components/1/patrolMode"),
              std::string::npos)
        << problems[0].ToString();
}

// Two grunts on a floor: one patrols its route out of sight range, the other sees the player
// straight ahead and goes for it.
constexpr const char* gruntLevel = R"({
  "format": 1,
  "objects": [
    { "name": "Floor", "components": [ { "type": "BoxCollider", "center": [0, -0.5, 0], "size": [80, 1, 80] } ] },
    { "name": "Routes", "children": [
      { "name": "North", "children": [ { "name": "P1", "position": [-20, 0, 20] }, { "name": "P2", "position": [-14, 0, 20] } ] } ] },
    { "name": "Player", "tag": "Player", "position": [12, 0, -4],
      "components": [ { "type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.4, "height": 2 },
                      { "type": "RigidBody", "isKinematic": true, "useGravity": false } ] },
    { "template": "templates/grunt.json", "name": "Watcher", "position": [-17, 0, 24],
      "override": [ { "path": "States", "type": "PatrolState", "fields": { "patrolPointsGroup": { "ref": "/Routes/North" } } } ] },
    { "template": "templates/grunt.json", "name": "Hunter", "position": [12, 0, -14],
      "override": [ { "path": "States", "type": "PatrolState", "fields": { "patrolPointsGroup": { "ref": "/Routes/North" } } } ] }
  ]
})";

TEST(GruntTemplate, AGruntPatrolsItsRouteAndSeeksThePlayerItSees)
{
    SceneHarness h;
    std::unique_ptr<Scene> scene = Build(h, gruntLevel);
    ASSERT_NE(scene, nullptr);
    h.engine.SetScene(std::move(scene));
    Novras* watcher = h.Find("Watcher").GetComponent<Novras>();
    Novras* hunter = h.Find("Hunter").GetComponent<Novras>();
    ASSERT_TRUE(watcher && hunter);
    // The level text adds no NavAgent itself, so this one has to come from the template.
    ASSERT_NE(h.Find("Watcher").GetComponent<NavAgent>(), nullptr);

    // The watcher can be at only one point at a time, so each visit is latched and both are
    // checked after the loop. It starts at (-17,0,24), 5 units from either point, so neither flag
    // is true at the beginning.
    bool watcherAtP1 = false, watcherAtP2 = false;
    // At 64 frames per second this is 12 seconds, stepped one frame at a time so that a short stop
    // at a point is not missed.
    for (int i = 0; i < 64 * 12; ++i)
    {
        h.StepFrames(1);
        const Vec3 at = h.Find("Watcher").transform().position();
        watcherAtP1 = watcherAtP1 || math::Distance(at, {-20, 0, 20}) < 0.6f;
        watcherAtP2 = watcherAtP2 || math::Distance(at, {-14, 0, 20}) < 0.6f;
    }
    EXPECT_TRUE(watcherAtP1 && watcherAtP2) << "it walks between its route points";
    // The watcher starts about 40 units from the player, the hunter only 10.
    EXPECT_EQ(watcher->currentState()->name, "Patrol") << "the player is out of its sight range";
    EXPECT_EQ(hunter->currentState()->name, "Seek");
    // The hunter starts at z = -14 and the player stands at z = -4, so ending within 1.6 means it
    // covered at least 8.4 units.
    EXPECT_LT(math::Distance(h.Find("Hunter").transform().position(), {12, 0, -4}), 1.6f)
        << "it caught up with the player and stays by it";
}
} // namespace
} // namespace ft::aitest
