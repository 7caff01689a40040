#pragma once
// An agent's catalogue of animation settings, with a cached lookup by name.
#include "engine/scene/Component.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ft
{
class AIAnimationState;

class AIAnimationStates : public Component
{
public:
    enum class AnimationType
    {
        Auto,
        Kinemo,
        Legacy,
        TwoD
    };

    /// Designer choice of animation system; not read at run time. Level data.
    AnimationType animationType = AnimationType::Auto;
    /// The agent's animation settings. Level data.
    std::vector<ComponentRef<AIAnimationState>> states = std::vector<ComponentRef<AIAnimationState>>(1);
    /// Object that carries the setting components; designer link. Level data.
    ObjectRef animationStatesGameObject;

    /// The first setting named `stateName`, or none; found settings are cached by name.
    AIAnimationState* GetStateWithName(std::string_view stateName);

    static void Describe(TypeBuilder<AIAnimationStates>& type);

private:
    std::map<std::string, ComponentRef<AIAnimationState>, std::less<>> statesDictionary;
};
} // namespace ft
