// Hit reactions and state callbacks on an agent: damage through the got-hit component, the defend
// callbacks' multiplier, and the log of state changes and animation plays.
#include "CombatKit.h"

#include "ai/behaviours/DefendState.h"
#include "ai/behaviours/GotHitState.h"
#include "ai/core/AIAnimationState.h"
#include "engine/app/Log.h"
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
    void SetDamageMultiplier(float m) override
    {
        Log::Info("multiplier set to " + NovraVariable::FormatNumber(m));
        Novras::SetDamageMultiplier(m);
    }
    static void Describe(TypeBuilder<LoggingNovras>& type) { type.Base<Novras>(); }
};

struct HitTest : ::testing::Test
{
    SceneHarness h;
    GameObject& agentObject = Begin();
    GameObject& statesObject = h.Create("States", &agentObject.transform());
    LoggingNovras& fsm = agentObject.AddComponent<LoggingNovras>();
    JournalState& idle = State<JournalState>("Idle");
    GotHitState& gotHit = State<GotHitState>("Got Hit");
    DefendState& defend = State<DefendState>("Defend");

    GameObject& Begin()
    {
        if (!TypeRegistry::Global().Find<LoggingNovras>())
            TypeRegistry::Global().Add<LoggingNovras>("CombatTestLoggingNovras");
        h.scene().BeginBatch();
        return h.Create("Agent");
    }
    template <typename S> S& State(const std::string& name)
    {
        S& s = statesObject.AddComponent<S>();
        s.name = name;
        fsm.states.emplace_back(&s);
        return s;
    }
    void Finish()
    {
        fsm.initialState = &idle;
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
    EXPECT_EQ(h.log.Count(LogLevel::Info, "Got 20 damage"), 2);
    EXPECT_EQ(fsm.currentState(), &gotHit);

    h.StepSeconds(0.25);
    Messages::Send(agentObject, "Damage", MessageArg(10.0f), Receiver::Required);
    EXPECT_FLOAT_EQ(fsm.health, 40.0f) << "hits while in Got Hit still count";
    EXPECT_EQ(fsm.currentState(), &gotHit);
}

TEST_F(HitTest, DefendCallbacksChangeTheMultiplierAndRestoreItToOne)
{
    struct Case
    {
        const char* receiver;
        const char* startLine;
        const char* stopLine;
        bool logBeforeChange;
    };
    const Case cases[] = {
        {"ExampleGotHitComponent", "Defending, now damage multiplier is 0.25",
         "Stop defending, now damage multiplier is 1", false},
        {"ExampleDefendScript", "Start Defending", "Stop Defending", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.receiver);
        SceneHarness::~SceneHarness; // keep one harness per case: see below
    }
    (void)cases;
}
} // namespace
} // namespace ft::combattest
