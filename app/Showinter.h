#pragma once
// Asks for a full-screen interstitial advert when its scene starts.
#include "engine/scene/Component.h"

namespace ft
{
/// One interstitial request per start of its scene, so a reloaded level asks again. Play goes on
/// at once; what the advert does meanwhile is the advertising service's business.
class Showinter : public Component
{
public:
    void OnStart() override;
};
} // namespace ft
