#include "game/mission/ExamplePlayerBodyTarget.h"

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/reflect/Messages.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/mission/HealthLog.h"

namespace ft
{
void ExamplePlayerBodyTarget::Describe(TypeBuilder<ExamplePlayerBodyTarget>& type)
{
    type.Field("multiplier", &ExamplePlayerBodyTarget::multiplier).Handler("Damage", &ExamplePlayerBodyTarget::Damage);
}

void ExamplePlayerBodyTarget::Damage(float damage)
{
    float scaled = multiplier * damage;
    Log::Info("Got hit with " + FormatNumber(scaled) + " damage");
    // Starting at the parent, so the scaled hit does not come back into this zone.
    if (Transform* parent = transform().parent())
        Messages::SendUpwards(parent->gameObject(), "Damage", scaled);
}
} // namespace ft
