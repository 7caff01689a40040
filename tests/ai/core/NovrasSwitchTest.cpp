// The controller's start, per-frame order and switch protocol.
#include "AiTestKit.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
// Records what the controller does to its states and triggers in one shared journal and compares
// the exact sequence. The states, the global trigger and the change listener all append to it, so
// the order of entries shows the order of calls. Tests usually step one frame to enter the initial
// state, then clear the journal so that only the switch under test remains. The later tests build
// their own agents to cover start-up, freezing and the creation of the eye.
struct SwitchTest : ::testing::Test
{
    SceneHarness h;
    Journal journal;
    AgentBuilder agent{h};
    JournalState& a = agent.State<JournalState>("A", &journal);
    JournalState& b = agent.State<JournalState>("B", &journal);
    FlagTrigger& global = agent.Trigger("G", &journal);

    void SetUp() override
    {
        agent.fsm.initialState = &a;
        agent.fsm.triggers.emplace_back(&global);
        // The previous state is null on the very first entry, so its name may be read only after
        // the check.
        agent.fsm.onStateChanged.Add([this](BaseState* now, BaseState* before) {
            journal.push_back("Changed:" + now->name + "<-" + (before ? before->name : std::string("none")));
        });
    }
};

TEST_F(SwitchTest, StartEntersTheInitialStateThenEachFrameRunsTriggersReasonAndAction)
{
    agent.Finish();
    EXPECT_EQ(journal, (Journal{"TriggerInit:G"})) << "global triggers are initialised on creation";
    journal.clear();

    // The first frame both enters A and updates it. The global trigger was already initialised on
    // creation and is initialised again here, because that belongs to every completed switch.
    h.StepFrames(1);
    EXPECT_EQ(journal, (Journal{"Init:A", "TriggerInit:G", "Changed:A<-none", "Evaluate:G", "Reason:A", "Action:A"}));
    EXPECT_EQ(agent.fsm.currentState(), &a);
    EXPECT_EQ(agent.fsm.previousState(), nullptr);

    journal.clear();
    a.reasonResult = false;
    h.StepFrames(1);
    EXPECT_EQ(journal, (Journal{"Evaluate:G", "Reason:A"})) << "Reason false: no action";
}

TEST_F(SwitchTest, SwitchEndsOldEntersNewReinitialisesGlobalTriggersThenNotifies)
{
    agent.Finish();
    h.StepFrames(1);
    journal.clear();

    agent.fsm.ChangeActiveState(&b);
    // The listener comes last, so when it runs the new state is entered and the global triggers
    // are ready again.
    EXPECT_EQ(journal, (Journal{"End:A", "Init:B", "TriggerInit:G", "Changed:B<-A"}));
    EXPECT_EQ(agent.fsm.currentState(), &b);
    EXPECT_EQ(agent.fsm.previousState(), &a);
}

TEST_F(SwitchTest, SwitchingToTheCurrentStateEndsAndReentersItAndKeepsThePreviousState)
{
    agent.Finish();
    h.StepFrames(1);
    agent.fsm.ChangeActiveState(&b);
    journal.clear();

    // Done twice, because a switch that simply copied the current state into the previous one
    // would lose A on the first repetition.
    agent.fsm.ChangeActiveState(&b);
    agent.fsm.ChangeActiveState(&b);
    EXPECT_EQ(journal, (Journal{"End:B", "Init:B", "TriggerInit:G", "Changed:B<-B", "End:B", "Init:B",
                                "TriggerInit:G", "Changed:B<-B"}));
    EXPECT_EQ(agent.fsm.currentState(), &b);
    EXPECT_EQ(agent.fsm.previousState(), &a) << "a state is never its own previous state";
}

TEST_F(SwitchTest, NoneAndRefusingStatesAreIgnored)
{
    JournalCooldownState& cooling = agent.State<JournalCooldownState>("C", &journal);
    cooling.cooldownTime = 10.0f;
    agent.Finish();
    h.StepFrames(1);
    // The first entry succeeds because the cool-down starts only when C ends.
    agent.fsm.ChangeActiveState(&cooling);
    agent.fsm.ChangeActiveState(&a); // C ends: its cool-down runs for 10 s
    journal.clear();

    agent.fsm.ChangeActiveState(nullptr);
    agent.fsm.ChangeActiveState(&cooling);
    // An empty journal shows that the refusal is decided before the old state is ended; otherwise
    // End:A would be recorded.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(agent.fsm.currentState(), &a);
    EXPECT_EQ(agent.fsm.previousState(), &cooling);
}

