/*
 * Follows a guard's state changes and shows them through an eye colour and a short-lived mark.
 * OnStart subscribes to the agent and sets the first look, StateChanged reacts to each change, and
 * OnUpdate runs the mark's countdown and animation. The subscription captures this component, so
 * OnDestroy has to remove it.
 */
#include "presentation/GuardAlertCue.h"

#include "ai/core/Novras.h"
#include "ai/core/SeekState.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace ft
{
void GuardAlertCue::Describe(TypeBuilder<GuardAlertCue>& type)
{
    type.Field("eye", &GuardAlertCue::eye)
        .Field("mark", &GuardAlertCue::mark)
        .Field("calmColor", &GuardAlertCue::calmColor)
        .Field("alertColor", &GuardAlertCue::alertColor)
        .Field("markSeconds", &GuardAlertCue::markSeconds);
}

void GuardAlertCue::OnStart()
{
    agent = GetComponent<Novras>();
    if (agent)
        subscription = agent->onStateChanged.Add([this](BaseState* now, BaseState*) { StateChanged(now); });
    // A guard that is already seeking starts with the alert eye but without the mark, which only a
    // later change brings up.
    alert = agent && dynamic_cast<SeekState*>(agent->currentState()) != nullptr;
    if (mark)
        mark->SetActive(false);
    ShowEye();
}

void GuardAlertCue::OnDestroy()
{
    if (agent && subscription >= 0)
        agent->onStateChanged.Remove(subscription);
    subscription = -1;
}

void GuardAlertCue::StateChanged(BaseState* now)
{
    const bool seeking = dynamic_cast<SeekState*>(now) != nullptr;
    // Only the step from not seeking to seeking starts the mark; a change between two seek states
    // leaves the timer alone.
    if (seeking && !alert)
    {
        markTimer = markSeconds;
        if (mark)
            mark->SetActive(true);
    }
    alert = seeking;
    ShowEye();
}

void GuardAlertCue::ShowEye()
{
    if (!eye)
        return;
    if (Renderer* r = eye->GetComponent<Renderer>())
    {
        r->material()->SetColor(alert ? alertColor : calmColor);
        r->material()->SetFloat("_IlluminValue", alert ? 2.0f : 1.2f);
    }
}

void GuardAlertCue::OnUpdate(float dt)
{
    if (markTimer <= 0.0f || !mark)
        return;
    // Clamping makes the timer land on exactly 0, so the equality test below is reliable.
    markTimer = std::max(0.0f, markTimer - dt);
    if (markTimer == 0.0f)
    {
        mark->SetActive(false);
        return;
    }
    // Pops up in the first fifth of its time, then holds; always faces the camera.
    const float shown = 1.0f - markTimer / std::max(markSeconds, 1e-3f);
    // With markSeconds at 1 and 0.9 left, shown is 0.1 and the scale 0.5; from 0.8 left onward it
    // stays at 1.
    mark->transform().SetLocalScale(Vec3(std::min(1.0f, shown * 5.0f)));
    if (Camera* camera = Camera::Main(scene()))
    {
        Vec3 toCamera = camera->transform().position() - mark->transform().position();
        // Dropping the height keeps the mark upright. A camera almost straight above leaves no
        // usable direction, so the last rotation stays.
        toCamera.y = 0.0f;
        if (math::SqrMagnitude(toCamera) > 1e-4f)
            mark->transform().SetRotation(math::LookRotation(-toCamera));
    }
}
} // namespace ft
