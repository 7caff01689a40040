// Guards of the game's template on levels with a ledge reachable only by off-mesh links: the real
// navigation mesh, physics and jump state take them up onto the ledge and down the far side (two of
// them on the same links), a chase follows the player up a link, and the demo's ledge guard patrols over it.
#include "harness/SceneHarness.h"

#include "ai/core/BaseState.h"
#include "ai/core/Novras.h"
#include "engine/level/LevelLoader.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ft
{
namespace
{
// Loads complete levels from JSON and watches their guards frame by frame, judging progress by
// state name and position. Each test keeps flags that stay set once reached, so a brief event in a
// long run is not missed. A guard counts as jumping while its current state is named "Jump", so
// renaming that state in the level data breaks these tests. Heights are compared with the ledge
// top at 1.6 or with the player's own height.
TEST(LedgeLevelTest, GuardsPatrolOverTheLedgeByJumpingUpAndDown)
{
    SceneHarness h;
    std::vector<LoadProblem> problems;
    ASSERT_TRUE(LevelLoader::Load(h.engine, "levels/test/ledge.json", problems));
    for (const LoadProblem& p : problems)
        ADD_FAILURE() << p.ToString();
    h.StepFrames(1);
    NavMeshSystem& nav = NavMeshSystem::Get(h.scene());
    ASSERT_TRUE(nav.hasMesh());
    EXPECT_EQ(nav.lastBake().offMeshConnectionCount, 2) << "both links attach to the mesh";

    // Progress of one guard. The three flags can only be set in order: onTop, then downNorth, then
    // backSouth. Their z ranges do not overlap, so no single frame sets two of them.
    struct Watch
    {
        Novras* fsm;
        int jumps = 0;
        bool onTop = false;
        bool downNorth = false;
        bool backSouth = false;
        BaseState* last = nullptr;
    };
    std::vector<Watch> guards;
    for (const char* name : {"GuardA", "GuardB"})
        guards.push_back({h.Find(name).GetComponent<Novras>()});
    // At 64 frames a second this is 3840 frames, or 60 seconds of play.
    for (int i = 0; i < 64 * 60; ++i)
    {
        h.StepFrames(1);
        for (Watch& w : guards)
        {
            BaseState* s = w.fsm->currentState();
            // Comparing with the previous frame's state counts entries into the jump, not the
            // frames spent in it.
            if (s != w.last && s && s->name == "Jump")
                ++w.jumps;
            w.last = s;
            const Vec3 p = w.fsm->transform().position();
            // On the ledge's top (1.6 up), then at the far patrol point north of it, then back
            // at the first one south of it.
            if (std::fabs(p.y - 1.6f) < 0.05f && std::fabs(p.z + 4.0f) < 1.6f)
                w.onTop = true;
            if (w.onTop && p.z > 0.0f && std::fabs(p.y) < 0.05f)
                w.downNorth = true;
            if (w.downNorth && p.z < -8.0f && std::fabs(p.y) < 0.05f)
                w.backSouth = true;
        }
    }
    for (const Watch& w : guards)
    {
        SCOPED_TRACE(w.fsm->gameObject().name);
        EXPECT_TRUE(w.onTop);
        EXPECT_TRUE(w.downNorth);
        EXPECT_TRUE(w.backSouth) << "and over the ledge again on the way back";
        EXPECT_GE(w.jumps, 4) << "up one link and down the other, both ways";
        // The run may end in mid-jump, when the navigation agent is off, so up to three more
        // seconds are allowed for landing before the flag is checked.
        for (int i = 0; i < 64 * 3 && w.fsm->currentState()->name == "Jump"; ++i)
            h.StepFrames(1);
        EXPECT_TRUE(w.fsm->GetComponent<NavAgent>()->enabled()) << "on again between jumps";
    }
}

TEST(LedgeLevelTest, AGuardThatSeesThePlayerOnTheLedgeChasesUpTheLink)
{
    SceneHarness h;
    std::vector<LoadProblem> problems;
    ASSERT_TRUE(LevelLoader::Load(h.engine, "levels/test/ledge_chase.json", problems));
    // Each reported problem fails the test without stopping it, so the whole list is printed.
    for (const LoadProblem& p : problems)
        ADD_FAILURE() << p.ToString();
    Novras* guard = h.Find("Guard").GetComponent<Novras>();
    const Vec3 player = h.Find("Player").transform().position();
    bool chased = false, jumped = false, onTop = false;
    for (int i = 0; i < 64 * 20 && !onTop; ++i)
    {
        h.StepFrames(1);
        const BaseState* s = guard->currentState();
        // The conditions build on each other: a jump counts only after "Seek" was seen, and the
        // arrival only after such a jump.
        chased = chased || (s && s->name == "Seek");
        jumped = jumped || (chased && s && s->name == "Jump");
        const Vec3 p = guard->transform().position();
        // Requiring another state than "Jump" rules out a guard that merely passes the player's
        // height in the air.
        onTop = jumped && s && s->name != "Jump" && std::fabs(p.y - player.y) < 0.05f;
    }
    EXPECT_TRUE(chased);
    EXPECT_TRUE(jumped) << "the chase goes over the link";
    ASSERT_TRUE(onTop);
    EXPECT_LT(math::Distance(guard->transform().position(), player), 3.0f);
}

TEST(LedgeLevelTest, TheDemosLedgeGuardPatrolsOverItsLinks)
{
    SceneHarness h;
    std::vector<LoadProblem> problems;
    ASSERT_TRUE(LevelLoader::Load(h.engine, "levels/demo.json", problems));
    for (const LoadProblem& p : problems)
        ADD_FAILURE() << p.ToString();
    Novras* guard = h.Find("Guard9").GetComponent<Novras>();
    int jumps = 0;
    bool onTop = false;
    const BaseState* last = nullptr;
    for (int i = 0; i < 64 * 40; ++i)
    {
        h.StepFrames(1);
        const BaseState* s = guard->currentState();
        // The conditional takes the whole && chain as its test, so this adds 1 on the frame a jump
        // begins and 0 otherwise.
        jumps += s != last && s && s->name == "Jump" ? 1 : 0;
        last = s;
        // A jump arc also crosses height 1.6, so the guard must be in "Patrol" there to count as
        // walking on the ledge.
        onTop = onTop || (std::fabs(guard->transform().position().y - 1.6f) < 0.05f && s && s->name == "Patrol");
    }
    EXPECT_EQ(NavMeshSystem::Get(h.scene()).lastBake().offMeshConnectionCount, 2);
    EXPECT_TRUE(onTop) << "walks on the ledge between the jumps";
    EXPECT_GE(jumps, 2);
}
} // namespace
} // namespace ft