TEST_F(SwitchTest, LookupsByNameAndIndex)
{
    // Added after the fixture's states, so the indices are A = 0, B = 1 and this second A = 2.
    // Only the index can reach it, since the name finds the first A.
    JournalState& secondA = agent.State<JournalState>("A", &journal);
    agent.Finish();
    h.StepFrames(1);

    agent.fsm.ChangeActiveStateByName("B");
    EXPECT_EQ(agent.fsm.currentState(), &b);
    agent.fsm.ChangeActiveStateByName("A");
    EXPECT_EQ(agent.fsm.currentState(), &a) << "of two states with one name, the first";
    EXPECT_NE(agent.fsm.currentState(), &secondA);
    agent.fsm.ChangeActiveStateByName("a");
    agent.fsm.ChangeActiveStateByName("Nobody");
    EXPECT_EQ(agent.fsm.currentState(), &a) << "names match exactly";

    agent.fsm.ChangeActiveStateByIndex(2);
    EXPECT_EQ(agent.fsm.currentState(), &secondA);
    // One below the range, one equal to the count of three, which is just past the end, and one
    // far outside; each leaves the current state as it is.
    for (int bad : {-1, 3, 100})
        agent.fsm.ChangeActiveStateByIndex(bad);
    EXPECT_EQ(agent.fsm.currentState(), &secondA);
    EXPECT_EQ(agent.fsm.GetStateByIndex(3), nullptr);
    EXPECT_EQ(agent.fsm.GetStateByName("B"), &b);
    EXPECT_EQ(agent.fsm.stateCount(), 3);
}

TEST_F(SwitchTest, GlobalTriggersAllRunAndTheLastFiringOneStands)
{
    JournalState& c = agent.State<JournalState>("C", &journal);
    FlagTrigger& second = agent.Trigger("G2", &journal);
    agent.fsm.triggers.emplace_back(&second);
    // Both triggers fire in the same frame and each switches at once. The agent really enters B
    // and then C, which is why B ends up as the previous state and not A.
    global.transitionState = &b;
    second.transitionState = &c;
    agent.Finish();
    h.StepFrames(1);
    journal.clear();

    global.condition = true;
    second.condition = true;
    h.StepFrames(1);
    EXPECT_EQ(agent.fsm.currentState(), &c);
    EXPECT_EQ(agent.fsm.previousState(), &b);
    EXPECT_EQ(global.fired, 1);
    EXPECT_EQ(second.fired, 1);
    EXPECT_EQ(journal.back(), "Action:C") << "the state current after the global triggers reasons and acts";
}

TEST_F(SwitchTest, AFiredGlobalTriggerWhoseStateRefusesLeavesTheCurrentStateAlone)
{
    JournalCooldownState& cooling = agent.State<JournalCooldownState>("C", &journal);
    cooling.cooldownTime = 10.0f;
    global.transitionState = &cooling;
    agent.Finish();
    h.StepFrames(1);
    // Entering and leaving C starts its 10 second cool-down, so the trigger below fires towards a
    // state that refuses.
    agent.fsm.ChangeActiveState(&cooling);
    agent.fsm.ChangeActiveState(&a);
    journal.clear();

    global.condition = true;
    h.StepFrames(1);
    EXPECT_EQ(global.fired, 1);
    EXPECT_EQ(agent.fsm.currentState(), &a) << "the trigger's own transition decides; nothing stores C directly";
    // There is no End or Init entry although the trigger has fired, and A still reasons and acts
    // in the same frame.
    EXPECT_EQ(journal, (Journal{"Evaluate:G", "Reason:A", "Action:A"}));
}

TEST_F(SwitchTest, AnEntryThatSwitchesOnReportsBothSwitchesWithTheirOwnPreviousStates)
{
    // A has no such hook, so the nested switch ends there and does not bounce back to B.
    b.onInit = [this](Novras& fsm) { fsm.ChangeActiveState(&a); };
    agent.Finish();
    h.StepFrames(1);
    journal.clear();

    agent.fsm.ChangeActiveState(&b);
    EXPECT_EQ(agent.fsm.currentState(), &a);
    EXPECT_EQ(agent.fsm.previousState(), &b);
    // The inner switch completes inside Init:B, including its trigger initialisation and its
    // notification. Only then does the outer one resume with its own pair, so Changed:B<-A arrives
    // last although A is current. A listener must not take the latest notification as the current
    // state.
    EXPECT_EQ(journal, (Journal{"End:A", "Init:B", "End:B", "Init:A", "TriggerInit:G", "Changed:A<-B", "TriggerInit:G",
                                "Changed:B<-A"}));
}

