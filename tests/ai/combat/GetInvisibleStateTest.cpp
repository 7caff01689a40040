// The invisibility state: the agent hands over at once and stays hidden for `duration` in the next
// state; the timer restores it and restarts the cool-down.
#include "CombatTestKit.h"

#include "ai/behaviours/GetInvisibleState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
struct InvisibleTest : CombatTest
{
    JournalState& walk = agent.State<JournalState>("Walk");
    JournalState& other = agent.State<JournalState>("Other");
    GetInvisibleState& invisible = agent.State<GetInvisibleState>("Invisible");
    MeshRenderer& body = agent.agentObject.AddComponent<MeshRenderer>();
    GameObject& head = h.Create("Head", &agent.agentObject.transform());
    MeshRenderer& headRenderer = head.AddComponent<MeshRenderer>();
    BoxCollider& collider = head.AddComponent<BoxCollider>();

    void Start()
    {
        invisible.duration = 2.0f;
        agent.fsm.initialState = &walk;
        agent.Finish();
        h.StepFrames(1);
    }
    bool Hidden() const { return !body.enabled() && !headRenderer.enabled(); }
    bool Shown() const { return body.enabled() && headRenderer.enabled(); }
};

TEST_F(InvisibleTest, TheAgentGoesBackAtOnceAndStaysHiddenUntilTheTimerEnds)
{
    invisible.returnToPreviousState = true;
    invisible.disableColliders = true;
    invisible.cooldownTime = 1.0f;
    Start();

    agent.fsm.ChangeActiveState(&invisible);
    EXPECT_EQ(agent.fsm.currentState(), &walk) << "left within its own entry";
    EXPECT_TRUE(Hidden());
    EXPECT_FALSE(collider.enabled());

    h.StepSeconds(1.9);
    EXPECT_TRUE(Hidden()) << "the timer runs on after the state was left";
    h.StepSeconds(0.2);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(collider.enabled());
    EXPECT_EQ(agent.fsm.currentState(), &walk);

    // The cool-down was started again when the agent became visible.
    EXPECT_FALSE(invisible.CanSwitchToState());
    h.StepSeconds(1.0);
    EXPECT_TRUE(invisible.CanSwitchToState());
}

TEST_F(InvisibleTest, GoToStateIsTakenAndCollidersStayOnUnlessAsked)
{
    invisible.goToState = &other;
    Start();
    agent.fsm.ChangeActiveState(&invisible);
    EXPECT_EQ(agent.fsm.currentState(), &other);
    EXPECT_TRUE(Hidden());
    EXPECT_TRUE(collider.enabled());
    // The timer is the state component's: the agent moving on again does not stop it.
    agent.fsm.ChangeActiveState(&walk);
    h.StepSeconds(2.1);
    EXPECT_TRUE(Shown());
}
} // namespace
} // namespace ft::aitest
