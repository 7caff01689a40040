// Within and beyond distance under each way of combining targets, with no targets, and at the
// threshold itself.
#include "TriggerTestKit.h"

#include "ai/behaviours/BeyondDistanceTrigger.h"
#include "ai/behaviours/WithinDistanceTrigger.h"

#include <gtest/gtest.h>

#include <vector>

namespace ft::aitest
{
namespace
{
struct DistanceTriggerTest : TriggerFixture
{
    WithinDistanceTrigger& within = Probe<WithinDistanceTrigger>();
    BeyondDistanceTrigger& beyond = Probe<BeyondDistanceTrigger>();
};

TEST_F(DistanceTriggerTest, EachModeCombinesTheTargets)
{
    // Away from the origin on two axes, so a distance wrongly measured from the world origin would
    // not match the table.
    agent.agentObject.transform().SetPosition({5, 0, 5});
    within.distanceThreshold = 3.0f;
    beyond.distanceThreshold = 3.0f;
    Start();
    Transform& first = AddPlayer({0, 0, 0}, "First");
    Transform& second = AddPlayer({0, 0, 0}, "Second");
    using M = DistanceNegotiation;
    // Distances from the agent: 2 is near, 4 is far, 3 is the threshold itself.
    struct Case
    {
        const char* name;
        float firstAt, secondAt;
        M mode;
        // Any and All give opposite answers when the targets disagree: with one at 2 and one at 4,
        // Any makes both triggers true and All makes both false. The two are therefore not simply
        // each other's negation.
        bool within, beyond;
    } const cases[] = {
        {"both near, default", 2, 2, M::Default, true, false},
        {"one near one far, default (within: any, beyond: all)", 2, 4, M::Default, true, false},
        {"one far one near, default", 4, 2, M::Default, true, false},
        {"both far, default", 4, 4, M::Default, false, true},
        {"one near one far, Any", 2, 4, M::Any, true, true},
        {"one far one near, Any", 4, 2, M::Any, true, true},
        {"both far, Any", 4, 4, M::Any, false, true},
        {"one near one far, All", 2, 4, M::All, false, false},
        {"both near, All", 2, 2, M::All, true, false},
        {"both far, All", 4, 4, M::All, false, true},
        {"both at the threshold: strict on both sides", 3, 3, M::Default, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The players are moved along different axes, each by exactly its distance. For 2 and 4
        // they stand at (7, 0, 5) and (5, 0, 1), which keeps the values exact for the rows at the
        // threshold.
        first.SetPosition({5 + c.firstAt, 0, 5});
        second.SetPosition({5, 0, 5 - c.secondAt});
        within.negotiationMode = c.mode;
        beyond.negotiationMode = c.mode;
        EXPECT_EQ(Fires(within), c.within);
        EXPECT_EQ(Fires(beyond), c.beyond);
    }
    within.negotiationMode = M::Default;
    beyond.negotiationMode = M::Default;
    // Default is resolved by each trigger for itself: one near target is enough for within, while
    // beyond needs all of them to be far.
    EXPECT_EQ(within.GetNegotiationMode(), M::Any);
    EXPECT_EQ(beyond.GetNegotiationMode(), M::All);
}

TEST_F(DistanceTriggerTest, TheDistanceIsMeasuredInThreeDimensionsFromTheAgentTransform)
{
    GameObject& body = h.Create("Body");
    body.transform().SetPosition({0, 0, 0});
    agent.fsm.aiTransform = &body.transform();
    // Fifty units from the body: measured from here, the player would be out of reach and the
    // first check below would fail.
    agent.agentObject.transform().SetPosition({50, 0, 0});
    Start();
    Transform& player = AddPlayer({0, 0.9f, 0});
    EXPECT_TRUE(Fires(within)) << "from aiTransform, not the controller's object";
    // The player is straight above the body, so the horizontal distance is 0 and only the height
    // of 1.1 can take it past the default threshold, which lies between 0.9 and 1.1.
    player.SetPosition({0, 1.1f, 0});
    EXPECT_FALSE(Fires(within)) << "height counts";
    EXPECT_TRUE(Fires(beyond));
}

TEST_F(DistanceTriggerTest, WithNoTargetsWithinIsFalseAndBeyondIsTrue)
{
    WithinDistanceTrigger& invertedWithin = Probe<WithinDistanceTrigger>();
    BeyondDistanceTrigger& invertedBeyond = Probe<BeyondDistanceTrigger>();
    invertedWithin.invertResult = true;
    invertedBeyond.invertResult = true;
    Start();
    // Guards the premise: a stray target would make the loop test ordinary distances instead of
    // the empty case.
    ASSERT_TRUE(agent.fsm.objectFinder->GetTransforms().empty());
    for (const DistanceNegotiation mode : {DistanceNegotiation::Default, DistanceNegotiation::Any,
                                           DistanceNegotiation::All})
    {
        SCOPED_TRACE(static_cast<int>(mode));
        within.negotiationMode = beyond.negotiationMode = mode;
        invertedWithin.negotiationMode = invertedBeyond.negotiationMode = mode;
        // False even in All mode, where a plain test over an empty list would hold for every one
        // of its no targets. Likewise beyond is true even in Any mode.
        EXPECT_FALSE(Fires(within));
        EXPECT_TRUE(Fires(beyond));
        // Having no targets is a normal result, so inversion applies to it, unlike a setup error
        // such as a missing variable, which stays false.
        EXPECT_TRUE(Fires(invertedWithin));
        EXPECT_FALSE(Fires(invertedBeyond));
    }
}

TEST_F(DistanceTriggerTest, APlayerComingCloseSwitchesTheAgent)
{
    JournalState& chase = agent.State<JournalState>("Chase");
    AddTrigger<WithinDistanceTrigger>(&chase).distanceThreshold = 5.0f;
    Transform& player = AddPlayer({0, 0, 20});
    Start();
    h.StepFrames(3);
    EXPECT_EQ(agent.fsm.currentState(), &idle);
    player.SetPosition({0, 0, 4});
    // One frame is enough: the move from 20 to 4 units, under the threshold of 5, is picked up by
    // the next update without any waiting time.
    h.StepFrames(1);
    EXPECT_EQ(agent.fsm.currentState(), &chase);
}
} // namespace
} // namespace ft::aitest
