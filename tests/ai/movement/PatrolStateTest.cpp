// The patrol state: route building, the route modes, resuming on entry, set-up at run time and
// routes that give nowhere to walk.
#include "MovementTestKit.h"

#include "ai/core/PatrolState.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
/// Notes every point the patrol reached, in order, and shows its route.
class RecordingPatrol : public PatrolState
{
public:
    // Names in order of arrival; a point visited again is listed again.
    std::vector<std::string> reached;

    // Compares the index and direction before and after the base call. A change in either means
    // that the point at the old index was reached. The direction matters for ping-pong: on the
    // first arrival at the last point the index stays and only the direction turns, so an index
    // check alone would miss that visit.
    Vec3 GetNextMovement(Novras& fsm) override
    {
        const int before = currentPatrolPoint;
        const int directionBefore = patrolDirection;
        const Vec3 dest = PatrolState::GetNextMovement(fsm);
        // The old index is used on the list as it stands after the base call, so it is checked
        // against the current size, and a negative index is skipped.
        if ((currentPatrolPoint != before || patrolDirection != directionBefore) && before >= 0 &&
            before < static_cast<int>(patrolPoints.size()))
            reached.push_back(patrolPoints[static_cast<size_t>(before)]->gameObject().name);
        return dest;
    }
    std::vector<std::string> RouteNames() const
    {
        std::vector<std::string> names;
        for (const TransformRef& p : patrolPoints)
            names.push_back(p ? p->gameObject().name : "<none>");
        return names;
    }
};

using Names = std::vector<std::string>;

// A patrol whose route group starts empty. The route is built in agent.Finish(), so a test adds
// its points and sets the mode before that call. Floor and navigation agent are left to the tests
// that need real walking; the others only look at the route or the requested destination.
struct PatrolTest : MovementTest
{
    RecordingPatrol& patrol = agent.State<RecordingPatrol>("Patrol");
    // A gate, so that a test can make the end state refuse the switch.
    GateState& ended = agent.State<GateState>("Ended");
    GameObject& route = h.Create("Route");

    void SetUp() override
    {
        patrol.patrolPointsGroup = &route.transform();
        patrol.patrolEndedState = &ended;
        patrol.movementSpeed = 4.0f;
        agent.fsm.initialState = &patrol;
    }
    /// Points A (4,0,0), B (4,0,4), C (0,0,4), created out of name order.
    void SquareRoute()
    {
        Point("C", {0, 0, 4}, &route.transform());
        Point("A", {4, 0, 0}, &route.transform());
        Point("B", {4, 0, 4}, &route.transform());
    }
};

/// The fixture's scene for table tests that need a fresh one per case.
struct PatrolScene : PatrolTest
{
    // GoogleTest calls SetUp only on the fixture of the running test, so a scene made by hand has
    // to do it in its constructor.
    PatrolScene() { PatrolTest::SetUp(); }
    void TestBody() override {}
};

TEST_F(PatrolTest, TheRouteIsEveryActiveDescendantOfTheGroupOrderedByName)
{
    // Names are compared character by character: "Point10" comes before "Point2" because '1' sorts
    // before '2'. The inactive "Point0" would be first if it counted, so its absence is easy to
    // see.
    Point("Point10", {1, 0, 0}, &route.transform());
    GameObject& p2 = Point("Point2", {2, 0, 0}, &route.transform());
    Point("Point1", {3, 0, 0}, &route.transform());
    Point("Point3", {4, 0, 0}, &p2.transform()); // a grandchild counts too
    Point("Point0", {5, 0, 0}, &route.transform()).SetActive(false);
    agent.Finish();
    EXPECT_EQ(patrol.RouteNames(), (Names{"Point1", "Point10", "Point2", "Point3"}))
        << "text order, not number order; the inactive point is left out";
}

