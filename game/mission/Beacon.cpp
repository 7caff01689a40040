/*
 * Lights a lamp according to its tower's state. OnStart finds the tower and shows the first look;
 * OnUpdate then advances the pulse and calls Show, which reads lit() afresh, so a finished tower
 * darkens the lamp without any message.
 */
#include "game/mission/Beacon.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "game/mission/TowerCheck.h"

#include <cmath>

namespace ft
{
void Beacon::Describe(TypeBuilder<Beacon>& type)
{
    type.Field("tower", &Beacon::tower)
        .Field("litColor", &Beacon::litColor)
        .Field("litGlow", &Beacon::litGlow)
        .Field("darkColor", &Beacon::darkColor)
        .Field("pulsePeriod", &Beacon::pulsePeriod);
}

bool Beacon::lit() const
{
    return !tower || !tower->towerTriggerComplete;
}

void Beacon::OnStart()
{
    if (!tower)
        tower = GetComponentInParent<TowerCheck>();
    if (!GetComponent<Renderer>())
        Log::Warning("Beacon: '" + gameObject().Path() + "' has no Renderer to light");
    Show();
}

void Beacon::OnUpdate(float dt)
{
    if (pulsePeriod > 0.0f)
        phase = std::fmod(phase + dt / pulsePeriod, 1.0f);
    Show();
}

void Beacon::Show()
{
    Renderer* r = GetComponent<Renderer>();
    if (!r)
        return;
    Material& m = *r->material();
    // Looked up once and shared by all beacons.
    static Shader* const glowing = Shader::Find("Self-Illumin/Diffuse");
    if (m.shader() != glowing)
        m.SetShader(glowing);
    if (lit())
    {
        // Between 70 % and 100 % of its glow: alive, never dim enough to be taken for off.
        const float pulse = pulsePeriod > 0.0f ? 0.85f + 0.15f * std::cos(phase * 6.2831853f) : 1.0f;
        m.SetColor(litColor);
        m.SetFloat("_IlluminValue", litGlow * pulse);
    }
    else
    {
        m.SetColor(darkColor);
        m.SetFloat("_IlluminValue", 0.0f);
    }
}
} // namespace ft
