#include "player/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "player/FixedTouchField.h"
#include "player/Velmor.h"

namespace ft
{
void RegisterPlayerTypes(TypeRegistry& registry)
{
    registry.Add<FixedTouchField>("FixedTouchField");

    registry.Enum<Velmor::MouseInversion>({"None", "X", "Y", "Both"});
    registry.Enum<Velmor::CameraInputMode>({"Traditional", "TraditionalWithConstraints", "Retro"});
    registry.Enum<Velmor::FootstepMode>({"Static", "Dynamic"});
    registry.Enum<Velmor::DynamicFootStep::SurfaceMatchMode>({"physicMaterial", "Material"});
    registry.Record<Velmor::CrouchModifiers>("Velmor.CrouchModifiers");
    registry.Record<Velmor::AdvancedSettings>("Velmor.AdvancedSettings");
    registry.Record<Velmor::DynamicFootStep>("Velmor.DynamicFootStep");
    registry.Add<Velmor>("Velmor");
}
} // namespace ft
