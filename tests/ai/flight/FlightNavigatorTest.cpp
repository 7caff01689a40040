// Flying agents: the takeover of the agent's movement requests, the straight two-point path and
// its timing, ignored and replaced destinations, the clearance sweep and its retries (which must
// not allocate), and a drone patrolling the sky that calls ground guards when it sees the player.
#include "../core/AiTestKit.h"

#include "ai/behaviours/FlightNavigation.h"
#include "ai/behaviours/FlightNavigator.h"
#include "ai/behaviours/GetHelpState.h"
#include "ai/behaviours/HelpState.h"
#include "ai/behaviours/LineOfSightTrigger.h"
#include "ai/core/PatrolState.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

// Heap allocations made while a test counts them (the retries of a blocked flier must make none).
// GCC sees the replaced new/delete pair as malloc/free after inlining and warns; the pairing is correct.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace
{
std::atomic<bool> countingAllocations{false};
std::atomic<long> allocationCount{0};
} // namespace

void* operator new(std::size_t size)
{
    if (countingAllocations.load(std::memory_order_relaxed))
        allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The library's temporary buffers (stable_sort's) take the no-throw form: it must come from the same heap.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (countingAllocations.load(std::memory_order_relaxed))
        allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace ft::aitest
{
namespace
{
/// The stock straight-line service, noting every request and the frame it came in.
class CountingNavigation : public FlightNavigation
{
public:
    std::vector<Vec3> destinations;
    std::vector<long> frames;
    void GetPath(const Vec3& startPoint, const Vec3& destination, const GotPathDelegate& onGotPath,
                 const GotPathFailedDelegate& onGotPathFailed) override
    {
        if (!countingAllocations)
        {
            destinations.push_back(destination);
            frames.push_back(engine().time.frameCount);
        }
        else
            ++quietRequests;
        FlightNavigation::GetPath(startPoint, destination, onGotPath, onGotPathFailed);
    }
    int RequestsInFrame(long frame) const
    {
        int n = 0;
        for (long f : frames)
            n += f == frame ? 1 : 0;
        return n;
    }
    long quietRequests = 0;
};

struct FlightTest : ::testing::Test
{
    SceneHarness h;
    AgentBuilder agent{h, {0, 5, 0}, "Drone"};
    JournalState& hover = agent.State<JournalState>("Hover");
    CountingNavigation& navigation = h.Create("Sky").AddComponent<CountingNavigation>();
    FlightNavigator& navigator = agent.agentObject.AddComponent<FlightNavigator>();

    void Start()
    {
        agent.fsm.initialState = &hover;
        agent.Finish();
        h.StepFrames(1);
    }
    Vec3 DronePos() const { return agent.agentObject.transform().position(); }
    double Now() { return h.scene().time().time; }
    GameObject& Wall(const Vec3& at, const Vec3& size)
    {
        GameObject& w = h.Create("Wall");
        w.transform().SetPosition(at);
        w.AddComponent<BoxCollider>().size = size;
        Physics::World(h.scene()).SyncTransforms();
        return w;
    }
};

TEST_F(FlightTest, FliesTheStraightLineAtTheRequestedSpeedAndTurnsToFaceIt)
{
    Start();
    agent.fsm.MoveAgent(Vec3(10, 5, 0), 2.0f, 90.0f, nullptr);
    ASSERT_EQ(navigation.destinations.size(), 1u) << "the agent's request reaches the navigator";
    EXPECT_TRUE(navigator.flying);
    EXPECT_FLOAT_EQ(navigator.speed, 2.0f);

    h.StepFrames(1); // the first frame moves on to the one segment
    const double start = Now();
    EXPECT_FLOAT_EQ(navigator.GetFlightProgress(), 0.5f) << "index 1 of 2 points";
    EXPECT_NEAR(DronePos().x, 0.0f, 1e-4f);

    h.StepSeconds(2.5);
    EXPECT_NEAR(DronePos().x, 2.0f * static_cast<float>(Now() - start), 1e-3f);
    EXPECT_NEAR(DronePos().y, 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(navigator.GetFlightProgress(), 0.5f);
    // A quarter turn at 90 degrees a second is done after one second: it faces +x.
    EXPECT_NEAR(agent.agentObject.transform().forward().x, 1.0f, 1e-3f);

    while (navigator.flying && Now() < start + 10.0)
        h.StepFrames(1);
    EXPECT_FALSE(navigator.flying);
    EXPECT_GE(Now(), start + 5.0 - 1e-6) << "ten units at speed 2 take five seconds";
    EXPECT_LT(Now(), start + 5.0 + h.frameDt) << "and the flight ends in the first frame past them";
    EXPECT_NEAR(DronePos().x, 10.0f, 2.0f * static_cast<float>(h.frameDt) + 1e-3f)
        << "left where the last frame of flight put it";
    EXPECT_FLOAT_EQ(navigator.GetFlightProgress(), 1.0f);
}

TEST_F(FlightTest, AGivenPathIsFlownSegmentBySegment)
{
    Start();
    navigator.speed = 2.0f;
    navigator.rotationSpeed = 180.0f;
    navigator.SetPath({{0, 5, 0}, {0, 5, 4}, {4, 5, 4}});
    h.StepFrames(1);
    EXPECT_NEAR(navigator.GetFlightProgress(), 1.0f / 3.0f, 1e-6f);
    h.StepSeconds(1.0);
    EXPECT_NEAR(DronePos().z, 2.0f, 0.05f);
    EXPECT_NEAR(DronePos().x, 0.0f, 1e-4f);
    h.StepSeconds(1.5); // the first segment ends on a frame exactly: the second must still be flown
    EXPECT_NEAR(navigator.GetFlightProgress(), 2.0f / 3.0f, 1e-6f) << "on the second segment";
    EXPECT_GT(DronePos().x, 0.5f);
    EXPECT_NEAR(DronePos().z, 4.0f, 1e-3f);
    h.StepSeconds(2.0);
    EXPECT_FALSE(navigator.flying);
    EXPECT_NEAR(DronePos().x, 4.0f, 0.05f);
    // The middle facing point of a three-point path is its last point (index 1.5 rounds to 2):
    // the agent turned to it at the start and has faced it since.
    const Vec3 forward = agent.agentObject.transform().forward();
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-3f);
}

TEST_F(FlightTest, OnlyARealChangeOfDestinationAsksForANewPath)
{
    Start();
    agent.fsm.MoveAgent(Vec3(0, 5, 10), 2.0f, 90.0f, nullptr);
    h.StepFrames(4);
    struct Case
    {
        const char* name;
        Vec3 destination;
        size_t requests;
    } const cases[] = {
        {"the same destination again", {0, 5, 10}, 1},
        {"a change well under the float epsilon", {0.0001f, 5, 10}, 1},
        {"one unit further on", {0, 5, 11}, 2},
        {"and the same again", {0, 5, 11}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        agent.fsm.MoveAgent(c.destination, 2.0f, 90.0f, nullptr);
        h.StepFrames(1);
        EXPECT_EQ(navigation.destinations.size(), c.requests);
    }
    EXPECT_EQ(navigation.destinations.back(), Vec3(0, 5, 11));
    const Vec3 from = DronePos();
    h.StepSeconds(1.0);
    EXPECT_GT(DronePos().z, from.z) << "the new path replaced the old one and is flown";
    EXPECT_NEAR(DronePos().x, 0.0f, 1e-3f);
}

TEST_F(FlightTest, ABlockedLineIsAskedForElevenTimesAFrameWithoutAllocatingAndTheAgentWaits)
{
    Wall({0, 5, 5}, {6, 6, 0.5f});
    Start();
    const long frame = h.engine.time.frameCount;
    agent.fsm.MoveAgent(Vec3(0, 5, 10), 2.0f, 90.0f, nullptr);
    EXPECT_EQ(navigation.RequestsInFrame(frame), 11) << "maxFailureCount 10: eleven failures, then a frame's rest";
    EXPECT_FALSE(navigator.flying);
    for (int i = 1; i <= 3; ++i)
    {
        h.StepFrames(1);
        EXPECT_EQ(navigation.RequestsInFrame(h.engine.time.frameCount), 11) << "frame " << i;
    }
    for (const Vec3& d : navigation.destinations)
        ASSERT_EQ(d, Vec3(0, 5, 10)) << "every retry is for the blocked destination itself";
    EXPECT_EQ(DronePos(), Vec3(0, 5, 0)) << "the agent does not start";

    // The steady retries, and a new blocked destination, cost no heap allocation.
    countingAllocations = true;
    allocationCount = 0;
    agent.fsm.MoveAgent(Vec3(1, 5, 10), 2.0f, 90.0f, nullptr);
    const long made = allocationCount;
    countingAllocations = false;
    EXPECT_EQ(navigation.quietRequests, 11);
    EXPECT_EQ(made, 0);

    // The way clears: the next retry finds the line open and the agent sets off.
    h.scene().DestroyImmediate(&h.Find("Wall"));
    Physics::World(h.scene()).SyncTransforms();
    h.StepFrames(2);
    EXPECT_TRUE(navigator.flying);
    h.StepSeconds(1.0);
    EXPECT_GT(DronePos().z, 1.0f);
}

TEST_F(FlightTest, TheClearanceCapsuleHasTheAgentsSizeAndARejectedPathWaitsForTheCurrentFlight)
{
    // A ledge 1.4 units below the line: a point-sized probe passes it, a capsule 2 units tall does not.
    Wall({0, 3.5f, 5}, {6, 0.2f, 2});
    navigator.radius = 0.1f;
    navigator.maxFailureCount = 0;
    Start();
    agent.fsm.MoveAgent(Vec3(0, 5, 10), 2.0f, 90.0f, nullptr);
    EXPECT_TRUE(navigator.flying) << "a thin probe clears the ledge";

    navigator.height = 3.0f; // along the probe's up: reaches 1.5 below the line
    agent.fsm.MoveAgent(Vec3(0, 5, 12), 2.0f, 90.0f, nullptr);
    // Still flying the first path: a rejected path leaves the current flight running.
    EXPECT_TRUE(navigator.flying);
    h.StepFrames(1);
    const size_t before = navigation.destinations.size();
    h.StepSeconds(2.0);
    EXPECT_EQ(navigation.destinations.size(), before) << "no retries while the first flight lasts";
    EXPECT_NEAR(DronePos().z, 4.0f + 2.0f / 64.0f, 0.1f) << "still on the first path";

    // Past the ledge the line to the second destination is clear: the retry after the first
    // flight finds it so, and the agent flies on.
    h.StepSeconds(3.5);
    EXPECT_GT(navigation.destinations.size(), before);
    EXPECT_EQ(navigation.destinations.back(), Vec3(0, 5, 12));
    h.StepSeconds(1.5);
    EXPECT_GT(DronePos().z, 10.5f);
}

TEST(FlightSetUp, WithoutAServiceTheNavigatorTakesNothingOver)
{
    SceneHarness h;
    AgentBuilder agent{h};
    JournalState& idle = agent.State<JournalState>("Idle");
    FlightNavigator& navigator = agent.agentObject.AddComponent<FlightNavigator>();
    agent.fsm.initialState = &idle;
    agent.Finish();
    h.StepFrames(1);
    EXPECT_TRUE(agent.fsm.externalMove.Empty());
    agent.fsm.MoveAgent(Vec3(5, 0, 0), 2.0f, 90.0f, nullptr);
    h.StepFrames(10);
    EXPECT_FALSE(navigator.flying);
    EXPECT_EQ(agent.agentObject.transform().position(), Vec3(0.0f));
    EXPECT_NE(h.scene().Find("CheckTransform"), nullptr);
}

TEST_F(FlightTest, TheAgentOutlivesItsNavigatorSafely)
{
    Start();
    ASSERT_FALSE(agent.fsm.externalMove.Empty());
    h.scene().DestroyImmediate(&navigator);
    EXPECT_TRUE(agent.fsm.externalMove.Empty());
    agent.fsm.MoveAgent(Vec3(0, 5, 10), 2.0f, 90.0f, nullptr);
    h.StepFrames(2);
    EXPECT_TRUE(navigation.destinations.empty());
}

/// A drone patrolling three points in the air, with a sight trigger that calls for help.
struct DroneTest : ::testing::Test
{
    SceneHarness h;
    AgentBuilder drone{h, {0, 8, 0}, "Drone"};
    PatrolState& patrol = drone.State<PatrolState>("Patrol");
    GetHelpState& call = drone.State<GetHelpState>("CallForHelp");
    CountingNavigation& navigation = h.Create("Sky").AddComponent<CountingNavigation>();
    FlightNavigator& navigator = drone.agentObject.AddComponent<FlightNavigator>();
    GameObject& route = h.Create("Route");
    std::vector<Vec3> points{{0, 8, 6}, {6, 8, 6}, {6, 8, 0}};

    DroneTest()
    {
        for (size_t i = 0; i < points.size(); ++i)
        {
            GameObject& p = h.Create("P" + std::to_string(i + 1), &route.transform());
            p.transform().SetPosition(points[i]);
        }
        patrol.patrolPointsGroup = &route.transform();
        patrol.continuePatrolMode = PatrolState::ContinuePatrolMode::Reset; // P1 first
        patrol.movementSpeed = 3.0f;
        patrol.rotationSpeed = 180.0f;
        call.helpTag = "Enemy";
        call.helpRadius = 40.0f;
        call.changeToState = &patrol;
        drone.fsm.sightDistance = 25.0f;
        drone.fsm.sightFOV = 120.0f;
        drone.fsm.useSightFalloff = false;
        drone.fsm.initialState = &patrol;
    }
    Vec3 DronePos() const { return drone.agentObject.transform().position(); }
    /// Steps until the drone is within `d` of `p`; false when it never gets there in `seconds`.
    bool Reaches(const Vec3& p, double seconds, float d = 0.5f)
    {
        for (int i = 0; i < static_cast<int>(seconds / h.frameDt); ++i)
        {
            h.StepFrames(1);
            if (math::Distance(DronePos(), p) < d)
                return true;
        }
        return false;
    }
};

TEST_F(DroneTest, PatrolsItsRouteInTheAir)
{
    drone.Finish();
    for (int lap = 0; lap < 2; ++lap)
        for (const Vec3& p : points)
        {
            SCOPED_TRACE(lap);
            EXPECT_TRUE(Reaches(p, 6.0)) << "point " << p.x << "," << p.z;
            EXPECT_NEAR(DronePos().y, 8.0f, 1e-3f) << "it keeps its height";
        }
}

TEST_F(DroneTest, HoldsStillInFrontOfAWallAcrossItsNextLeg)
{
    GameObject& wall = h.Create("Wall");
    wall.transform().SetPosition({3, 8, 6});
    wall.AddComponent<BoxCollider>().size = {0.5f, 6, 6};
    drone.Finish();
    ASSERT_TRUE(Reaches(points[0], 6.0, 0.1f)); // where the flight ends, within a frame's travel
    h.StepFrames(2);
    const Vec3 held = DronePos();
    const size_t before = navigation.destinations.size();
    h.StepSeconds(3.0);
    EXPECT_EQ(DronePos(), held) << "it waits at the first point";
    EXPECT_FALSE(navigator.flying);
    EXPECT_GT(navigation.destinations.size() - before, 11u * 190u) << "still asking";
    for (int i = 0; i < 3; ++i)
    {
        h.StepFrames(1);
        EXPECT_EQ(navigation.RequestsInFrame(h.engine.time.frameCount), 11) << "eleven requests a frame";
    }
    EXPECT_EQ(navigation.destinations.back(), points[1]);
}

TEST_F(DroneTest, SeeingThePlayerCallsAGroundGuardToIt)
{
    LineOfSightTrigger& sight = drone.statesObject.AddComponent<LineOfSightTrigger>();
    sight.transitionState = &call;
    patrol.triggers.emplace_back(&sight);
    drone.Finish();

    ASSERT_TRUE(NavMeshSystem::Get(h.scene()).Bake(NavBuildSettings{}, {NavSourceMesh::Box({0, -0.5f, 0}, {60, 1, 60})}));
    AgentBuilder guard{h, {-10, 0, -10}, "Guard"};
    guard.agentObject.tag = "Enemy";
    guard.agentObject.AddComponent<NavAgent>().avoidance = false;
    JournalState& guardIdle = guard.State<JournalState>("Idle");
    HelpState& help = guard.State<HelpState>("Help");
    help.movementSpeed = 4.0f;
    guard.fsm.initialState = &guardIdle;
    guard.Finish();

    h.StepSeconds(1.0);
    EXPECT_EQ(guard.fsm.currentState(), &guardIdle) << "nobody in sight yet";
    MakePlayer(h, {2, 0, 14});
    drone.fsm.objectFinder->CacheTransforms();
    for (int i = 0; i < 6 * 64 && guard.fsm.currentState() != &help; ++i)
        h.StepFrames(1);
    ASSERT_EQ(guard.fsm.currentState(), &help) << "the drone's call put the guard into its help state";
    const Vec3 calledFrom = DronePos();
    EXPECT_NEAR(help.helpPoint.x, calledFrom.x, 0.1f);
    EXPECT_NEAR(help.helpPoint.z, calledFrom.z, 0.1f);
    EXPECT_NEAR(help.helpPoint.y, 0.0f, 1e-3f) << "at the guard's own height";
    const float startGap = math::Distance(guard.agentObject.transform().position(), help.helpPoint);
    h.StepSeconds(2.0);
    EXPECT_LT(math::Distance(guard.agentObject.transform().position(), help.helpPoint), startGap - 4.0f)
        << "the guard walks to the drone's call";
}
} // namespace
} // namespace ft::aitest
