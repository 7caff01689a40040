// Group, current-state and item-count triggers.
#include "TriggerTestKit.h"

#include "ai/behaviours/CurrentStateTrigger.h"
#include "ai/behaviours/GroupTrigger.h"
#include "ai/behaviours/ItemCountTrigger.h"
#include "ai/behaviours/LowHealthTrigger.h"
#include "ai/behaviours/WithinDistanceTrigger.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
struct ConditionTriggerTest : TriggerFixture
{
};

// Flee when badly hurt or when a player comes too close: a group of two sub-triggers.
TEST_F(ConditionTriggerTest, AGroupFiresWhenAnyOfItsSubTriggersDoes)
{
    JournalState& flee = agent.State<JournalState>("Flee");
    GroupTrigger& group = AddTrigger<GroupTrigger>(&flee);
    auto& hurt = agent.statesObject.AddComponent<LowHealthTrigger>();
    hurt.healthThreshold = 30.0f;
    auto& near = agent.statesObject.AddComponent<WithinDistanceTrigger>();
    near.distanceThreshold = 3.0f;
    // The two sub-triggers are given no state to switch to and are reached through the group, so
    // it is the group that takes the agent to `flee`.
    group.subTriggers = {&hurt, &near};
    Transform& player = AddPlayer({0, 0, 10});
    Start();

    h.StepFrames(2);
    EXPECT_EQ(agent.fsm.currentState(), &idle) << "neither holds";
    player.SetPosition({0, 0, 2});
    h.StepFrames(1);
    EXPECT_EQ(agent.fsm.currentState(), &flee) << "the player came close";

    // Nothing set up here leads out of `flee`, so the agent is put back by hand. The player then
    // moves away again, which leaves low health, 20 against a threshold of 30, as the only
    // sub-trigger that can hold.
    agent.fsm.ChangeActiveState(&idle);
    player.SetPosition({0, 0, 10});
    agent.fsm.health = 20.0f;
    h.StepFrames(1);
    EXPECT_EQ(agent.fsm.currentState(), &flee) << "badly hurt";

    GroupTrigger& empty = Probe<GroupTrigger>();
    GroupTrigger& inverted = Probe<GroupTrigger>();
    inverted.invertResult = true;
    // These two probes are created after Start, so they are initialised by hand before being
    // checked.
    empty.HandleInit(agent.fsm, agent.fsm.objectFinder);
    inverted.HandleInit(agent.fsm, agent.fsm.objectFinder);
    // An empty group is a special case: asking whether any of no sub-triggers fires would give
    // false, but the group gives true, and its inverted twin false.
    EXPECT_TRUE(Fires(empty)) << "with no sub-triggers it always fires";
    EXPECT_FALSE(Fires(inverted));
}

TEST_F(ConditionTriggerTest, CurrentStateIsTheVeryStateObject)
{
    JournalState& other = agent.State<JournalState>("Idle"); // same name, another state
    CurrentStateTrigger& current = Probe<CurrentStateTrigger>();
    Start();
    current.checkState = &idle;
    EXPECT_TRUE(Fires(current));
    current.checkState = &other;
    EXPECT_FALSE(Fires(current)) << "a state of the same name is not the current one";
    current.checkState = nullptr;
    // An unset state matches nothing while the agent has a current state; the end of the test
    // shows the one situation in which it does match.
    EXPECT_FALSE(Fires(current));

    agent.fsm.ChangeActiveState(&other);
    current.checkState = &other;
    EXPECT_TRUE(Fires(current));
    // The state destroyed is both the agent's current one and the one being checked. Both
    // references then read as null, and null equals null, so the trigger fires.
    h.scene().DestroyImmediate(&other);
    EXPECT_EQ(current.checkState.get(), nullptr);
    EXPECT_TRUE(Fires(current)) << "a destroyed current state and an unset one count as the same";
}

TEST_F(ConditionTriggerTest, ItemCountComparesTheNumberOfTargets)
{
    ItemCountTrigger& count = Probe<ItemCountTrigger>();
    Start();
    EXPECT_TRUE(Fires(count)) << "the defaults, less than 1, with no targets";
    using C = ItemCountTrigger::ComparisonCondition;
    struct Case
    {
        C condition;
        int itemCount;
        // Expected results with zero and with two targets. All comparisons are strict: LessThan 2
        // holds for 0 but not for 2, and GreaterThan 2 fails for both.
        bool withNone, withTwo;
    } const cases[] = {
        {C::LessThan, 2, true, false},    {C::LessThan, 3, true, true},     {C::GreaterThan, 1, false, true},
        {C::GreaterThan, 2, false, false}, {C::EqualTo, 2, false, true},     {C::EqualTo, 0, true, false},
    };
    for (const Case& c : cases)
    {
        // Packs condition and count into one number for the failure message: the last digit is
        // itemCount, the digits before it the condition.
        SCOPED_TRACE(static_cast<int>(c.condition) * 10 + c.itemCount);
        count.comparisonCondition = c.condition;
        count.itemCount = c.itemCount;
        EXPECT_EQ(Fires(count), c.withNone);
    }
    AddPlayer({0, 0, 5}, "First");
    GameObject& second = MakePlayer(h, {0, 0, 6}, "Second");
    // The second player is made without going through the fixture, so the finder's list is rebuilt
    // here before the rows are checked against two targets.
    agent.fsm.objectFinder->CacheTransforms();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.condition) * 10 + c.itemCount);
        count.comparisonCondition = c.condition;
        count.itemCount = c.itemCount;
        EXPECT_EQ(Fires(count), c.withTwo);
    }
    count.comparisonCondition = C::EqualTo;
    count.itemCount = 1;
    // The finder is not told to rebuild its list, yet the count falls from 2 to 1: the tag is
    // looked at again when the targets are counted.
    second.tag = "Untagged";
    EXPECT_TRUE(Fires(count)) << "a re-tagged target drops out of the count";
}
} // namespace
} // namespace ft::aitest
