/*
 * Prints, without asserting anything, the connection count and path status for two slabs joined by
 * a NavLink, at two climb heights.
 */
#include "engine/level/LevelLoader.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavLink.h"
#include "engine/nav/NavMeshSystem.h"
#include "harness/SceneHarness.h"
#include <cstdio>
namespace ft {
TEST(ZZScratch, L)
{
    for (float climb : {0.4f, 0.9f}) {
    SceneHarness h;
    NavMeshSystem& nav = NavMeshSystem::Get(h.scene());
    NavBuildSettings s; s.maxClimb = climb;
    // The slabs end at x = -1 and x = 1, so each link end lies 0.2 m inside one.
    GameObject& b = h.Create("Bridge"); auto& l = b.AddComponent<NavLink>(); l.start = {-1.2f,0,0}; l.end = {1.2f,0,0};
    nav.Bake(s, {NavSourceMesh::Box({-10.5f, -0.5f, 0}, {19, 1, 20}), NavSourceMesh::Box({10.5f, -0.5f, 0}, {19, 1, 20})});
    NavPath p; nav.CalculatePath({-10,0,4},{10,0,4},p);
    printf("climb %f cons %d status %d\n", climb, nav.lastBake().offMeshConnectionCount, p.status);
    }
}
}
