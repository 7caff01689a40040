// Calling for help: which tagged agents answer, where they are sent, that it happens inside the
// caller's entry, the "OnGetHelp" message, and the help state's walk to the help point.
#include "CombatTestKit.h"

#include "ai/behaviours/GetHelpState.h"
#include "ai/behaviours/HelpState.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"

#include <gtest/gtest.h>

#include <memory>

namespace ft::aitest
{
namespace
{
/// A tagged agent idling, with a help state.
struct Helper
{
    // Held by pointer so that a Helper can be returned and moved around while the builder itself
    // keeps its address.
    std::unique_ptr<AgentBuilder> builder;
    JournalState* idle = nullptr;
    HelpState* help = nullptr;
    Novras& fsm() { return builder->fsm; }
};

// A caller that asks agents tagged "Enemy" within 10 units for help and then goes on to afterCall.
// SetUp() finishes the caller but runs no frame, so each test first adds its helpers and then
// steps one frame, which puts the agents into their idle states before the call.
struct GetHelpTest : CombatTest
{
    JournalState& idle = agent.State<JournalState>("Idle");
    GetHelpState& getHelp = agent.State<GetHelpState>("GetHelp");
    JournalState& afterCall = agent.State<JournalState>("AfterCall");
    // Sits on the caller's own object and counts its help messages, apart from the inherited
    // recorder on the weapon.
    CombatRecorder& agentRecorder = agent.agentObject.AddComponent<CombatRecorder>();

