// Formations: the grid of points a group is sent to, the seek states they are aimed through, and
// the pointer commander (box selection, move and attack commands, markers) run from scripted
// mouse and touch input over a small ground with a top-down camera.
#include "../core/AiTestKit.h"

#include "ai/behaviours/AIFormationAttacking.h"
#include "ai/behaviours/AIFormationMoving.h"
#include "ai/behaviours/FormationMouseSender.h"
#include "ai/core/SeekState.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/gui/Gui.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace ft::aitest
{
namespace
{
using FormationType = AIFormationMoving::FormationType;

// The cases compare with exact equality, which works because every coordinate is a small whole
// number that a float holds exactly. Unit i in the list gets point i, so the order of the points
// matters as much as their positions.
TEST(FormationGrid, PointsFollowTheGridOfTheTypeCountAndSpacing)
{
    SceneHarness h;
    AIFormationMoving& formation = h.Create("Squad").AddComponent<AIFormationMoving>();
    // In a Rows case, count is the number of points along z before the next x is opened; in a
    // Columns case, it is the number along x before the next z. Only full lines are centred on the
    // target: with seven agents in threes, 7 / 3 gives two full columns at x -1 and 1, and the
    // seventh agent goes to x 3 without shifting the others. The target's y is carried into each
    // point, as the raised case shows with y 3.
    struct Case
    {
        const char* name;
        FormationType type;
        int count;
        int agents;
        Vec3 target;
        std::vector<Vec3> points;
    } const cases[] = {
        {"Rows of 3, six agents: two columns front to back", FormationType::Rows, 3, 6, {0, 0, 0},
         {{-1, 0, 2}, {-1, 0, 0}, {-1, 0, -2}, {1, 0, 2}, {1, 0, 0}, {1, 0, -2}}},
        {"Rows of 3, seven agents: the seventh opens a third column", FormationType::Rows, 3, 7, {0, 0, 0},
         {{-1, 0, 2}, {-1, 0, 0}, {-1, 0, -2}, {1, 0, 2}, {1, 0, 0}, {1, 0, -2}, {3, 0, 2}}},
        {"Columns of 3, six agents: two rows left to right", FormationType::Columns, 3, 6, {0, 0, 0},
         {{-2, 0, 1}, {0, 0, 1}, {2, 0, 1}, {-2, 0, -1}, {0, 0, -1}, {2, 0, -1}}},
        {"Rows of 2 around a raised point", FormationType::Rows, 2, 4, {10, 3, -4},
         {{9, 3, -3}, {9, 3, -5}, {11, 3, -3}, {11, 3, -5}}},
        {"count 0: everyone to the point itself", FormationType::Rows, 0, 3, {5, 0, 5},
         {{5, 0, 5}, {5, 0, 5}, {5, 0, 5}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        formation.formationType = c.type;
        formation.count = c.count;
        formation.unitSpacing = 2.0f;
        EXPECT_EQ(formation.GridPoints(c.target, c.agents), c.points);
    }
}

/// A squad of agents on a baked floor, each with a seek state "Move" and an idle state.
struct SquadTest : ::testing::Test
{
    struct Unit
    {
        // Held on the heap so that references and pointers into a builder survive when the vector
        // of units grows and moves its elements.
        std::unique_ptr<AgentBuilder> builder;
        JournalState* idle = nullptr;
        // Stays null when the unit was added without a move state, so check which units have one
        // before using it.
        SeekState* move = nullptr;
        SeekState* attack = nullptr;
        Novras& fsm() const { return builder->fsm; }
        Vec3 position() const { return builder->agentObject.transform().position(); }
    };
    SceneHarness h;
    // Declared after the harness and therefore destroyed before it: the builders are made from the
    // harness and must not outlive it.
    std::vector<Unit> units;

    void BakeFloor()
    {
        // The box is 1 high and centred at y -0.5, so its top is the plane y = 0 and it reaches
        // from -30 to 30 in x and z. A failed assertion here returns from this helper only; the
        // calling test carries on.
        ASSERT_TRUE(NavMeshSystem::Get(h.scene()).Bake(NavBuildSettings{},
                                                       {NavSourceMesh::Box({0, -0.5f, 0}, {60, 1, 60})}));
    }
    // The returned reference points into the vector, so the next AddUnit call may invalidate it.
    // Use it at once, or index units instead.
    Unit& AddUnit(const std::string& name, const Vec3& at, bool withMove = true)
    {
        Unit u;
        u.builder = std::make_unique<AgentBuilder>(h, at, name);
        u.builder->agentObject.tag = "Enemy";
        // Without avoidance, units bound for points only 2 apart do not steer around each other,
        // which keeps the arrival checks simple.
        u.builder->agentObject.AddComponent<NavAgent>().avoidance = false;
        GameObject& cylinder = h.Create("SelectionCylinder", &u.builder->agentObject.transform());
        // Starts hidden, so that a visible cylinder can only come from a selection. CylinderOn
        // finds this child by its name.
        cylinder.SetActive(false);
        u.idle = &u.builder->State<JournalState>("Idle");
        if (withMove)
        {
            u.move = &u.builder->State<SeekState>("Move");
            u.move->movementSpeed = 4.0f;
            // Arrival counts from 0.3 away, which is why the tests accept a final distance of up
            // to 0.5 rather than demanding the exact point.
            u.move->distanceToTargetThreshold = 0.3f;
            // A unit that has arrived goes back to idle, so the current state alone cannot tell a
            // finished walk from one that never began.
            u.move->seekTargetReachedState = u.idle;
        }
        u.attack = &u.builder->State<SeekState>("Attack");
        u.fsm().initialState = u.idle;
        u.builder->Finish();
        units.push_back(std::move(u));
        return units.back();
    }
    // The order of the indices is the order of the formation: the agent listed at place k is aimed
    // at grid point k.
    std::vector<Novras*> Agents(std::initializer_list<size_t> which)
    {
        std::vector<Novras*> out;
        for (size_t i : which)
            out.push_back(&units[i].fsm());
        return out;
    }
};

TEST_F(SquadTest, SendAIsToAimsEachSeekStateAtItsOwnPointAndSkipsAgentsWithoutOne)
{
    BakeFloor();
    AddUnit("A", {-4, 0, -4});
    AddUnit("B", {-2, 0, -4});
    AddUnit("NoMove", {0, 0, -4}, false);
    AddUnit("C", {2, 0, -4});
    Unit& wrong = AddUnit("WrongKind", {4, 0, -4}, false);
    wrong.idle->name = "Move"; // a state of that name, but no seek state
    AIFormationMoving& formation = h.Create("Squad").AddComponent<AIFormationMoving>();
    formation.count = 2;
    formation.unitSpacing = 2.0f;
    h.StepFrames(1);

    // The two agents that cannot be sent are listed on purpose, one in the middle and one at the
    // end, to show that they do not disturb the places of the others.
    formation.SetAIs(Agents({0, 1, 2, 3, 4}));
    formation.SendAIsTo({0, 0, 6}, "Move");
    EXPECT_TRUE(h.log.Contains(LogLevel::Warning, "agent 'NoMove' has no state named 'Move'"));
    EXPECT_TRUE(h.log.Contains(LogLevel::Warning, "state 'Move' of agent 'WrongKind' is not a seek state"));
    // Computed for all five listed agents, since skipped ones still use up their place. With count
    // 2 and spacing 2, A gets (-1, 0, 7) and B (-1, 0, 5); (1, 0, 7) stays empty for NoMove, and C
    // at index 3 gets (1, 0, 5).
    const std::vector<Vec3> grid = formation.GridPoints({0, 0, 6}, 5);
    for (size_t i : {0u, 1u, 3u})
    {
        SCOPED_TRACE(i);
        Unit& u = units[i];
        // No frame has run since the command, so the change of state must happen within SendAIsTo
        // itself.
        EXPECT_EQ(u.fsm().currentState(), u.move);
        EXPECT_TRUE(u.move->specifySeekTarget);
        // An assertion rather than an expectation, because the next lines dereference the target.
        ASSERT_TRUE(u.move->seekTarget);
        EXPECT_EQ(u.move->seekTarget->gameObject().name, "FormationTarget");
        EXPECT_EQ(u.move->seekTarget->position(), grid[i]) << "the point of its place in the list";
    }
    EXPECT_EQ(units[2].fsm().currentState(), units[2].idle);

    // The longest walk is A's, about 11.4 units from (-4, -4) to (-1, 7). At speed 4 that takes
    // just under 3 seconds, so 6 leaves ample room.
    h.StepSeconds(6.0);
    for (size_t i : {0u, 1u, 3u})
        EXPECT_LT(math::Distance(units[i].position(), Vec3(grid[i].x, 0, grid[i].z)), 0.5f) << units[i].fsm().gameObject().name;

    // Without a line length every agent goes to the point itself, with one warning.
    formation.count = 0;
    formation.SetAIs(Agents({0, 1}));
    formation.SendAIsTo({-6, 0, 0}, "Move");
    EXPECT_EQ(h.log.Count(LogLevel::Warning, "count is 0"), 1);
    EXPECT_EQ(units[0].move->seekTarget->position(), Vec3(-6, 0, 0));
    EXPECT_EQ(units[1].move->seekTarget->position(), Vec3(-6, 0, 0));
}

TEST_F(SquadTest, SendAttackAimsEveryAgentAtTheObjective)
{
    BakeFloor();
    AddUnit("A", {-4, 0, -4});
    AddUnit("B", {4, 0, -4});
    GameObject& objective = h.Create("Objective");
    AIFormationAttacking& attacking = h.Create("Squad").AddComponent<AIFormationAttacking>();
    h.StepFrames(1);
    attacking.SetAIs(Agents({0, 1}));
    attacking.SetAIs(Agents({1})); // a new list replaces the old one
    attacking.SendAttack(&objective, "Attack");
    EXPECT_EQ(units[0].fsm().currentState(), units[0].idle);
    EXPECT_EQ(units[1].fsm().currentState(), units[1].attack);
    // The target is the objective's own transform, not a separate point object as in SendAIsTo, so
    // the state refers to the object itself wherever it goes.
    EXPECT_EQ(units[1].attack->seekTarget.get(), &objective.transform());
    EXPECT_TRUE(units[1].attack->specifySeekTarget);
}

/// Eight units in two rows of four under a top-down camera, a player, and the commander.
struct CommanderTest : SquadTest
{
    ScriptedInput* script = nullptr;
    Camera* camera = nullptr;
    FormationMouseSender* sender = nullptr;
    GameObject* player = nullptr;

    void SetUp() override
    {
        // Layer names are shared beyond this harness, so TearDown has to restore them or they
        // would leak into the next test.
        Layers::SetLayerName(8, "Terrain");
        Layers::SetLayerName(9, "LocalPlayer");
        auto s = std::make_unique<ScriptedInput>();
        // The raw pointer is taken before ownership moves to Input. It stays usable only while
        // this source remains installed.
        script = s.get();
        Input::Get(h.engine).SetSource(std::move(s));

        GameObject& cam = h.Create("Camera");
        cam.tag = "MainCamera";
        camera = &cam.AddComponent<Camera>();
        cam.transform().SetPosition({0, 30, 0});
        cam.transform().SetEulerAngles({90, 0, 0});
        GameObject& ground = h.Create("Ground");
        ground.SetLayer(8);
        // Puts the top of the collider at y = 0, level with the baked floor, so a point hit on the
        // ground is also a point the agents can walk to.
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().size = {60, 1, 60};
        player = &h.Create("Player");
        player->SetLayer(9);
        player->transform().SetPosition({-8, 0, 10});
        // The collider sits on a child, so that a hit on the body and the player's root are
        // different objects. The body reaches from y 0 to y 2.
        GameObject& body = h.Create("Body", &player->transform());
        body.SetLayer(9);
        body.transform().SetLocalPosition({0, 1, 0});
        body.AddComponent<BoxCollider>().size = {1, 2, 1};
        BakeFloor();
        // Columns stand at x -6, -2, 2 and 6; units 0 to 3 are at z -2 and units 4 to 7 at z 2.
        // The left half is therefore 0, 1, 4, 5 and the right half 2, 3, 6, 7.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 4; ++col)
                AddUnit("Unit" + std::to_string(row * 4 + col), {-6.0f + 4.0f * static_cast<float>(col), 0,
                                                                  row == 0 ? -2.0f : 2.0f});
        GameObject& marker = h.Create("Marker");
        // The template stays inactive, so Markers counts only the active objects made from it.
        marker.SetActive(false);
        GameObject& commander = h.Create("Commander");
        AIFormationMoving& moving = commander.AddComponent<AIFormationMoving>();
        moving.count = 2;
        moving.unitSpacing = 2.0f;
        commander.AddComponent<AIFormationAttacking>();
        sender = &commander.AddComponent<FormationMouseSender>();
        sender->unitMovingStateName = "Move";
        sender->unitSeekPlayerStateName = "Attack";
        sender->groupMovingIndicator = &marker;
        // Brings the collider poses set above into the physics world before any pointer ray is
        // cast.
        Physics::World(h.scene()).SyncTransforms();
    }
    void TearDown() override { Layers::ResetToDefaults(); }

    Vec2 ScreenAt(const Vec3& world) const { return Vec2(camera->WorldToScreenPoint(world)); }
    // The frame that the next step will run. Script events relative to it: after StepFrames(n),
    // the events at f up to f + n - 1 have been played.
    long Next() const { return script->frame(); }
    std::vector<std::string> Selected() const
    {
        std::vector<std::string> names;
        for (Novras* a : sender->SelectedAIs())
            names.push_back(a->gameObject().name);
        return names;
    }
    bool CylinderOn(size_t i) const
    {
        return units[i].builder->agentObject.transform().Find("SelectionCylinder")->gameObject().activeSelf();
    }
    // Collects afresh on each call. The pointers should not be kept across steps, because markers
    // disappear by themselves, and one already destroyed may still be in the scene's list.
    std::vector<GameObject*> Markers()
    {
        std::vector<GameObject*> out;
        for (auto& o : h.scene().objects())
            if (!o->IsDestroyed() && o->activeInHierarchy() && o->name.starts_with("Marker"))
                out.push_back(o.get());
        return out;
    }
};

TEST_F(CommanderTest, AMouseBoxSelectsFourOfEightAndARightClickMovesThemIntoATwoByTwoGrid)
{
    h.StepFrames(1);
    long f = Next();
    script->MouseMove(f, ScreenAt({-8, 0, -4}), {0, 0}).MouseButton(f + 1, 0, true);
    script->MouseMove(f + 5, ScreenAt({0, 0, 4}), {0, 0}).MouseButton(f + 6, 0, false);
    const Gui& gui = Gui::Get(h.engine);
    // Runs f to f + 2. The button went down at f + 1 and the pointer does not move until f + 5, so
    // both corners of the box still lie on the press point, and the smallest x and y of the edges
    // must be that point.
    h.StepFrames(3);
    EXPECT_TRUE(sender->IsDragging());
    ASSERT_EQ(gui.textures().size(), 4u) << "the drag box: four edges";
    const Vec2 start = ScreenAt({-8, 0, -4});
    float left = INFINITY, top = INFINITY;
    for (const Gui::DrawnTexture& edge : gui.textures())
    {
        left = std::min(left, edge.rect.x);
        top = std::min(top, edge.rect.y);
    }
    EXPECT_NEAR(left, start.x, 0.01f) << "from the press";
    EXPECT_NEAR(top, static_cast<float>(ft::Screen::height()) - start.y, 0.01f) << "with y from the top";
    // Runs f + 3 to f + 7, which takes in the move to the far corner at f + 5 and the release at f
    // + 6.
    h.StepFrames(5);
    EXPECT_TRUE(gui.textures().empty()) << "no box once released";
    EXPECT_FALSE(sender->IsDragging());
    EXPECT_TRUE(h.log.Contains(LogLevel::Info, "Total units: 8 - Selected: 4"));
    EXPECT_EQ(Selected(), (std::vector<std::string>{"Unit0", "Unit1", "Unit4", "Unit5"}));
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(CylinderOn(i), i == 0 || i == 1 || i == 4 || i == 5) << "unit " << i;

    f = Next();
    script->MouseMove(f, ScreenAt({5, 0, 10}), {0, 0}).MouseButton(f + 1, 1, true).MouseButton(f + 2, 1, false);
    // Stops after the press at f + 1 and before the release at f + 2: the marker is already there,
    // at its full starting size.
    h.StepFrames(2);
    ASSERT_EQ(Markers().size(), 1u) << "the go marker";
    EXPECT_NEAR(Markers()[0]->transform().localScale().x, 1.5f, 1e-4f);
    h.StepFrames(20);
    // The width loses 1/40 per frame, so 20 frames take it from 1.5 to 1.0, while the height stays
    // fixed.
    EXPECT_NEAR(Markers()[0]->transform().localScale().x, 1.5f - 20.0f / 40.0f, 1e-4f) << "it shrinks";
    EXPECT_FLOAT_EQ(Markers()[0]->transform().localScale().y, 0.1f);
    h.StepFrames(21);
    EXPECT_TRUE(Markers().empty()) << "and is gone after 40 frames";

    h.StepSeconds(6.0);
    // Count 2 and spacing 2 around (5, 0, 10), handed out in the order of the selection: Unit0
    // gets (4, 0, 11), Unit1 (4, 0, 9), Unit4 (6, 0, 11) and Unit5 (6, 0, 9). Unit0 walks
    // farthest, about 16.4 units or a little over 4 seconds.
    const Vec3 grid[] = {{4, 0, 11}, {4, 0, 9}, {6, 0, 11}, {6, 0, 9}};
    const size_t moved[] = {0, 1, 4, 5};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_LT(math::Distance(units[moved[k]].position(), grid[k]), 0.5f) << "unit " << moved[k];
    for (size_t i : {2u, 3u, 6u, 7u})
        EXPECT_EQ(units[i].fsm().currentState(), units[i].idle) << "unselected unit " << i << " stays";

    // A click without a drag spans no box: the selection is cleared and nobody is selected.
    f = Next();
    script->MouseMove(f, ScreenAt({0, 0, -10}), {0, 0}).MouseButton(f + 1, 0, true).MouseButton(f + 2, 0, false);
    h.StepFrames(4);
    // Contains searches the whole log, so it proves something only for a text not logged before;
    // here the selected count of 0 is new.
    EXPECT_TRUE(h.log.Contains(LogLevel::Info, "Total units: 8 - Selected: 0"));
    EXPECT_TRUE(Selected().empty());
    for (size_t i = 0; i < 8; ++i)
        EXPECT_FALSE(CylinderOn(i)) << "unit " << i;

    // A unit taken off the list is no longer counted or selected.
    sender->RemoveSelectableUnit(&units[0].builder->agentObject);
    f = Next();
    // The same corners as the first box, but its four units now stand near (5, 0, 10). Only the
    // total can show the removal, dropping from 8 to 7.
    script->MouseMove(f, ScreenAt({-8, 0, -4}), {0, 0}).MouseButton(f + 1, 0, true);
    script->MouseMove(f + 3, ScreenAt({0, 0, 4}), {0, 0}).MouseButton(f + 4, 0, false);
    h.StepFrames(6);
    EXPECT_TRUE(h.log.Contains(LogLevel::Info, "Total units: 7 - Selected: 0")) << "the group walked away";
}

TEST_F(CommanderTest, OnATouchScreenADragSelectsAndATapCommands)
{
    h.StepFrames(1);
    long f = Next();
    // The box starts at x 0.5 and spans x to 8, taking in the columns at 2 and 6 and leaving out
    // the one at -2.
    script->Drag(f, 0, ScreenAt({0.5f, 0, -4}), ScreenAt({8, 0, 4}), 24);
    h.StepFrames(30);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"Unit2", "Unit3", "Unit6", "Unit7"}));

    // A short tap on the player's body: the attack command, and the selection stands.
    h.ExpectError("playerLayer");
    f = Next();
    // Aims at the centre of the body's top face, where the ray from above meets it, and lets go
    // after 3 frames.
    script->TouchDown(f, 0, ScreenAt({-8, 2, 10})).TouchUp(f + 3, 0, ScreenAt({-8, 2, 10}));
    h.StepFrames(6);
    EXPECT_EQ(h.log.Count(LogLevel::Error, "playerLayer"), 1);
    EXPECT_EQ(Selected().size(), 4u);
    for (size_t i : {2u, 3u, 6u, 7u})
    {
        EXPECT_EQ(units[i].fsm().currentState(), units[i].attack) << "unit " << i;
        EXPECT_EQ(units[i].attack->seekTarget.get(), &player->transform()) << "the root of what was hit";
    }
    ASSERT_EQ(Markers().size(), 1u) << "the attack marker";
    EXPECT_FLOAT_EQ(Markers()[0]->transform().localScale().y, 0.05f);
    const float s = Markers()[0]->transform().localScale().x;
    EXPECT_GE(s, 7.0f - 1e-4f);
    // The extra 0.2 allows for one step past the upper limit before the pulse turns round.
    EXPECT_LE(s, 8.0f + 0.2f + 1e-4f) << "it pulses between 7 and 8";
    h.StepFrames(100);
    EXPECT_TRUE(Markers().empty());

    // A tap on the ground moves the selection there.
    f = Next();
    script->TouchDown(f, 0, ScreenAt({0, 0, -12})).TouchUp(f + 2, 0, ScreenAt({0, 0, -12}));
    // Too few frames for anyone to arrive, so the state is still the move state and can be checked
    // directly.
    h.StepFrames(4);
    for (size_t i : {2u, 3u, 6u, 7u})
        EXPECT_EQ(units[i].fsm().currentState(), units[i].move) << "unit " << i;
    // A slow press is no tap: it is a (tiny) box, and selects nobody.
    f = Next();
    // The same point as the tap before; only the time held differs, 30 frames instead of 2.
    script->TouchDown(f, 0, ScreenAt({0, 0, -12})).TouchUp(f + 30, 0, ScreenAt({0, 0, -12}));
    h.StepFrames(32);
    EXPECT_TRUE(Selected().empty());
}
} // namespace
} // namespace ft::aitest
