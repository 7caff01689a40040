/*
 * The display name, the save id and the clock pointer are each filled in on first use and then
 * kept in their member. GetDisplayName and GetSaveID therefore change the object, and a component
 * that nobody asks never creates a name string or takes an id.
 */
#include "ai/core/AIComponent.h"

#include "ai/core/SaveIdDistributor.h"
#include "engine/app/Engine.h"
#include "engine/reflect/TypeRegistry.h"

namespace ft
{
std::string AIComponent::DefaultDisplayName() const
{
    if (const TypeInfo* type = GetType())
        return type->QualifiedName();
    return std::string(TypeName());
}

const std::string& AIComponent::GetDisplayName()
{
    if (!displayName)
        displayName = std::make_unique<std::string>(DefaultDisplayName());
    return *displayName;
}

void AIComponent::SetDisplayName(const std::string& newDisplayName)
{
    if (displayName)
        *displayName = newDisplayName;
    else
        displayName = std::make_unique<std::string>(newDisplayName);
}

int AIComponent::GetSaveID()
{
    // -1 doubles as the unset mark, so after SetSaveID(-1) the next call here requests an id
    // again.
    if (saveId == -1)
        saveId = SaveIdDistributor::GetId(-1);
    return saveId;
}

void AIComponent::SetSaveID(int id)
{
    saveId = id;
    SaveIdDistributor::SetId(id);
}

const Time& AIComponent::FindClock() const
{
    // The engine outlives every scene and so every component.
    clock = &engine().time;
    return *clock;
}

void AIComponent::Describe(TypeBuilder<AIComponent>& type) { type.Field("saveId", &AIComponent::saveId); }
} // namespace ft
