#pragma once
// Receivers for what the combat states send, and an agent fixture with a player in front of it.
#include "../core/AiTestKit.h"

#include "ai/behaviours/AttackData.h"
#include "ai/behaviours/DefendState.h"
#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ft::aitest
{
/// Receives the attack, defend and help messages and notes each with the frame it came in.
class CombatRecorder : public Component
{
public:
    struct Defence
    {
        std::string message;
        DefendState* state = nullptr;
        bool agentDefending = false;
    };
    std::vector<AttackData> attacks;
    std::vector<long> attackFrames;
    std::vector<Defence> defences;
    int helpCalls = 0;
    /// The agent whose isDefending flag is noted with each defend message.
    Novras* agent = nullptr;

    void RangedAttack(AttackData data)
    {
        attacks.push_back(data);
        attackFrames.push_back(engine().time.frameCount);
    }
    void OnStartDefending(DefendState* state) { defences.push_back({"start", state, agent && agent->isDefending}); }
    void OnStopDefending(DefendState* state) { defences.push_back({"stop", state, agent && agent->isDefending}); }
    void OnGetHelp() { ++helpCalls; }

    static void Describe(TypeBuilder<CombatRecorder>& type)
    {
        type.Handler("RangedAttack", &CombatRecorder::RangedAttack)
            .Handler("OnStartDefending", &CombatRecorder::OnStartDefending)
            .Handler("OnStopDefending", &CombatRecorder::OnStopDefending)
            .Handler("OnGetHelp", &CombatRecorder::OnGetHelp);
    }
};

/// Registers the recorder before any fixture member adds one (its messages find it through the registry).
struct RecorderRegistration
{
    RecorderRegistration()
    {
        if (!TypeRegistry::Global().Find<CombatRecorder>())
            TypeRegistry::Global().Add<CombatRecorder>("CombatTestRecorder");
    }
};

struct CombatTest : ::testing::Test, RecorderRegistration
{
    SceneHarness h;
    AgentBuilder agent{h};
    /// Five metres ahead of the agent, in plain sight.
    GameObject& player = MakePlayer(h, {0, 0, 5});
    GameObject& weapon = h.Create("Weapon", &agent.agentObject.transform());
    CombatRecorder& recorder = weapon.AddComponent<CombatRecorder>();

    long Frame() { return h.engine.time.frameCount; }
};
} // namespace ft::aitest
