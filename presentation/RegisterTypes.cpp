#include "presentation/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "presentation/GuardAlertCue.h"

namespace ft
{
void RegisterPresentationTypes(TypeRegistry& registry)
{
    registry.Add<GuardAlertCue>("GuardAlertCue");
}
} // namespace ft