TEST_F(PatrolTest, ADisabledStateBuildsNoRouteOnCreation)
{
    SquareRoute();
    // Has to be set before Finish, which is where an enabled state builds its route.
    patrol.isEnabled = false;
    agent.Finish();
    EXPECT_TRUE(patrol.RouteNames().empty());
}

TEST(PatrolModes, EachModeVisitsThePointsInItsOrder)
{
    // Each row lists the arrivals in order. Ping-pong gives C twice, since the first arrival there
    // only turns the direction and the second moves the index on, whereas A at the other end
    // appears once. Loop goes from C straight back to A. Once is the only mode here that leaves
    // the patrol.
    struct Case
    {
        PatrolState::PatrolMode mode;
        Names expected;
        bool ends;
    } const cases[] = {
        {PatrolState::PatrolMode::Loop, {"A", "B", "C", "A", "B", "C", "A"}, false},
        {PatrolState::PatrolMode::PingPong, {"A", "B", "C", "C", "B", "A", "B"}, false},
        {PatrolState::PatrolMode::Once, {"A", "B", "C"}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.mode));
        PatrolScene t;
        t.BakeFloor();
        t.AddNavAgent();
        t.SquareRoute();
        t.patrol.patrolMode = c.mode;
        // Reset makes the first target A wherever the agent stands; the default mode would choose
        // by distance.
        t.patrol.continuePatrolMode = PatrolState::ContinuePatrolMode::Reset;
        t.agent.Finish();
        // Stops at the expected number of arrivals or when the patrol is left, whichever is first.
        // The result is ignored because a timeout shows up as a shorter list below.
        t.StepUntil(30.0, [&] {
            return t.patrol.reached.size() >= c.expected.size() || t.agent.fsm.currentState() != &t.patrol;
        });
        EXPECT_EQ(t.patrol.reached, c.expected);
        // Stepping on for half a second gives a patrol that should not end the chance to show that
        // it does.
        t.h.StepSeconds(0.5);
        EXPECT_EQ(t.agent.fsm.currentState() == &t.ended, c.ends);
        if (c.ends)
        {
            EXPECT_LT(math::Distance(t.AgentPos(), {0, 0, 4}), 0.6f) << "it ended at the last point";
            EXPECT_EQ(t.patrol.GetCurrentPatrolTarget()->gameObject().name, "A") << "the index is back at the start";
        }
    }
}

TEST_F(PatrolTest, AOncePatrolWhoseEndStateRefusesStartsTheRouteAgain)
{
    BakeFloor();
    AddNavAgent();
    SquareRoute();
    patrol.patrolMode = PatrolState::PatrolMode::Once;
    patrol.continuePatrolMode = PatrolState::ContinuePatrolMode::Reset;
    // With the end state refusing, the patrol has nowhere to go after C.
    ended.accept = false;
    agent.Finish();
    // The fourth arrival proves the restart: A, B, C, then A again without leaving the state.
    ASSERT_TRUE(StepUntil(20.0, [&] { return patrol.reached.size() == 4; }));
    EXPECT_EQ(patrol.reached, (Names{"A", "B", "C", "A"}));
    EXPECT_EQ(agent.fsm.currentState(), &patrol);

    // The gate opens in the middle of the second lap, so the patrol still visits B and C before it
    // switches.
    ended.accept = true;
    ASSERT_TRUE(StepUntil(20.0, [&] { return agent.fsm.currentState() == &ended; }));
    EXPECT_EQ(patrol.reached, (Names{"A", "B", "C", "A", "B", "C"}));
}

