// The jump across an off-mesh link on a real baked mesh: the arc's timings and heights (y = g t²,
// so a rise of d lasts √(d / |g|)), the landing pushed beyond the link by the agent's distance from
// its start, the wait before the jump, the navigation agent off meanwhile and restored after, the
// jump finishing when a trigger switches state midway, and the cases without a navigation agent.
#include "OffMeshKit.h"

#include "engine/scene/Scene.h"

#include <cmath>

namespace ft::aitest
{
namespace
{
constexpr double frame = 1.0 / 64.0;

struct OffMeshLinkStateTest : OffMeshFixture
{
    /// The frame whose update started the jump: the last one before the height first changed.
    static double JumpStart(const std::vector<Sample>& s)
    {
        const Sample& lift = Lift(s);
        return (&lift - &s.front()) > 0 ? (&lift - 1)->time : lift.time;
    }
};

TEST_F(OffMeshLinkStateTest, FlatLinkRisesOneUnitAndLandsPushedBeyondTheEnd)
{
    Build();
    WalkToLink();
    const Vec3 linkStart = nav.currentOffMeshLinkData().startPos;
    const Vec3 linkEnd = nav.currentOffMeshLinkData().endPos;
    EXPECT_LT(math::Distance(linkStart, Vec3(0, 0, 0)), 0.05f);
    // One unit back from the link's start: the landing goes one unit beyond its end.
    agent.agentObject.transform().SetPosition(linkStart + Vec3(-1, 0, 0));
    onLink.SetEnabled(true);
    const std::vector<Sample> s = Record(&after);
    ASSERT_EQ(agent.fsm.currentState(), &after);

    const double t0 = JumpStart(s);
    const double rise = std::sqrt(1.0 / 9.81); // ≈ 0.319 s, and the fall as long
    const Sample& peak = Peak(s);
    EXPECT_NEAR(peak.position.y, linkStart.y + 1.0f, 0.01f);
    EXPECT_NEAR(peak.time - t0, rise, frame + 1e-6);
    // The glide crosses both phases: about halfway across at the peak.
    EXPECT_NEAR(peak.position.x, -1.0f + 0.5f * 6.0f, 0.2f);
    const double landed = s.back().time - t0;
    EXPECT_GE(landed, 2.0 * rise - 1e-6);
    EXPECT_LE(landed, 2.0 * rise + 2.0 * frame + 1e-6);

    EXPECT_LT(math::Distance(s.back().position, linkEnd + Vec3(1, 0, 0)), 1e-4f) << "x " << s.back().position.x;
    EXPECT_TRUE(nav.enabled()) << "the flag it had when the link was taken";
}

TEST_F(OffMeshLinkStateTest, UpToALedgeTheRiseAndFallTakeTheirOwnTimes)
{
    Build(2.0f);
    WalkToLink({8, 2, 0});
    const Vec3 start = nav.currentOffMeshLinkData().startPos;
    const Vec3 end = nav.currentOffMeshLinkData().endPos;
    onLink.SetEnabled(true);
    const std::vector<Sample> s = Record(&after);
    ASSERT_EQ(agent.fsm.currentState(), &after);

    const double t0 = JumpStart(s);
    const double rise = std::sqrt(3.0 / 9.81); // jumpHeight 3: ≈ 0.553 s
    const double fall = std::sqrt(1.0 / 9.81); // fallDistance 1: ≈ 0.319 s
    const Sample& peak = Peak(s);
    EXPECT_NEAR(peak.position.y, end.y + 1.0f, 0.02f);
    EXPECT_NEAR(peak.time - t0, rise, frame + 1e-6);
    const double landed = s.back().time - t0;
    EXPECT_GE(landed, rise + fall - 1e-6);
    EXPECT_LE(landed, rise + fall + 2.0 * frame + 1e-6);
    // Taken exactly at its start, the link lands the agent exactly on its end.
    EXPECT_LT(math::Distance(s.front().position, start), 1e-4f);
    EXPECT_LT(math::Distance(s.back().position, end), 1e-4f);
}

TEST_F(OffMeshLinkStateTest, JumpDelayKeepsTheAgentStillWithItsNavigationAgentOff)
{
    jump.jumpDelay = 0.5f;
    Build();
    WalkToLink();
    onLink.SetEnabled(true);
    h.StepFrames(1);
    ASSERT_EQ(agent.fsm.currentState(), &jump);
    const double entered = h.engine.time.time;
    const Vec3 at = agent.agentObject.transform().position();
    while (h.engine.time.time < entered + 0.5 - 1e-9)
    {
        EXPECT_FALSE(nav.enabled());
        EXPECT_LT(math::Distance(agent.agentObject.transform().position(), at), 1e-5f)
            << "at " << h.engine.time.time - entered << " s";
        h.StepFrames(1);
    }
    h.StepFrames(2);
    EXPECT_GT(agent.agentObject.transform().position().y, at.y + 0.05f) << "the jump is under way";
    const std::vector<Sample> s = Record(&after);
    EXPECT_EQ(agent.fsm.currentState(), &after);
    EXPECT_TRUE(nav.enabled());
}

TEST_F(OffMeshLinkStateTest, TheJumpRunsToItsEndWhenATriggerSwitchesStateMidway)
{
    JournalState& other = agent.State<JournalState>("Other");
    FlagTrigger& interrupt = agent.statesObject.AddComponent<FlagTrigger>();
    interrupt.transitionState = &other;
    jump.triggers.emplace_back(&interrupt);
    Build();
    WalkToLink();
    onLink.SetEnabled(true);
    h.StepFrames(8); // in the air by now
    ASSERT_EQ(agent.fsm.currentState(), &jump);
    ASSERT_GT(agent.agentObject.transform().position().y, 0.1f);
    interrupt.condition = true;
    h.StepFrames(1);
    EXPECT_EQ(agent.fsm.currentState(), &other);
    EXPECT_TRUE(nav.enabled()) << "leaving restores the flag at once";
    const std::vector<Sample> s = Record(&after, 2.0);
    EXPECT_EQ(agent.fsm.currentState(), &after) << "the routine's hand-over still happens";
    EXPECT_LT(math::Distance(s.back().position, link.worldEnd()), 0.3f);
}

TEST_F(OffMeshLinkStateTest, ReturnsToThePreviousStateWhenAsked)
{
    jump.returnToPreviousState = true;
    Build();
    WalkToLink();
    onLink.SetEnabled(true);
    h.StepFrames(1);
    ASSERT_EQ(agent.fsm.currentState(), &jump);
    Record(&walk);
    EXPECT_EQ(agent.fsm.currentState(), &walk);
    EXPECT_GT(agent.agentObject.transform().position().x, 3.9f);
}

TEST_F(OffMeshLinkStateTest, WithoutATransitionTheAgentStaysWithItsNavigationAgentOff)
{
    jump.transitionState = nullptr;
    Build();
    WalkToLink();
    onLink.SetEnabled(true);
    h.StepSeconds(2.0);
    EXPECT_EQ(agent.fsm.currentState(), &jump);
    EXPECT_FALSE(nav.enabled());
    EXPECT_GT(agent.agentObject.transform().position().x, 3.9f);
    agent.fsm.ChangeActiveState(&walk);
    EXPECT_TRUE(nav.enabled());
}

TEST_F(OffMeshLinkStateTest, DestroyingTheAgentMidJumpLeavesNoRoutineRunning)
{
    Build();
    WalkToLink();
    onLink.SetEnabled(true);
    h.StepFrames(6);
    ASSERT_GT(h.scene().scheduler().RunningCount(&jump), 0);
    h.scene().Destroy(&agent.agentObject);
    h.StepFrames(64);
    EXPECT_EQ(h.scene().scheduler().RunningCount(), 0);
}

TEST_F(OffMeshLinkStateTest, EnteredAwayFromALinkItHandsOverWithoutJumping)
{
    Build();
    agent.fsm.ChangeActiveState(&jump);
    h.StepFrames(1);
    EXPECT_EQ(agent.fsm.currentState(), &after);
    EXPECT_TRUE(nav.enabled());
    EXPECT_NEAR(agent.agentObject.transform().position().y, 0.0f, 1e-4f);
}

TEST(OffMeshLinkStateAlone, WithoutANavigationAgentItLeavesAtOnceAndTheTriggerStaysFalse)
{
    SceneHarness h;
    AgentBuilder agent{h};
    JournalState& walk = agent.State<JournalState>("Walk");
    OffMeshLinkState& jump = agent.State<OffMeshLinkState>("Jump");
    JournalState& after = agent.State<JournalState>("After");
    auto& onLink = agent.statesObject.AddComponent<IsOnOffMeshLinkTrigger>();
    onLink.transitionState = &jump;
    walk.triggers.emplace_back(&onLink);
    jump.transitionState = &after;
    agent.fsm.initialState = &walk;
    agent.Finish();
    h.StepFrames(3);
    EXPECT_EQ(agent.fsm.currentState(), &walk) << "no navigation agent: never on a link";
    agent.fsm.ChangeActiveState(&jump);
    h.StepFrames(1);
    EXPECT_EQ(agent.fsm.currentState(), &after);
    jump.returnToPreviousState = true;
    agent.fsm.ChangeActiveState(&jump);
    h.StepFrames(1);
    EXPECT_EQ(agent.fsm.currentState(), &after) << "back to the state it came from";
}
} // namespace
} // namespace ft::aitest