TEST(NovrasStart, AnAgentWithoutInitialStateWarnsOnceAndDoesNothing)
{
    SceneHarness h;
    Journal journal;
    AgentBuilder agent(h, Vec3(0.0f), "Grunt7");
    JournalState& a = agent.State<JournalState>("A", &journal);
    FlagTrigger& global = agent.Trigger("G", &journal);
    // The trigger is ready to fire into a valid state, so a single evaluation would be enough to
    // move the agent and fail the test.
    global.condition = true;
    global.transitionState = &a;
    agent.fsm.triggers.emplace_back(&global);
    agent.Finish();

    // Several frames, so that a warning repeated on each update would raise the count above one.
    h.StepFrames(5);
    EXPECT_EQ(agent.fsm.currentState(), nullptr);
    EXPECT_EQ(global.evaluations, 0);
    EXPECT_EQ(h.log.Count(LogLevel::Warning, "Grunt7"), 1);
    agent.fsm.PlayAudio(); // no current state: nothing, and no crash
}

TEST(NovrasStart, TimeScaleZeroFreezesTheAgentAndRaisingItResumes)
{
    SceneHarness h;
    Journal journal;
    AgentBuilder agent(h);
    JournalState& a = agent.State<JournalState>("A", &journal);
    FlagTrigger& global = agent.Trigger("G", &journal);
    agent.fsm.triggers.emplace_back(&global);
    agent.fsm.initialState = &a;
    agent.Finish();
    h.StepFrames(2);
    ASSERT_EQ(a.actions, 2);

    h.engine.time.timeScale = 0.0f;
    // Taken as a baseline, because the trigger has already been evaluated in the frames before the
    // freeze.
    const int evaluations = global.evaluations;
    h.StepFrames(10);
    EXPECT_EQ(a.actions, 2);
    EXPECT_EQ(global.evaluations, evaluations);

    h.engine.time.timeScale = 1.0f;
    // Exactly one more action and evaluation are expected: the ten frozen frames are skipped, not
    // caught up on.
    h.StepFrames(1);
    EXPECT_EQ(a.actions, 3);
    EXPECT_EQ(global.evaluations, evaluations + 1);
}

TEST(NovrasStart, AnInactiveAgentIsFrozen)
{
    SceneHarness h;
    AgentBuilder agent(h);
    JournalState& a = agent.State<JournalState>("A");
    agent.fsm.initialState = &a;
    agent.Finish();
    EXPECT_TRUE(agent.fsm.isActive());
    h.StepFrames(1);
    // The single action comes from the frame before this call; three inactive frames must add
    // none, and reactivation continues with one action per frame.
    agent.fsm.SetActive(false);
    h.StepFrames(3);
    EXPECT_EQ(a.actions, 1);
    agent.fsm.SetActive(true);
    h.StepFrames(1);
    EXPECT_EQ(a.actions, 2);
}

TEST(NovrasStart, CreationMakesTheEyeAndTakesTheOwnTransform)
{
    SceneHarness h;
    AgentBuilder agent(h, Vec3(3, 0, 4));
    // This is an offset in the agent's space: it is expected back as the eye's local position,
    // while the agent itself stands at (3, 0, 4).
    agent.fsm.eyePosition = Vec3(0, 2, 0.5f);
    GameObject& designerEye = h.Create("DesignerEye");
    agent.fsm.sightTransform = &designerEye.transform(); // without useSightTransform it is not used
    agent.Finish();

    EXPECT_EQ(agent.fsm.aiTransform.get(), &agent.agentObject.transform());
    Transform* eye = agent.fsm.sightTransform.get();
    ASSERT_NE(eye, nullptr);
    EXPECT_NE(eye, &designerEye.transform());
    EXPECT_EQ(eye->gameObject().name, "Sight Transform");
    EXPECT_EQ(eye->parent(), &agent.agentObject.transform());
    EXPECT_EQ(eye->localPosition(), Vec3(0, 2, 0.5f));
    EXPECT_FALSE(agent.fsm.useSightTransform);
    // The destination starts at the agent's own position rather than the origin, so an agent that
    // has not been told to move has nowhere to go.
    EXPECT_EQ(agent.fsm.currentDestination(), Vec3(3, 0, 4));
}

TEST(NovrasStart, ADesignersEyeIsKeptWhenUseSightTransformIsSet)
{
    SceneHarness h;
    AgentBuilder agent(h);
    GameObject& designerEye = h.Create("DesignerEye", &agent.agentObject.transform());
    agent.fsm.sightTransform = &designerEye.transform();
    // The flag is what preserves the assigned transform. In the test above the same assignment
    // without it is replaced by a newly created eye.
    agent.fsm.useSightTransform = true;
    agent.Finish();
    EXPECT_EQ(agent.fsm.sightTransform.get(), &designerEye.transform());
    EXPECT_TRUE(agent.fsm.useSightTransform);
    // Searching the scene by name shows that no spare eye was created beside the designer's one.
    EXPECT_EQ(h.scene().Find("Sight Transform"), nullptr);
}
} // namespace
} // namespace ft::aitest
