/*
 * Places the object at its start position plus the sine of the game time, worked out afresh each
 * frame so that no drift builds up.
 */
#include "game/mission/MoveUpAndDown.h"

#include "engine/app/Engine.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace ft
{
void MoveUpAndDown::OnStart()
{
    cachedTransform = &transform();
    startPosition = transform().position();
}

void MoveUpAndDown::OnUpdate(float)
{
    if (!cachedTransform)
        return;
    const auto height = static_cast<float>(std::sin(engine().time.time));
    cachedTransform->SetPosition(startPosition + Vec3(0.0f, height, 0.0f));
}
} // namespace ft
