// Hit reactions and state callbacks on an agent: damage through the got-hit component, the defend
// callbacks' multiplier, and the log of state changes and animation plays.
#include "CombatKit.h"

#include "ai/behaviours/DefendState.h"
#include "ai/behaviours/GotHitState.h"
#include "ai/core/AIAnimationState.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "game/combat/ExampleCallbacks.h"
#include "game/combat/ExampleDefendScript.h"
#include "game/combat/ExampleGotHitComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ft::combattest
{
namespace
{
/// An agent that logs each change of its damage multiplier, so tests can see it among the log lines.
class LoggingNovras : public Novras
{
public:
    // Writes the log line first and then hands the value to the base, so the line marks the moment
    // of the change. DefendTest compares its position in the log with the receiver's own line, so
    // moving it would break the order checks.
    void SetDamageMultiplier(float m) override
    {
        Log::Info("multiplier set to " + FormatNumber(m));
        Novras::SetDamageMultiplier(m);
    }
    static void Describe(TypeBuilder<LoggingNovras>& type) { type.Base<Novras>(); }
};

// Wires an agent by hand while a scene batch is open. Members are initialised in declaration order
// and the fixture depends on it: h comes first, Begin() opens the batch and makes the agent, and
// statesObject and fsm must exist before the first State() call uses them. Each test adds what it
// needs and then calls Finish() once.
struct HitTest : ::testing::Test
{
    SceneHarness h;
    GameObject& agentObject = Begin();
    GameObject& statesObject = h.Create("States", &agentObject.transform());
    LoggingNovras& fsm = agentObject.AddComponent<LoggingNovras>();
    JournalState& idle = State<JournalState>("Idle");
    GotHitState& gotHit = State<GotHitState>("Got Hit");
    DefendState& defend = State<DefendState>("Defend");

    // Runs as the initialiser of agentObject, when h is the only member already built, so it must
    // not touch any other member.
    GameObject& Begin()
    {
        // The registry is global and outlives a fixture, so the type is added only if an earlier
        // test in the same process has not done so.
        if (!TypeRegistry::Global().Find<LoggingNovras>())
            TypeRegistry::Global().Add<LoggingNovras>("CombatTestLoggingNovras");
        // The batch stays open until Finish(), so the components and fields set in between are in
        // place before the creation steps run.
        h.scene().BeginBatch();
        return h.Create("Agent");
    }
    // Puts the state on the shared States object and lists it in fsm.states. Tests call it for
    // extra states too, before Finish().
    template <typename S> S& State(const std::string& name)
    {
        S& s = statesObject.AddComponent<S>();
        s.name = name;
        fsm.states.emplace_back(&s);
        return s;
    }
    // Ends the set-up: settings made before this call are there when the agent starts, and the one
    // frame lets it enter Idle. Anything that must see the first state change has to be added
    // earlier.
    void Finish()
    {
        fsm.initialState = &idle;
        // Long enough that a second hit 0.25 s after the first still finds the agent in Got Hit.
        gotHit.hitStateDuration = 1.0f;
        h.scene().EndBatch();
        h.StepFrames(1);
    }
    /// Info lines after the first that contains `from`.
    std::vector<std::string> InfoSince(const std::string& from)
    {
        std::vector<std::string> out;
        bool found = false;
        for (const std::string& line : h.log.Texts(LogLevel::Info))
        {
            // The flag is updated before it is tested and never falls back, so the matching line
            // itself heads the result and everything logged later follows. Without a match the
            // result is empty.
            found = found || line.find(from) != std::string::npos;
            if (found)
                out.push_back(line);
        }
        return out;
    }
};

TEST_F(HitTest, ADamageMessageHurtsTheAgentThroughBothReceiversAndPutsItIntoGotHit)
{
    agentObject.AddComponent<ExampleGotHitComponent>();
    Finish();
    Messages::Send(agentObject, "Damage", MessageArg(20.0f), Receiver::Required);
    // The agent's own Damage receives the message too: its damage rules run twice.
    EXPECT_FLOAT_EQ(fsm.health, 60.0f);
    // One line for each receiver of the single message: 100 - 20 - 20 leaves the 60 health checked
    // above.
    EXPECT_EQ(h.log.Count(LogLevel::Info, "Got 20 damage"), 2);
    EXPECT_EQ(fsm.currentState(), &gotHit);

    h.StepSeconds(0.25);
    Messages::Send(agentObject, "Damage", MessageArg(10.0f), Receiver::Required);
    // Again both receivers apply the hit: 60 - 10 - 10 = 40.
    EXPECT_FLOAT_EQ(fsm.health, 40.0f) << "hits while in Got Hit still count";
    EXPECT_EQ(fsm.currentState(), &gotHit);
}

// One receiver of the defend callbacks and what it logs. The two receivers differ in their texts
// and in whether the text comes before or after the multiplier change.
struct DefendCase
{
    const char* receiver;
    const char* startLine;
    const char* stopLine;
    /// The receiver writes its line before it changes the multiplier.
    bool logBeforeChange;
};

struct DefendTest : HitTest, ::testing::WithParamInterface<DefendCase>
{
};

TEST_P(DefendTest, CallbacksChangeTheMultiplierWhileDefendingAndSetItToOneAfter)
{
    const DefendCase& c = GetParam();
    // The component is created from its type name, which lets the parameter be a plain string. The
    // assertion ends the test before a null receiver could be wired into the defend state.
    Component* receiver = agentObject.AddComponent(c.receiver);
    ASSERT_NE(receiver, nullptr);
    defend.defensiveBonus = 0.25f;
    defend.defensiveCallScript = receiver;
    defend.startDefendMethodName = "OnStartDefending";
    defend.endDefendMethodName = "OnStopDefending";
    Finish();
    // Starting from 2 tells a reset to 1 apart from a return to the earlier value, which would
    // give 2 at the end.
    fsm.SetDamageMultiplier(2.0f); // whatever it was before, it ends at 1

    fsm.ChangeActiveState(&defend);
    EXPECT_FLOAT_EQ(fsm.GetDamageMultiplier(), 0.25f);
    const std::vector<std::string> start = InfoSince(c.startLine);
    ASSERT_FALSE(start.empty()) << c.startLine;
    const std::vector<std::string> startOrder = {c.startLine, "multiplier set to 0.25"};
    const std::vector<std::string> startOrderReversed = {"multiplier set to 0.25", c.startLine};
    // The search begins at the line that should come first and the whole rest of the log is
    // compared, so this proves both the order and that nothing else was logged. With the order
    // swapped, the result would hold only one line and the comparison would fail.
    EXPECT_EQ(InfoSince(c.logBeforeChange ? c.startLine : "multiplier set to 0.25"),
              c.logBeforeChange ? startOrder : startOrderReversed);

    // A hit while defending is scaled by the bonus.
    fsm.Damage(20.0f);
    // 100 - 20 * 0.25 = 95. Damage is called directly and not sent as a message, so the hit counts
    // once even when the receiver is an ExampleGotHitComponent.
    EXPECT_FLOAT_EQ(fsm.health, 95.0f);

    fsm.ChangeActiveState(&idle);
    EXPECT_FLOAT_EQ(fsm.GetDamageMultiplier(), 1.0f);
    EXPECT_TRUE(h.log.Contains(LogLevel::Info, c.stopLine));
    fsm.Damage(20.0f);
    // Back at multiplier 1 the same hit takes its full 20: 95 - 20 = 75.
    EXPECT_FLOAT_EQ(fsm.health, 75.0f);
}

// The receiver's type name becomes the test name suffix, so it must be unique among the cases and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Receivers, DefendTest,
                         ::testing::Values(DefendCase{"ExampleGotHitComponent", "Defending, now damage multiplier is 0.25",
                                                      "Stop defending, now damage multiplier is 1", false},
                                           DefendCase{"ExampleDefendScript", "Start Defending", "Stop Defending", true}),
                         [](const auto& testParam) { return std::string(testParam.param.receiver); });

// The receiver sits on an object that has no agent. Its callback still runs and logs its line, but
// the failed lookup is reported and the defending agent keeps its multiplier of 1 instead of the
// bonus 0.5.
TEST_F(HitTest, DefendCallbacksWithoutAnAgentAreReported)
{
    GameObject& other = h.Create("Bystander");
    auto& script = other.AddComponent<ExampleDefendScript>();
    defend.defensiveBonus = 0.5f;
    defend.defensiveCallScript = &script;
    defend.startDefendMethodName = "OnStartDefending";
    Finish();
    // Announced before the state change, because the callback reports the error during that call.
    h.ExpectError("no Novras on the object");
    fsm.ChangeActiveState(&defend);
    EXPECT_TRUE(h.log.Contains(LogLevel::Info, "Start Defending"));
    EXPECT_EQ(h.log.Count(LogLevel::Error, "ExampleDefendScript.OnStartDefending on 'Bystander'"), 1);
    EXPECT_FLOAT_EQ(fsm.GetDamageMultiplier(), 1.0f);
}

TEST_F(HitTest, CallbacksLogStateChangesAndAnimationPlaysWhileEnabled)
{
    // Added before Finish() so that it is already listening when the agent enters its first state.
    auto& callbacks = agentObject.AddComponent<ExampleCallbacks>();
    idle.name = "Patrol";
    JournalState& attack = State<JournalState>("Attack");
    auto& walk = statesObject.AddComponent<AIAnimationState>();
    walk.name = "Walk";
    Finish();
    EXPECT_TRUE(h.log.Contains(LogLevel::Info, "Changed from none to Patrol")) << "the first switch has no previous state";

    fsm.ChangeActiveState(&attack);
    EXPECT_EQ(h.log.Count(LogLevel::Info, "Changed from Patrol to Attack"), 1);
    fsm.PlayAnimation(&walk);
    EXPECT_EQ(h.log.Count(LogLevel::Info, "Play Walk"), 1);

    callbacks.SetEnabled(false);
    fsm.ChangeActiveState(&idle);
    fsm.PlayAnimation(&walk);
    // While the component is disabled the state still changes but no line appears. The Walk count
    // below likewise stays at the one from before.
    EXPECT_EQ(h.log.Count(LogLevel::Info, "Changed from Attack to Patrol"), 0);
    EXPECT_EQ(h.log.Count(LogLevel::Info, "Play Walk"), 1);

    // Each enable adds one subscription, each disable takes it away again.
    callbacks.SetEnabled(true);
    callbacks.SetEnabled(false);
    callbacks.SetEnabled(true);
    fsm.ChangeActiveState(&attack);
    // One line from the first switch and one from this one. A subscription left over from an
    // earlier enable would add a third.
    EXPECT_EQ(h.log.Count(LogLevel::Info, "Changed from Patrol to Attack"), 2);
    EXPECT_EQ(fsm.onStateChanged.Count(), 1);
    EXPECT_EQ(fsm.onPlayAnimation.Count(), 1);
}

} // namespace
} // namespace ft::combattest
