#pragma once
// A door that opens once, when the player first walks into its volume.
#include "engine/scene/Component.h"

namespace ft
{
/// Plays the door's "Door_open" animation on the player's first entry, then switches itself off.
class Doors : public Component
{
public:
    /// Animator state that opens the door.
    static constexpr const char* openState = "Door_open";

    void OnTriggerEnter(Collider& other) override;
};
} // namespace ft
