#pragma once
// Starts the advertising service when its scene starts.
#include "engine/scene/Component.h"

namespace ft
{
/// Carried by the launch scene: asks the shared advertising service to initialise, once per start.
class Lancement : public Component
{
public:
    void OnStart() override;
};
} // namespace ft