    void SetUp() override
    {
        getHelp.helpTag = "Enemy";
        getHelp.helpRadius = 10.0f;
        getHelp.changeToState = &afterCall;
        agent.agentObject.transform().SetPosition({1, 0, 2});
        agent.fsm.initialState = &idle;
        agent.Finish();
    }
    // Builds a finished agent that will idle from the next frame on. Only a walking helper gets a
    // NavAgent; the others are checked by their state and help point, without moving.
    Helper MakeHelper(const std::string& name, const Vec3& position, const std::string& tag = "Enemy",
                      bool walks = false)
    {
        Helper helper;
        helper.builder = std::make_unique<AgentBuilder>(h, position, name);
        if (walks)
            helper.builder->agentObject.AddComponent<NavAgent>().avoidance = false;
        helper.idle = &helper.builder->State<JournalState>("Idle");
        helper.help = &helper.builder->State<HelpState>("Help");
        helper.builder->agentObject.tag = tag;
        helper.fsm().initialState = helper.idle;
        helper.builder->Finish();
        return helper;
    }
};

TEST_F(GetHelpTest, TaggedAgentsWithinTheRadiusThatMayHelpAreSentToTheCallerInsideItsEntry)
{
    // From the caller at (1, 0, 2) the distances are about 3.6 for Near, 6.3 for Listed, 3.2 for
    // Busy, 11 for Far and 1 for Untagged. With a radius of 10 only Far is out of range, so Busy
    // and Untagged must be turned down for other reasons.
    Helper near = MakeHelper("Near", {4, 2, 2});
    Helper listed = MakeHelper("Listed", {-5, 0, 0});
    Helper busy = MakeHelper("Busy", {2, 0, 5});
    Helper far = MakeHelper("Far", {12, 0, 2});
    Helper untagged = MakeHelper("Untagged", {1, 0, 3}, "Untagged");
    listed.help->helpCondition = HelpState::HelpCondition::WhenInSpecificStates;
    // Listed may help from the idle state it is in, while Busy's list holds only its own help
    // state, which it has not entered.
    listed.help->helpStates = {ComponentRef<BaseState>(listed.idle)};
    busy.help->helpCondition = HelpState::HelpCondition::WhenInSpecificStates;
    busy.help->helpStates = {ComponentRef<BaseState>(busy.help)};
    h.StepFrames(1);

    // Drops anything counted before, so that the next check sees this one entry.
    agentRecorder.helpCalls = 0;
    agent.fsm.ChangeActiveState(&getHelp); // no frame in between: all of it happens in the entry
    EXPECT_EQ(agentRecorder.helpCalls, 1);

    EXPECT_EQ(near.fsm().currentState(), near.help);
    EXPECT_EQ(near.help->helpPoint, Vec3(1, 2, 2)) << "the caller's horizontal position at the helper's height";
    EXPECT_EQ(listed.fsm().currentState(), listed.help);
    EXPECT_EQ(listed.help->helpPoint, Vec3(1, 0, 2));
    EXPECT_EQ(busy.fsm().currentState(), busy.idle) << "its current state is not one it helps from";
    EXPECT_EQ(far.fsm().currentState(), far.idle) << "outside helpRadius";
    EXPECT_EQ(untagged.fsm().currentState(), untagged.idle);
    EXPECT_EQ(agent.fsm.currentState(), &getHelp) << "the caller is not tagged, so it stays calling";

    // The test does not set stateDuration, so it depends on the default being shorter than 1.1 s.
    h.StepSeconds(1.1);
    EXPECT_EQ(agent.fsm.currentState(), &afterCall) << "after stateDuration";
}

TEST_F(GetHelpTest, HelpersAreSwitchedBeforeTheCallersMessageGoesOut)
{
    Helper near = MakeHelper("Near", {3, 0, 2});
    h.StepFrames(1);
    // Stays null if the callback never sees the change to getHelp, which fails the check as well.
    BaseState* helperStateAtCall = nullptr;
    // The helper's state is read inside the callback, because once ChangeActiveState has returned
    // both switches are done and their order can no longer be told.
    agent.fsm.onStateChanged.Add([&](BaseState* now, BaseState*) {
        if (now == &getHelp)
            helperStateAtCall = near.fsm().currentState();
    });
    agent.fsm.ChangeActiveState(&getHelp);
    EXPECT_EQ(helperStateAtCall, near.help);
}

TEST_F(GetHelpTest, TheCallerItselfAnswersWhenItCarriesTheTagAndCanHelp)
{
    // Gives the caller a help state of its own, which together with the tag makes it one of the
    // agents its own call can reach.
    HelpState& ownHelp = agent.State<HelpState>("OwnHelp");
    agent.agentObject.tag = "Enemy";
    h.StepFrames(1);
    agent.fsm.ChangeActiveState(&getHelp);
    // The change to ownHelp is made within getHelp's entry and must hold after that entry ends.
    EXPECT_EQ(agent.fsm.currentState(), &ownHelp);
    EXPECT_EQ(agentRecorder.helpCalls, 1) << "the message still goes out at the end of the entry";
}

TEST_F(GetHelpTest, AHelperWalksToTheHelpPointAndGoesOnThere)
{
    // The box is one unit thick and centred at y -0.5, so its top lies at y 0, where the agents
    // stand.
    ASSERT_TRUE(NavMeshSystem::Get(h.scene()).Bake(NavBuildSettings{}, {NavSourceMesh::Box({0, -0.5f, 0}, {40, 1, 40})}));
    Helper helper = MakeHelper("Walker", {7, 0, 2}, "Enemy", true);
    JournalState& arrived = helper.builder->State<JournalState>("Arrived");
    helper.help->movementSpeed = 4.0f;
    helper.help->helpPointReachedState = &arrived;
    h.StepFrames(1);
    agent.fsm.ChangeActiveState(&getHelp);
    ASSERT_EQ(helper.fsm().currentState(), helper.help);
    // The walk from (7, 0, 2) toward (1, 0, 2) is at most 6 units, about 1.5 s at speed 4. The
    // limit of 5 s in frames of 1/64 s only ends the loop when the helper never arrives.
    for (int i = 0; i < 64 * 5 && helper.fsm().currentState() == helper.help; ++i)
        h.StepFrames(1);
    EXPECT_EQ(helper.fsm().currentState(), &arrived);
    // The helper may stop up to 1 unit short of the point; the further 0.1 is tolerance.
    EXPECT_LT(math::Distance(helper.builder->agentObject.transform().position(), helper.help->helpPoint), 1.0f + 0.1f);
}
} // namespace
} // namespace ft::aitest
