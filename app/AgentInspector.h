#pragma once
// The on-device inspector (--inspect): a long press on an enemy opens a panel beside it with what it
// is doing and why (its state and for how long, the trigger of its last switch with the numbers it
// tested, health, variables, destination), and draws its sight cone on the ground, its sight line
// (green clear, red blocked) and its path. A long press elsewhere closes it. While it is closed it
// draws nothing and keeps nothing in the scene.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string>

namespace ft
{
class LineRenderer;
class Novras;
class Scene;

class AgentInspector : public Component
{
public:
    /// Seconds a finger has to rest for a long press.
    float longPressSeconds = 0.5f;
    /// How far from an enemy's screen position a press still picks it, as a fraction of the screen height.
    float pickRadius = 0.1f;
    /// Pixels a resting finger may drift.
    float pressSlop = 20.0f;

    /// Adds the inspector to the scene (every load and reload, with --inspect).
    static AgentInspector& AddTo(Scene& scene);

    void Open(Novras& agent);
    void Close();
    Novras* inspected() const;
    /// The enemy nearest to a screen point (pixels, bottom-left origin) within the pick radius, or none.
    Novras* Pick(const Vec2& screenPoint) const;
    /// The lines drawn for the open panel (cone, sight line, path), for tests.
    LineRenderer* coneLines() const;
    LineRenderer* sightLine() const;
    LineRenderer* pathLine() const;

    void OnUpdate(float dt) override;
    void OnGui() override;

private:
    void LongPress(const Vec2& at);
    void UpdateLines(Novras& agent);

    ComponentRef<Novras> agentRef;
    ObjectRef linesObject;
    ComponentRef<LineRenderer> cone, ray, path;
    int fingerId = -1;
    double pressStart = 0.0;
    Vec2 pressAt{0.0f};
    bool pressUsed = false;
};
} // namespace ft
