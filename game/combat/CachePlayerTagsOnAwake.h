#pragma once
// Placed once in a level: when it is created, every agent's target finder rebuilds its list of
// tagged targets once, so agents created before the player still find it.
#include "engine/scene/Component.h"

namespace ft
{
class CachePlayerTagsOnAwake : public Component
{
public:
    void OnCreate() override;

    static void Describe(TypeBuilder<CachePlayerTagsOnAwake>& type);
};
} // namespace ft
