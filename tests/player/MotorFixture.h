#pragma once
// A headless physics scene for the character-motor player: a body with the real character
// controller and the motor, a scripted platform mover, and a recorder of the motor's messages.
#include "PlayerFixture.h"

#include "engine/reflect/TypeRegistry.h"
#include "player/CharacterMotor.h"

#include <functional>
#include <string>
#include <vector>

namespace ft
{
/// Moves its object each physics step to where `path` says it is at the step's end (a platform
/// on a script), before the motor of any body created after it runs.
class ScriptedMover : public Component
{
public:
    std::function<Vec3(float)> path;
    std::function<float(float)> yaw; // degrees, optional
    float elapsed = 0.0f;
    static void Describe(TypeBuilder<ScriptedMover>&) {}
    void OnFixedUpdate(float dt) override
    {
        elapsed += dt;
        if (path)
            transform().SetPosition(path(elapsed));
        if (yaw)
            transform().SetRotation(math::FromEuler(Vec3(0.0f, yaw(elapsed), 0.0f)));
    }
};

/// The motor's announcements, with the physics step each came in.
class MotorMessages : public Component
{
public:
    struct Entry
    {
        std::string name;
        long step;
    };
    std::vector<Entry> heard;
    int Count(const std::string& name) const
    {
        int n = 0;
        for (const Entry& e : heard)
            n += e.name == name ? 1 : 0;
        return n;
    }
    void OnFall() { Add("OnFall"); }
    void OnLand() { Add("OnLand"); }
    void OnJump() { Add("OnJump"); }
    static void Describe(TypeBuilder<MotorMessages>& type)
    {
        type.Handler("OnFall", &MotorMessages::OnFall)
            .Handler("OnLand", &MotorMessages::OnLand)
            .Handler("OnJump", &MotorMessages::OnJump);
    }

private:
    void Add(const char* name) { heard.push_back({name, engine().time.fixedStepCount}); }
};

struct MotorTest : PlayerTest
{
    MotorTest()
    {
        TypeRegistry& registry = TypeRegistry::Global();
        if (!registry.Find<ScriptedMover>())
            registry.Add<ScriptedMover>("MotorTestScriptedMover");
        if (!registry.Find<MotorMessages>())
            registry.Add<MotorMessages>("MotorTestMessages");
    }

    /// Capsule centre above the feet: half the 2 m capsule plus the controller's skin.
    static constexpr float standHeight = 1.08f;

    /// A 2 m body with its feet at `feet`, facing +z: character controller, motor, message recorder.
    CharacterMotor& Body(const Vec3& feet, const std::function<void(CharacterMotor&)>& configure = {})
    {
        GameObject& o = h.Create("Body");
        o.tag = "Player";
        o.transform().SetPosition(feet + Vec3(0, standHeight, 0));
        o.AddComponent<CharacterController>();
        auto& motor = o.AddComponent<CharacterMotor>();
        o.AddComponent<MotorMessages>();
        if (configure)
            configure(motor);
        return motor;
    }
    MotorMessages& Heard(CharacterMotor& m) { return *m.GetComponent<MotorMessages>(); }

    /// A box moved by a script; its top face starts at `top`.
    GameObject& Platform(const std::string& name, const Vec3& top, const Vec3& size, std::function<Vec3(float)> path,
                         std::function<float(float)> yaw = {})
    {
        GameObject& o = StaticBox(name, top - Vec3(0, size.y * 0.5f, 0), size);
        auto& mover = o.AddComponent<ScriptedMover>();
        mover.path = std::move(path);
        mover.yaw = std::move(yaw);
        return o;
    }

    /// A slab tilted `degrees` about z: its top face rises toward +x from (x0, 0, 0), `length` long
    /// and `width` wide.
    GameObject& Ramp(float x0, float degrees, float length = 8.0f, float width = 10.0f)
    {
        const Quat tilt = math::FromEuler(Vec3(0, 0, degrees));
        const Vec3 along = tilt * math::right, normal = tilt * math::up;
        const Vec3 topCenter = Vec3(x0, 0, 0) + along * (length * 0.5f);
        return StaticBox("Ramp", topCenter - normal * 0.1f, Vec3(length, 0.2f, width), Vec3(0, 0, degrees));
    }

    /// Runs `frames` frames, telling the motor `direction` (world space) every physics step.
    void Hold(CharacterMotor& m, const Vec3& direction, int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            m.inputMoveDirection = direction;
            Steps(1);
        }
    }
    static float Planar(const Vec3& v) { return glm::length(Vec2(v.x, v.z)); }
};
} // namespace ft
