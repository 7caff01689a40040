#pragma once
// Scenes for the combat tests: an agent with an attack state and weapon components, players with
// health and a hit zone, and a receiver that notes every "Damage" amount it gets.
#include "../ai/core/AiTestKit.h"

#include "ai/behaviours/AttackData.h"
#include "ai/behaviours/AttackState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/Messages.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "game/mission/PlayerStats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ft::combattest
{
using aitest::AgentBuilder;
using aitest::JournalState;

/// Notes every "Damage" amount sent to its object.
class DamageRecorder : public Component
{
public:
    std::vector<float> amounts;
    void Damage(float amount) { amounts.push_back(amount); }
    static void Describe(TypeBuilder<DamageRecorder>& type) { type.Handler("Damage", &DamageRecorder::Damage); }
};

inline void RegisterKitTypes()
{
    if (!TypeRegistry::Global().Find<DamageRecorder>())
        TypeRegistry::Global().Add<DamageRecorder>("CombatTestDamageRecorder");
}

/// A player tagged "Player" with its health, a recorder of the hits and, when `hitZoneRadius` > 0,
/// a trigger sphere around its chest.
struct Player
{
    GameObject& object;
    PlayerStats& stats;
    DamageRecorder& hits;
};

inline Player MakePlayer(SceneHarness& h, const Vec3& position, float hitZoneRadius = 0.0f,
                         const std::string& name = "Player")
{
    RegisterKitTypes();
    GameObject& p = aitest::MakePlayer(h, position, name);
    if (hitZoneRadius > 0.0f)
    {
        auto& zone = p.AddComponent<SphereCollider>();
        zone.isTrigger = true;
        zone.radius = hitZoneRadius;
        zone.center = Vec3(0.0f, 1.0f, 0.0f);
    }
    return {p, p.AddComponent<PlayerStats>(), p.AddComponent<DamageRecorder>()};
}

/// A static solid box.
inline GameObject& MakeWall(SceneHarness& h, const Vec3& position, const Vec3& size, const std::string& name = "Wall")
{
    GameObject& wall = h.Create(name);
    wall.transform().SetPosition(position);
    wall.AddComponent<BoxCollider>().size = size;
    return wall;
}

/// An agent at the origin looking along +z, with an attack state that does not run by itself (the
/// agent idles), so that tests send the attack messages themselves; `weapon` carries the components.
struct AttackerTest : ::testing::Test
{
    SceneHarness h;
    AgentBuilder agent{h};
    JournalState& idle = agent.State<JournalState>("Idle");
    AttackState& attack = agent.State<AttackState>("Attack");
    GameObject& weapon = h.Create("Weapon", &agent.agentObject.transform());

    AttackerTest() { RegisterKitTypes(); }

    void Finish()
    {
        agent.fsm.initialState = &idle;
        agent.Finish();
        h.StepFrames(1);
    }
    AttackData Record(Transform* target) { return AttackData(&agent.fsm, &attack, target); }
    void Send(const std::string& method, Transform* target)
    {
        Messages::Send(weapon, method, MessageArg::Record(Record(target)), Receiver::Required);
    }
};
} // namespace ft::combattest
