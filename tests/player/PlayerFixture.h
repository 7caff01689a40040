#pragma once
// A headless physics scene with a first-person player on it: the physics test scene, builders for
// the player (capsule, rigid body, head, camera, Velmor) and the touch controls, and input queued
// for the next frame.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsFixture.h" // tests/engine/physics: the physics scene helpers
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "player/FixedTouchField.h"
#include "player/Velmor.h"

#include <functional>
#include <string>

namespace ft
{
/// The physics test scene (one physics step per frame, box builders) with a player on it.
struct PlayerTest : PhysicsTest
{
    Input& input() { return Input::Get(h.engine); }

    /// A 2 m player standing with its feet at `feet`, facing +z, as the player template builds it:
    /// capsule, rigid body with rotation frozen, head joint with the main camera, Velmor.
    Velmor& Player(const Vec3& feet = Vec3(0.0f), const std::function<void(Velmor&)>& configure = {})
    {
        GameObject& body = h.Create("Player");
        body.tag = "Player";
        body.transform().SetPosition(feet + Vec3(0, 1.0f, 0));
        body.AddComponent<CapsuleCollider>().height = 2.0f;
        auto& rb = body.AddComponent<RigidBody>();
        rb.constraints = RigidBody::Constraints::FreezeRotation;
        GameObject& headObject = h.Create("Head", &body.transform());
        headObject.transform().SetLocalPosition(Vec3(0, 0.8f, 0));
        GameObject& cameraObject = h.Create("Camera", &headObject.transform());
        cameraObject.tag = "MainCamera";
        auto& camera = cameraObject.AddComponent<Camera>();
        auto& v = body.AddComponent<Velmor>();
        v.playerCamera = &camera;
        v.head = &headObject.transform();
        if (configure)
            configure(v);
        return v;
    }

    /// A root canvas with the movement stick on the left half of the screen ("LeftJoystick") and
    /// the look field on the right half ("TouchFieldPanel"), as the level's touch controls.
    FixedTouchField& TouchControls()
    {
        GameObject& canvasObject = h.Create("TouchCanvas");
        canvasObject.AddComponent<Canvas>();
        auto half = [&](const char* name, float from, float to) -> GameObject& {
            GameObject& o = h.Create(name, &canvasObject.transform());
            auto& r = o.AddComponent<RectTransform>();
            r.anchorMin = Vec2(from, 0.0f);
            r.anchorMax = Vec2(to, 1.0f);
            r.sizeDelta = Vec2(0.0f);
            o.AddComponent<Image>().color = Color(1, 1, 1, 0);
            return o;
        };
        half("LeftJoystick", 0.0f, 0.5f).AddComponent<FloatingJoystick>();
        return half("TouchFieldPanel", 0.5f, 1.0f).AddComponent<FixedTouchField>();
    }

    /// A silent clip long enough to still be playing when the test counts voices.
    static std::shared_ptr<AudioClip> LongClip(const std::string& name)
    {
        return AudioClip::Create(name, 44100 * 60, 1, 44100);
    }
    static AssetRef<AudioClip> ClipRef(const std::string& name) { return {name, LongClip(name)}; }

    // Input for the next frame.
    void Key(KeyCode key, bool down) { input().Queue(InputEvent::Key(key, down)); }
    void Axis(const std::string& name, float value) { input().Queue(InputEvent::Axis(name, value)); }
    void ReleaseAxis(const std::string& name) { input().Queue(InputEvent::Release(name)); }
    void Finger(InputEvent::Type type, int finger, Vec2 position)
    {
        input().Queue(InputEvent::Finger(type, finger, position));
    }

    /// Average horizontal speed over `frames` frames.
    float PlanarSpeedOver(Transform& body, int frames)
    {
        const Vec3 a = body.position();
        Steps(frames);
        const Vec3 d = body.position() - a;
        return glm::length(Vec2(d.x, d.z)) / (static_cast<float>(frames) * static_cast<float>(h.frameDt));
    }
};
} // namespace ft
