// The dead state: removing the agent after a time, its colliders, chosen components and objects,
// the dead tag; and the change-tag state.
#include "CombatTestKit.h"

#include "ai/behaviours/ChangeTagState.h"
#include "ai/behaviours/DeadState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
// An agent that idles first and enters the dead state only when a test switches it there.
struct DeadTest : CombatTest
{
    JournalState& idle = agent.State<JournalState>("Idle");
    DeadState& dead = agent.State<DeadState>("Dead");

    // Tests fill in the state's fields before calling this, as it finishes the agent and runs the
    // frame in which it enters idle.
    void Start()
    {
        agent.fsm.initialState = &idle;
        agent.Finish();
        h.StepFrames(1);
    }
};

TEST_F(DeadTest, TheAgentsObjectGoesAfterDestroyAfterTime)
{
    dead.destroyGameObject = true;
    dead.destroyAfterTime = 2.0f;
    Start();
    // A reference reads as none once its object is gone, so it can still be asked after the
    // removal, when a plain C++ reference could not be used.
    const ObjectRef body = agent.agentObject.ref();
    agent.fsm.ChangeActiveState(&dead);
    // 1.9 s stays short of the 2 s delay and the next step brings the total to 2.1 s, so both
    // checks keep clear of the exact frame of removal.
    h.StepSeconds(1.9);
    ASSERT_TRUE(body.get()) << "too early";
    h.StepSeconds(0.2);
    EXPECT_FALSE(body.get());
    EXPECT_TRUE(player.ref().get()) << "only the agent goes";
}

TEST_F(DeadTest, WithoutDestroyGameObjectTheBodyStays)
{
    // With no delay the body would be gone well within the second below if the time alone decided.
    // The test leaves destroyGameObject at its default and so relies on that being false.
    dead.destroyAfterTime = 0.0f;
    Start();
    const ObjectRef body = agent.agentObject.ref();
    agent.fsm.ChangeActiveState(&dead);
    h.StepSeconds(1.0);
    EXPECT_TRUE(body.get());
}

TEST_F(DeadTest, EntryRetagsAndRemovesCollidersComponentsAndObjectsAtTheEndOfTheFrame)
{
    BoxCollider& bodyCollider = agent.agentObject.AddComponent<BoxCollider>();
    GameObject& arm = h.Create("Arm", &agent.agentObject.transform());
    BoxCollider& armCollider = arm.AddComponent<BoxCollider>();
    // This object is not a child of the agent and marks where collider removal must stop, while
    // the arm shows that it reaches the agent's children.
    GameObject& elsewhere = h.Create("Elsewhere");
    BoxCollider& otherCollider = elsewhere.AddComponent<BoxCollider>();
    GameObject& gun = h.Create("Gun");
    dead.changeTag = true;
    dead.deadTag = "Corpse";
    dead.destroyColliders = true;
    dead.destroyComponents = true;
    dead.componentsToDestroy = {ComponentRef<Component>(&recorder)};
    dead.destroyGameObjects = true;
    dead.gameObjectsToDestroy = {gun.ref()};
    Start();
    // Taken while everything still exists, because the plain references must not be used once the
    // state has removed their targets.
    const ComponentRef<BoxCollider> bodyRef(&bodyCollider), armRef(&armCollider), otherRef(&otherCollider);
    const ComponentRef<CombatRecorder> recorderRef(&recorder);
    const ObjectRef gunRef = gun.ref();

    agent.fsm.ChangeActiveState(&dead);
    // Checked before any frame runs: the new tag is set inside the state change itself, whereas
    // the removals are checked one frame later.
    EXPECT_EQ(agent.agentObject.tag, "Corpse");
    h.StepFrames(1);
    EXPECT_FALSE(bodyRef.get());
    EXPECT_FALSE(armRef.get());
    EXPECT_TRUE(otherRef.get()) << "colliders of other objects stay";
    EXPECT_FALSE(recorderRef.get());
    EXPECT_FALSE(gunRef.get());
    EXPECT_TRUE(weapon.ref().get()) << "removing a component leaves its object";
}

TEST_F(DeadTest, TheChangeTagStateRetagsTheAgentOnEntry)
{
    ChangeTagState& retag = agent.State<ChangeTagState>("Retag");
    retag.newTag = "Enemy";
    Start();
    agent.fsm.ChangeActiveState(&retag);
    EXPECT_EQ(agent.agentObject.tag, "Enemy");
    // The scene's lookup by tag has to see the new tag as well, not just the object's own field.
    EXPECT_EQ(h.scene().FindWithTag("Enemy"), &agent.agentObject);
}
} // namespace
} // namespace ft::aitest
