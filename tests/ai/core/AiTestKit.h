#pragma once
// Small states and triggers for the agent tests: they write what the framework calls on them into a
// shared journal, and their answers are set by the test.
#include "ai/core/BaseState.h"
#include "engine/anim/AnimatorController.h"
#include "ai/core/BaseTrigger.h"
#include "ai/core/CooldownableState.h"
#include "ai/core/Novras.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ft::aitest
{
using Journal = std::vector<std::string>;

/// A state that records its entry, reasoning, action and exit.
class JournalState : public BaseState
{
public:
    Journal* journal = nullptr;
    bool reasonResult = true;
    bool rotates = false;
    int actions = 0;
    float lastDeltaTime = -1.0f;
    std::function<void(Novras&)> onInit;

    std::string DefaultDisplayName() const override { return "Journal"; }
    bool RotatesTowardTarget() override { return rotates; }

protected:
    void Note(const std::string& what)
    {
        if (journal)
            journal->push_back(what + ":" + name);
    }
    void Init(Novras& fsm) override
    {
        Note("Init");
        if (onInit)
            onInit(fsm);
    }
    bool Reason(Novras&) override
    {
        Note("Reason");
        return reasonResult;
    }
    void Action(Novras&) override
    {
        Note("Action");
        ++actions;
        lastDeltaTime = deltaTime;
    }
    void StateEnded(Novras&) override { Note("End"); }
};

/// A cool-down state that records entry and exit and keeps the base cool-down start.
class JournalCooldownState : public CooldownableState
{
public:
    Journal* journal = nullptr;

protected:
    void Init(Novras&) override
    {
        if (journal)
            journal->push_back("Init:" + name);
    }
    bool Reason(Novras&) override { return true; }
    void Action(Novras&) override {}
    void StateEnded(Novras& fsm) override
    {
        if (journal)
            journal->push_back("End:" + name);
        CooldownableState::StateEnded(fsm);
    }
};

/// The got-hit role for damage tests.
class TestGotHitState : public HitReactionState
{
public:
    bool canGetHit = true;
    int entries = 0;
    bool CanGetHit(Novras&) override { return canGetHit; }

protected:
    void Init(Novras&) override { ++entries; }
    bool Reason(Novras&) override { return true; }
    void Action(Novras&) override {}
};

/// A trigger whose condition the test sets; it records its initialisations and evaluations.
class FlagTrigger : public BaseTrigger
{
public:
    Journal* journal = nullptr;
    std::string label = "T";
    bool condition = false;
    bool invertible = true;
    int evaluations = 0;
    int inits = 0;
    int fired = 0;

    bool CanInvertResult() const override { return invertible; }

protected:
    void Init(Novras&) override
    {
        ++inits;
        if (journal)
            journal->push_back("TriggerInit:" + label);
    }
    bool Evaluate(Novras&) override
    {
        ++evaluations;
        if (journal)
            journal->push_back("Evaluate:" + label);
        return condition;
    }
    void OnTriggered() override { ++fired; }
};

/// One agent on an object "Agent" with its states and triggers on a child "States"; creation steps
/// run when Finish is called, after the test has set the fields, as they do for a loaded level.
struct AgentBuilder
{
    SceneHarness& h;
    GameObject& agentObject;
    GameObject& statesObject;
    Novras& fsm;

    explicit AgentBuilder(SceneHarness& harness, const Vec3& position = Vec3(0.0f), const std::string& name = "Agent")
        : h(harness), agentObject(Begin(harness, name)), statesObject(h.Create("States", &agentObject.transform())),
          fsm(agentObject.AddComponent<Novras>())
    {
        agentObject.transform().SetPosition(position);
    }
    template <typename S> S& State(const std::string& stateName, Journal* journal = nullptr)
    {
        S& s = statesObject.AddComponent<S>();
        s.name = stateName;
        if constexpr (requires { s.journal; })
            s.journal = journal;
        fsm.states.emplace_back(&s);
        return s;
    }
    FlagTrigger& Trigger(const std::string& label, Journal* journal = nullptr)
    {
        FlagTrigger& t = statesObject.AddComponent<FlagTrigger>();
        t.label = label;
        t.journal = journal;
        return t;
    }
    /// Ends the batch: creation steps run now; OnStart comes with the next frame.
    Novras& Finish()
    {
        h.scene().EndBatch();
        return fsm;
    }

private:
    static GameObject& Begin(SceneHarness& harness, const std::string& name)
    {
        harness.scene().BeginBatch();
        return harness.Create(name);
    }
};

/// An agent with states A and B, started in A by Start(); the journal is cleared after the first frame.
struct TwoStateAgentTest : ::testing::Test
{
    SceneHarness h;
    Journal journal;
    AgentBuilder agent{h};
    JournalState& a = agent.State<JournalState>("A", &journal);
    JournalState& b = agent.State<JournalState>("B", &journal);

    void Start()
    {
        agent.fsm.initialState = &a;
        agent.Finish();
        h.StepFrames(1);
        journal.clear();
    }
};

inline GameObject& MakePlayer(SceneHarness& h, const Vec3& position, const std::string& name = "Player")
{
    GameObject& p = h.Create(name);
    p.tag = "Player";
    p.transform().SetPosition(position);
    return p;
}

/// An animator controller with one layer of looping states, ready to play (empty clips).
inline std::shared_ptr<AnimatorController> LoopingController(std::initializer_list<const char*> stateNames)
{
    auto controller = std::make_shared<AnimatorController>();
    AnimatorLayer layer;
    for (const char* stateName : stateNames)
    {
        AnimatorState s;
        s.name = stateName;
        s.loop = true;
        layer.states.push_back(s);
    }
    controller->layers.push_back(layer);
    LoadContext ctx;
    controller->Finish(ctx);
    EXPECT_FALSE(ctx.HasErrors());
    return controller;
}
} // namespace ft::aitest
