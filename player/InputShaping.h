#pragma once
// Shared by the character motor's input controllers.
#include "engine/math/Math.h"

#include <algorithm>

namespace ft
{
/// Keeps the direction, caps the length at 1 and squares it, so a small stick deflection asks
/// for a slow walk and a diagonal on the keys is no faster than straight ahead.
inline Vec3 ShapeMoveInput(const Vec3& d)
{
    const float length = math::Magnitude(d);
    if (length <= 0.0f)
        return Vec3(0.0f);
    const float capped = std::min(1.0f, length);
    return d / length * (capped * capped);
}
} // namespace ft