TEST(PatrolResume, EntryResumesAtThePointTheModeChooses)
{
    // The points stand at x = 0, 10 and 20. From (10,0,1) the nearest is B, 1 unit away, so the
    // next one is C. From (20,0,1) the nearest is C, the last, so the next one wraps to A. Reset
    // gives A from that same place although C is the nearest.
    struct Case
    {
        const char* name;
        PatrolState::ContinuePatrolMode mode;
        Vec3 agentAt;
        const char* expected;
    } const cases[] = {
        {"next after the nearest", PatrolState::ContinuePatrolMode::NearestNextNode, {10, 0, 1}, "C"},
        {"next after the last wraps", PatrolState::ContinuePatrolMode::NearestNextNode, {20, 0, 1}, "A"},
        {"the nearest", PatrolState::ContinuePatrolMode::NearestNode, {10, 0, 1}, "B"},
        {"reset", PatrolState::ContinuePatrolMode::Reset, {20, 0, 1}, "A"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // No floor or navigation agent is needed, because only the choice made on entry is checked
        // and the agent does not have to walk.
        SceneHarness h;
        GameObject& route = h.Create("Route");
        for (auto [name, x] : {std::pair{"A", 0.0f}, {"B", 10.0f}, {"C", 20.0f}})
            h.Create(name, &route.transform()).transform().SetPosition({x, 0, 0});
        AgentBuilder agent(h, c.agentAt);
        RecordingPatrol& patrol = agent.State<RecordingPatrol>("Patrol");
        patrol.patrolPointsGroup = &route.transform();
        patrol.continuePatrolMode = c.mode;
        agent.fsm.initialState = &patrol;
        agent.Finish();
        h.StepFrames(1);
        ASSERT_NE(patrol.GetCurrentPatrolTarget(), nullptr);
        EXPECT_EQ(patrol.GetCurrentPatrolTarget()->gameObject().name, c.expected);
    }
}

TEST_F(PatrolTest, ContinuePreviousKeepsItsPlaceAcrossStays)
{
    BakeFloor();
    AddNavAgent();
    SquareRoute();
    patrol.continuePatrolMode = PatrolState::ContinuePatrolMode::ContinuePrevious;
    agent.Finish();
    // On reaching A the index has already moved on to B, and that is the place the patrol must
    // keep while another state is active.
    ASSERT_TRUE(StepUntil(10.0, [&] { return patrol.reached.size() == 1; }));
    agent.fsm.ChangeActiveState(&ended);
    h.StepSeconds(0.5);
    agent.fsm.ChangeActiveState(&patrol);
    h.StepFrames(1);
    EXPECT_EQ(patrol.GetCurrentPatrolTarget()->gameObject().name, "B");
}

TEST_F(PatrolTest, SetPatrolPointsStartsAtTheFirstPointAndRefusesShortLists)
{
    SquareRoute();
    // These three stand outside the route group, so they can enter the route only through
    // SetPatrolPoints.
    GameObject& p = Point("P", {-5, 0, 0});
    GameObject& q = Point("Q", {-5, 0, -5});
    GameObject& r = Point("R", {0, 0, -5});
    agent.Finish();
    h.StepFrames(1);

    h.ExpectError("In order to set patrol points, the array must contain at least two points");
    patrol.SetPatrolPoints(std::vector<TransformRef>{&p.transform()});
    EXPECT_EQ(h.log.Count(LogLevel::Error, "at least two points"), 1);
    // The refusal must come before anything is changed, or the agent would be left with half a
    // route.
    EXPECT_EQ(patrol.RouteNames(), (Names{"A", "B", "C"})) << "a short list leaves the route as it was";

    patrol.SetPatrolPoints(std::vector<TransformRef>{&p.transform(), &q.transform(), &r.transform()});
    EXPECT_EQ(patrol.RouteNames(), (Names{"P", "Q", "R"}));
    EXPECT_EQ(patrol.GetCurrentPatrolTarget(), &p.transform());
    h.StepFrames(1);
    // No navigation agent is needed for this: the state machine keeps the requested destination
    // itself.
    EXPECT_EQ(agent.fsm.currentDestination(), Vec3(-5, 0, 0)) << "it heads there at once";

    patrol.patrolMode = PatrolState::PatrolMode::Random;
    // Repeated because the choice is random. If the first of the three points were allowed, 20
    // draws would all miss it with a chance of only about 0.03 percent.
    for (int i = 0; i < 20; ++i)
    {
        patrol.SetPatrolPoints(std::vector<TransformRef>{&p.transform(), &q.transform(), &r.transform()});
        EXPECT_NE(patrol.GetCurrentPatrolTarget(), &p.transform()) << "a random point other than the first";
    }
}

// The state keeps the point's position between frames: a point that moves, itself or with its
// group, is followed from the next frame on.
TEST_F(PatrolTest, APointThatMovesIsFollowed)
{
    SquareRoute();
    agent.Finish();
    h.StepFrames(2);
    // There is no navigation agent, so the agent never arrives and this stays the target for the
    // whole test.
    Transform& target = *patrol.GetCurrentPatrolTarget();
    const Vec3 at = target.position();
    EXPECT_EQ(agent.fsm.currentDestination(), at);
    target.SetPosition(at + Vec3(2, 0, 0));
    h.StepFrames(1);
    ASSERT_EQ(patrol.GetCurrentPatrolTarget(), &target);
    EXPECT_EQ(agent.fsm.currentDestination(), at + Vec3(2, 0, 0));
    // Moving the group carries its child along, so the earlier shift of 2 in x and this one of -2
    // in z add up.
    route.transform().SetPosition({0, 0, -2});
    h.StepFrames(1);
    EXPECT_EQ(agent.fsm.currentDestination(), at + Vec3(2, 0, -2));
}

TEST_F(PatrolTest, AClearedRouteIsBuiltAgainFromTheGroupOnTheNextEntry)
{
    SquareRoute();
    agent.Finish();
    h.StepFrames(1);
    // The cast selects the overload that takes a group rather than the one that takes a list. A
    // null group empties the route but leaves patrolPointsGroup set, which is what the next entry
    // builds from.
    patrol.SetPatrolPoints(static_cast<Transform*>(nullptr));
    EXPECT_TRUE(patrol.RouteNames().empty());
    // Added after the route was cleared, so finding D in it later proves a fresh build and not a
    // restored copy.
    Point("D", {0, 0, 0}, &route.transform());
    agent.fsm.ChangeActiveState(&ended);
    agent.fsm.ChangeActiveState(&patrol);
    EXPECT_EQ(patrol.RouteNames(), (Names{"A", "B", "C", "D"}));

    GameObject& other = h.Create("Other");
    Point("Z", {1, 0, 1}, &other.transform());
    Point("Y", {2, 0, 1}, &other.transform());
    // Passing a group replaces patrolPointsGroup as well as the route, and sorts by name: Z was
    // created first, but Y leads.
    patrol.SetPatrolPoints(&other.transform());
    EXPECT_EQ(patrol.RouteNames(), (Names{"Y", "Z"}));
    EXPECT_EQ(patrol.patrolPointsGroup.get(), &other.transform());
    EXPECT_EQ(patrol.GetCurrentPatrolTarget()->gameObject().name, "Y");
}

TEST_F(PatrolTest, WithoutAGroupTheAgentPatrolsInPlaceAfterAWarning)
{
    BakeFloor();
    AddNavAgent();
    patrol.patrolPointsGroup = TransformRef();
    agent.agentObject.transform().SetPosition({3, 0, 3});
    agent.Finish();
    h.StepSeconds(2.0);
    EXPECT_EQ(h.log.Count(LogLevel::Warning,
                          "The variable 'patrolPointsGroup' is unassigned for the 'Patrol' state on Agent"),
              1);
    EXPECT_LT(math::Distance(AgentPos(), {3, 0, 3}), 0.05f);
    // The fallback route is the agent's own transform twice, so every destination is the place
    // where it already stands.
    EXPECT_EQ(patrol.RouteNames(), (Names{"Agent", "Agent"}));
}

TEST(PatrolUnusableRoute, AnEmptyRouteOrARandomRouteOfOnePointStandsStillWithOneWarning)
{
    // Both kinds of route offer no next point to walk to. The empty group is also tried with Once,
    // where a finished route would normally lead to the end state.
    struct Case
    {
        const char* name;
        int points;
        PatrolState::PatrolMode mode;
        const char* warning;
    } const cases[] = {
        {"empty group, loop", 0, PatrolState::PatrolMode::Loop, "Patrol state on 'Agent' has an empty route"},
        {"empty group, once", 0, PatrolState::PatrolMode::Once, "Patrol state on 'Agent' has an empty route"},
        {"one point, random", 1, PatrolState::PatrolMode::Random,
         "Patrol state on 'Agent' has a random route of one point"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PatrolScene t;
        t.BakeFloor();
        t.AddNavAgent();
        // The single point lies well away from the agent, so walking to it would break the
        // distance check below.
        for (int i = 0; i < c.points; ++i)
            t.Point("P" + std::to_string(i), {8, 0, 8}, &t.route.transform());
        t.patrol.patrolMode = c.mode;
        // It was walking somewhere before: the patrol must stop it, not let it run on.
        JournalState& before = t.agent.State<JournalState>("Before");
        t.agent.fsm.initialState = &before;
        t.agent.Finish();
        t.h.StepFrames(1);
        t.agent.fsm.MoveAgent(Vec3(-10, 0, 0), 4.0f, 0.0f, nullptr);
        t.h.StepSeconds(0.5);
        t.agent.fsm.ChangeActiveState(&t.patrol);
        const Vec3 from = t.AgentPos();
        t.h.StepSeconds(3.0);
        // Exactly one after 3 seconds, so the warning is not repeated each frame.
        EXPECT_EQ(t.h.log.Count(LogLevel::Warning, c.warning), 1);
        EXPECT_LT(math::Distance(t.AgentPos(), from), 1.0f) << "it brakes where it stood";
        // Half a second at 4 units per second is at most 2 units of walking, so braking ends well
        // short of -5.
        EXPECT_GT(t.AgentPos().x, -5.0f) << "and never reaches the old destination";
        EXPECT_EQ(t.agent.fsm.currentState(), &t.patrol) << "the patrol does not end";
    }
}

TEST_F(PatrolTest, AccurateCorneringAdvancesOnlyAtTheClosestApproach)
{
    SquareRoute();
    agent.Finish();
    h.StepFrames(1);
    patrol.useAccurateCornering = true;
    patrol.movementSpeed = 4.0f;
    // The state's object faces +z and looks 1/64 s x 4 m/s x 10 frames = 0.625 m ahead: from
    // (4,0,-0.45) walking on brings it closer to A at (4,0,0), from (4,0,0.3) it is past it.
    const float threshold = 0.25f;
    // The threshold is compared with the squared distance, so 0.25 means a radius of 0.5. Here
    // 0.45 is inside that radius, but looking 0.625 ahead gives z = 0.175, which is closer to A,
    // so the point does not count as reached yet.
    EXPECT_FALSE(patrol.CheckIfWithinThreshold({4, 0, -0.45f}, {4, 0, 0}, threshold));
    // Looking ahead from 0.3 gives 0.925, farther away than now, so this is the closest approach.
    EXPECT_TRUE(patrol.CheckIfWithinThreshold({4, 0, 0.3f}, {4, 0, 0}, threshold)) << "past it: reached";
    patrol.useAccurateCornering = false;
    // Without cornering only the radius counts: 0.45 squared is 0.2025, below 0.25, while 0.6
    // squared is 0.36, above it.
    EXPECT_TRUE(patrol.CheckIfWithinThreshold({4, 0, -0.45f}, {4, 0, 0}, threshold));
    EXPECT_FALSE(patrol.CheckIfWithinThreshold({4, 0, -0.6f}, {4, 0, 0}, threshold));
}
} // namespace
} // namespace ft::aitest
