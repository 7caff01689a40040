#pragma once
// Marks a volume of open sky for level designers; the game never reads it while running.
#include "engine/scene/Component.h"

namespace ft
{
class FlightArea : public Component
{
public:
    /// Extent of the marked box, world units, centred on the object. Level data.
    Vec3 size{10.0f, 10.0f, 10.0f};

    static void Describe(TypeBuilder<FlightArea>& type);
};
} // namespace ft
