// Guards of the game's template on a level with a ledge reachable only by off-mesh links: the
// real navigation mesh, physics and jump state take both of them up onto the ledge and down the
// far side, one link each way, both on the same links at about the same time.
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
    for (int i = 0; i < 64 * 60; ++i)
    {
        h.StepFrames(1);
        for (Watch& w : guards)
        {
            BaseState* s = w.fsm->currentState();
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
        for (int i = 0; i < 64 * 3 && w.fsm->currentState()->name == "Jump"; ++i)
            h.StepFrames(1);
        EXPECT_TRUE(w.fsm->GetComponent<NavAgent>()->enabled()) << "on again between jumps";
    }
}
} // namespace
} // namespace ft
