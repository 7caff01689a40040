/*
 * Makes the player's components known to the type registry, along with the enums and nested
 * records their fields use. Each component is added under a string name, and its Describe function
 * supplies the field names. A component with a new enum or record field needs that type registered
 * here as well.
 */
#include "player/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "player/CharacterMotor.h"
#include "player/ClampedMouseLook.h"
#include "player/EnableMouseLook.h"
#include "player/FPSInputController.h"
#include "player/FixedTouchField.h"
#include "player/MotorCourseMover.h"
#include "player/MouseLook.h"
#include "player/PlatformInputController.h"
#include "player/Velmor.h"

namespace ft
{
void RegisterPlayerTypes(TypeRegistry& registry)
{
    registry.Add<FixedTouchField>("FixedTouchField");

    // Enum names are given as a plain list, without values, so their order has to follow the
    // enumerators. Inserting an enumerator in the middle means inserting its name at the same
    // place.
    registry.Enum<Velmor::MouseInversion>({"None", "X", "Y", "Both"});
    registry.Enum<Velmor::CameraInputMode>({"Traditional", "TraditionalWithConstraints", "Retro"});
    registry.Enum<Velmor::FootstepMode>({"Static", "Dynamic"});
    registry.Enum<Velmor::DynamicFootStep::SurfaceMatchMode>({"physicMaterial", "Material"});
    registry.Record<Velmor::CrouchModifiers>("Velmor.CrouchModifiers");
    registry.Record<Velmor::AdvancedSettings>("Velmor.AdvancedSettings");
    // Its SurfaceMatchMode enum is registered just above, ahead of the record that holds a field
    // of that type.
    registry.Record<Velmor::DynamicFootStep>("Velmor.DynamicFootStep");
    registry.Add<Velmor>("Velmor");

    registry.Enum<CharacterMotor::PlatformTransferMode>({"None", "InitTransfer", "PermaTransfer", "PermaLocked"});
    registry.Record<CharacterMotor::CharacterMotorMovement>("CharacterMotor.CharacterMotorMovement");
    registry.Record<CharacterMotor::CharacterMotorJumping>("CharacterMotor.CharacterMotorJumping");
    registry.Record<CharacterMotor::CharacterMotorMovingPlatform>("CharacterMotor.CharacterMotorMovingPlatform");
    registry.Record<CharacterMotor::CharacterMotorSliding>("CharacterMotor.CharacterMotorSliding");
    registry.Add<CharacterMotor>("CharacterMotor");
    registry.Add<FPSInputController>("FPSInputController");
    registry.Add<PlatformInputController>("PlatformInputController");
    // One registration serves both mouse looks, since ClampedMouseLook::LookAxes is an alias of
    // this enum.
    registry.Enum<MouseLook::LookAxes>({"MouseXAndY", "MouseX", "MouseY"});
    registry.Add<MouseLook>("MouseLook");
    registry.Add<ClampedMouseLook>("ClampedMouseLook");
    registry.Enum<EnableMouseLook::MouseButtonChoice>({"LeftMouse", "RightMouse"});
    registry.Add<EnableMouseLook>("EnableMouseLook");
    registry.Add<MotorCourseMover>("MotorCourseMover");
}
} // namespace ft
