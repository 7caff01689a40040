#pragma once
// Sizes an enemy's ground disc to its sight range, so that players can read where it sees.
#include "engine/scene/Component.h"

namespace ft
{
/// On creation sets the projector beside it to the sight distance of the agent on the parent
/// object (the disc's half height is the sight distance). Later changes are not followed.
class AdjustProjectorSizeToSightDistance : public Component
{
public:
    void OnCreate() override;
};
} // namespace ft
