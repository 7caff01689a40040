#pragma once
// Caps the frame rate: vertical sync off, then the target frame rate follows `target`.
#include "engine/scene/Component.h"

namespace ft
{
/// Keeps the application's frame-rate target at `target`; a change is in force from the next frame.
class FPSlimit : public Component
{
public:
    /// Frame-rate cap, frames per second. Level data.
    int target = 10;

    static void Describe(TypeBuilder<FPSlimit>& type);
    /// Vertical sync off, so that the frame-rate target governs.
    void OnStart() override;
    void OnUpdate(float dt) override;
};
} // namespace ft
