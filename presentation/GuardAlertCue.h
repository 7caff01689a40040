#pragma once
// Makes a guard's attention readable: its eye glows calm while it patrols and turns to the alert
// colour while it seeks, and for a moment after it starts seeking a "!" pops up over its head,
// turned to the player's camera.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace ft
{
class BaseState;
class Novras;

class GuardAlertCue : public Component
{
public:
    /// The eye (a renderer) that shows the guard's state. Level data.
    ObjectRef eye;
    /// The "!" shown over the head when the guard starts seeking; hidden otherwise. Level data.
    ObjectRef mark;
    Color calmColor{1.0f, 0.85f, 0.35f, 1.0f};
    Color alertColor{1.0f, 0.1f, 0.05f, 1.0f};
    /// How long the "!" stays, seconds. Level data.
    float markSeconds = 1.0f;

    /// Seeking now (the eye shows the alert colour).
    bool alerted() const { return alert; }
    /// Seconds the "!" still shows.
    float markLeft() const { return markTimer; }

    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnDestroy() override;
    static void Describe(TypeBuilder<GuardAlertCue>& type);

private:
    void StateChanged(BaseState* now);
    void ShowEye();
    ComponentRef<Novras> agent;
    int subscription = -1;
    bool alert = false;
    float markTimer = 0.0f;
};
} // namespace ft
