#pragma once
// A prop that bobs up and down about where it started.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace ft
{
/// Each frame: the start position raised by sin(game time) metres (one metre up and down, a
/// period of 2 pi seconds); it stands still while the game is paused.
class MoveUpAndDown : public Component
{
public:
    void OnStart() override;
    void OnUpdate(float dt) override;

private:
    TransformRef cachedTransform;
    Vec3 startPosition{0.0f};
};
} // namespace ft
