/*
 * Finds animation settings by name, first in a cache and then by walking the list, where the first
 * match wins and is cached.
 */
#include "ai/core/AIAnimationStates.h"

#include "ai/core/AIAnimationState.h"
#include "engine/reflect/TypeRegistry.h"

namespace ft
{
AIAnimationState* AIAnimationStates::GetStateWithName(std::string_view stateName)
{
    if (auto it = statesDictionary.find(stateName); it != statesDictionary.end())
    {
        if (AIAnimationState* cached = it->second.get())
            return cached;
        // The dead entry has to go, since emplace below would not replace an existing key.
        statesDictionary.erase(it); // destroyed since: look again
    }
    for (const ComponentRef<AIAnimationState>& entry : states)
    {
        AIAnimationState* s = entry.get();
        // Empty references are skipped; the default list holds one.
        if (s && s->name == stateName)
        {
            statesDictionary.emplace(std::string(stateName), entry);
            return s;
        }
    }
    // Misses are not cached, so a setting added later can still be found.
    return nullptr;
}

void AIAnimationStates::Describe(TypeBuilder<AIAnimationStates>& type)
{
    type.Field("animationType", &AIAnimationStates::animationType)
        .Field("states", &AIAnimationStates::states)
        .Field("animationStatesGameObject", &AIAnimationStates::animationStatesGameObject);
}
} // namespace ft
