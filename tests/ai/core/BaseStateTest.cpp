// The state base: action timing, variable changes, item spawning, random animations and cool-downs.
#include "AiTestKit.h"

#include "ai/core/AIAnimationState.h"
#include "ai/core/ChangeState.h"
#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ft::aitest
{
namespace
{
using StateTest = TwoStateAgentTest;

// An action gets the time since the last action, or since entry if there was none, not the length
// of the current frame. Start runs frame 1, the three refused frames are 2 to 4, and frame 5 acts
// with 4/64 s. The frame after that is back to 1/64 s.
TEST_F(StateTest, DeltaTimeSpansTheFramesInWhichReasonSaidNo)
{
    a.reasonResult = false;
    Start();
    h.StepFrames(3);
    a.reasonResult = true;
    h.StepFrames(1);
    EXPECT_FLOAT_EQ(a.lastDeltaTime, 4.0f / 64.0f) << "entry was in frame 1, the first action in frame 5";
    h.StepFrames(1);
    EXPECT_FLOAT_EQ(a.lastDeltaTime, 1.0f / 64.0f);
}

TEST_F(StateTest, VariableChangesOnEntry)
{
    using Mode = BaseState::ChangeVariableMode;
    using Type = NovraVariable::VarType;
    // Row i supplies both user variable i and the change that selects it, so one entry into `b`
    // runs the whole table. Values are stored as text, which is why `after` is compared character
    // by character: 1500000 must not come out in exponent form.
    struct Case
    {
        const char* name;
        Type type;
        const char* before;
        Mode mode;
        float value;
        const char* after;
    } const cases[] = {
        {"boolean set by exactly 1", Type::Boolean, "False", Mode::ChangeTo, 1.0f, "True"},
        {"boolean set by 0.5", Type::Boolean, "True", Mode::ChangeTo, 0.5f, "False"},
        {"float set", Type::Float, "1", Mode::ChangeTo, 2.5f, "2.5"},
        {"integer set: written as a number", Type::Integer, "1", Mode::ChangeTo, 3.0f, "3"},
        {"increase", Type::Integer, "4", Mode::IncreaseBy, 2.0f, "6"},
        {"decrease below zero", Type::Float, "1.5", Mode::DecreaseBy, 2.0f, "-0.5"},
        {"unparsable text counts as 0", Type::Float, "lots", Mode::IncreaseBy, 1.0f, "1"},
        {"a large whole number is written plainly", Type::Integer, "99999", Mode::IncreaseBy, 1.0f, "100000"},
        {"a million and a half", Type::Float, "0", Mode::ChangeTo, 1500000.0f, "1500000"},
        {"a small fraction is written plainly", Type::Float, "0", Mode::ChangeTo, 0.0001f, "0.0001"},
    };
    for (const Case& c : cases)
        agent.fsm.userVariables.emplace_back(c.name, c.type, c.before);
    for (size_t i = 0; i < std::size(cases); ++i)
        b.variables.push_back({cases[i].mode, static_cast<int>(i), cases[i].value});
    // The index lies beyond the ten variables of the table. The entry must survive it and still
    // apply the valid changes.
    b.variables.push_back({Mode::ChangeTo, 99, 1.0f}); // names no variable: skipped with a warning
    Start();

    agent.fsm.ChangeActiveState(&b);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(agent.fsm.userVariables[i].value, cases[i].after);
    }
    EXPECT_TRUE(h.log.Contains(LogLevel::Warning, "99"));
    // Indices 7 and 9 are the rows for 99999 and 0.0001, and 4 and 2 below are "increase" and
    // "float set". A row inserted above them shifts these numbers.
    EXPECT_EQ(agent.fsm.userVariables[7].GetIntValue(), 100000) << "what the state wrote reads back";
    EXPECT_FLOAT_EQ(agent.fsm.userVariables[9].GetFloatValue(), 0.0001f);

    // Changing to the state that is already active counts as a new entry. Row 4 went from 4 to 6
    // on the first entry and goes to 8 on this one.
    agent.fsm.ChangeActiveState(&b);
    EXPECT_EQ(agent.fsm.userVariables[4].value, "8") << "every entry applies the changes again";
    EXPECT_EQ(agent.fsm.GetVariableNames().at(2), "float set");
}

TEST_F(StateTest, ItemSpawningMakesTheRoundedUpAmount)
{
    GameObject& item = h.Create("Coin");
    item.transform().SetPosition({50, 0, 50});
    GameObject& spot = h.Create("Spot");
    spot.transform().SetPosition({7, 1, 7});
    b.spawnItemsOnStateEnter = true;
    b.spawnableItems = {&item};
    Start();
    // Counts the live copies, which carry the template's name, and leaves out the template itself.
    // Coins from earlier rows stay in the scene, so each row compares the count before and after
    // its entry.
    auto coins = [&] {
        int n = 0;
        for (auto& o : h.scene().objects())
            n += o->name == "Coin" && !o->IsDestroyed() && o.get() != &item ? 1 : 0;
        return n;
    };

    // Fractions round up, so 2.5 makes 3 coins, while zero and negative amounts make none. Those
    // empty rows must not log the warning checked below, which is for an empty item list.
    struct Case
    {
        float amount;
        int spawned;
    } const cases[] = {{2.5f, 3}, {1.0f, 1}, {0.0f, 0}, {-1.0f, 0}, {3.0f, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.amount);
        const int before = coins();
        b.totalAmount = c.amount;
        agent.fsm.ChangeActiveState(&b);
        EXPECT_EQ(coins() - before, c.spawned);
    }
    EXPECT_FALSE(h.log.Contains(LogLevel::Warning, "No items in the item list"));
}

TEST_F(StateTest, ItemPlacement)
{
    GameObject& item = h.Create("Coin");
    GameObject& spot = h.Create("Spot");
    spot.transform().SetPosition({7, 1, 7});
    // The agent itself stays at the origin, so the AIPosition row can tell that the position comes
    // from the object holding the states and not from the agent's object.
    agent.statesObject.transform().SetPosition({2, 0, 3});
    b.spawnItemsOnStateEnter = true;
    b.spawnableItems = {&item};
    b.exactPosition = true;
    Start();
    struct Case
    {
        BaseState::ItemSpawnMode mode;
        Vec3 expected;
    } const cases[] = {{BaseState::ItemSpawnMode::SpawnPoint, {4, 5, 6}},
                       {BaseState::ItemSpawnMode::Transform, {7, 1, 7}},
                       {BaseState::ItemSpawnMode::AIPosition, {2, 0, 3}}};
    // Both the point and the transform are set for all rows, so only the mode decides which of
    // them is used.
    b.itemSpawnPoint = {4, 5, 6};
    b.itemSpawnTfm = &spot.transform();
    for (const Case& c : cases)
    {
        b.itemSpawnMode = c.mode;
        agent.fsm.ChangeActiveState(&b);
        // A spawned item is appended to the scene's objects, so the last one is the coin from this
        // entry.
        EXPECT_EQ(h.scene().objects().back()->transform().position(), c.expected);
    }

    b.exactPosition = false; // scattered half a unit around the state's object, two units up
    agent.fsm.ChangeActiveState(&b);
    // The mode is still AIPosition from the last row, so subtracting the position of the states'
    // object leaves just the scatter and the lift.
    const Vec3 offset = h.scene().objects().back()->transform().position() - Vec3(2, 0, 3);
    EXPECT_FLOAT_EQ(offset.y, 2.0f);
    EXPECT_LE(std::abs(offset.x), 0.5f);
    EXPECT_LE(std::abs(offset.z), 0.5f);

    b.spawnableItems.clear();
    agent.fsm.ChangeActiveState(&b);
    EXPECT_TRUE(h.log.Contains(LogLevel::Warning, "No items in the item list"));
    // No frame has run since the change, so the last journal entry can only come from the entry
    // itself.
    EXPECT_EQ(journal.back(), "Init:B") << "the rest of the entry still runs";
}

TEST_F(StateTest, EntryRequestsOneRandomAnimation)
{
    GameObject& anims = h.Create("Anims");
    AIAnimationState& walk = anims.AddComponent<AIAnimationState>();
    AIAnimationState& run = anims.AddComponent<AIAnimationState>();
    walk.name = "Walk";
    run.name = "Run";
    b.animationStates = {&walk, &run};
    std::vector<AIAnimationState*> played;
    agent.fsm.onPlayAnimation.Add([&](AIAnimationState* s) { played.push_back(s); });
    Start();
    played.clear(); // the initial state's empty slot
    for (int i = 0; i < 40; ++i)
        agent.fsm.ChangeActiveState(&b);
    // Each of the 40 entries makes exactly one request. An even pick would give about 20 for each
    // animation, so asking for more than 5 shows that both are chosen without depending on a
    // particular random sequence.
    ASSERT_EQ(played.size(), 40u);
    EXPECT_GT(std::count(played.begin(), played.end(), &walk), 5);
    EXPECT_GT(std::count(played.begin(), played.end(), &run), 5);

    b.animationStates.clear();
    agent.fsm.ChangeActiveState(&b);
    EXPECT_EQ(played.size(), 40u) << "no settings, no request";
}

// A state left at its defaults has one empty slot, which is still a request and arrives as null,
// unlike the cleared list above, which makes no request. The callback has to be added before
// Start, because the initial state is entered in that first frame.
TEST_F(StateTest, AnEmptyAnimationSlotReachesTheCallbackAsNone)
{
    std::vector<AIAnimationState*> played;
    agent.fsm.onPlayAnimation.Add([&](AIAnimationState* s) { played.push_back(s); });
    Start();
    EXPECT_EQ(played, (std::vector<AIAnimationState*>{nullptr}));
}

TEST_F(StateTest, CooldownRefusesInTheFrameItEndedAndAcceptsLater)
{
    JournalCooldownState& cooling = agent.State<JournalCooldownState>("Cool", &journal);
    Start();
    agent.fsm.ChangeActiveState(&cooling);
    agent.fsm.ChangeActiveState(&a);
    // The state was entered and left without a frame in between. The remaining time is 0 and yet
    // the state refuses: scene time has to move past the end of the cool-down, not just reach it.
    EXPECT_FALSE(cooling.CanSwitchToState()) << "cooldownTime 0: scene time has not moved on";
    EXPECT_FLOAT_EQ(cooling.GetRemainingCooldownTime(), 0.0f);
    h.StepFrames(1);
    EXPECT_TRUE(cooling.CanSwitchToState());

    cooling.cooldownTime = 1.0f;
    cooling.startCooldownOnStateEnd = false;
    agent.fsm.ChangeActiveState(&cooling); // from entry this time
    EXPECT_NEAR(cooling.GetRemainingCooldownTime(), 1.0f, 1e-6f);
    // The cool-down of 1 s began at entry, so it runs out during this stay of 1.5 s and leaving
    // does not start it again.
    h.StepSeconds(1.5);
    agent.fsm.ChangeActiveState(&a);
    EXPECT_TRUE(cooling.CoolDownFinished()) << "a long stay is already ready again when it ends";
}

TEST(CooldownableState, ANeverEnteredStateRefusesAtTimeZeroOnly)
{
    SceneHarness h;
    AgentBuilder agent(h);
    JournalCooldownState& cooling = agent.State<JournalCooldownState>("Cool");
    agent.Finish();
    // Finish runs the creation steps but no frame, so scene time is still 0. One frame is enough
    // to make the state available.
    EXPECT_FALSE(cooling.CanSwitchToState());
    h.StepFrames(1);
    EXPECT_TRUE(cooling.CanSwitchToState());
}

TEST(ChangeStateTest, TheAgentTurnsIntoTheTemplateAtItsPose)
{
    SceneHarness h;
    GameObject& golem = h.Create("Golem");
    golem.SetActive(false);
    AgentBuilder agent(h, {5, 0, 5});
    agent.agentObject.transform().SetEulerAngles({0, 90, 0});
    ChangeState& change = agent.State<ChangeState>("Change");
    change.changeInto = &golem;
    agent.fsm.initialState = &change;
    agent.Finish();
    EXPECT_EQ(change.GetDisplayName(), "Change");
    // The agent's object is destroyed during the next frame, so the test watches it through an
    // ObjectRef, which then tests false. The plain references in `agent` must not be used after
    // that.
    ObjectRef agentRef(&agent.agentObject);
    h.StepFrames(1);
    EXPECT_FALSE(agentRef) << "the agent's object is gone at the end of its first action frame";
    GameObject* made = nullptr;
    for (auto& o : h.scene().objects())
        if (o->name == "Golem" && o.get() != &golem && !o->IsDestroyed())
            made = o.get();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().position(), Vec3(5, 0, 5));
    EXPECT_NEAR(made->transform().eulerAngles().y, 90.0f, 1e-3f);
}
} // namespace
} // namespace ft::aitest
