/*
 * Fills a type registry with the presentation components, each under a string equal to its class
 * name. It only makes entries in the registry it is given and creates no component itself.
 */
#include "presentation/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "presentation/CombineMeshes.h"
#include "presentation/GuardAlertCue.h"
#include "presentation/MoveCamera.h"
#include "presentation/PixelCamera.h"
#include "presentation/Rotation.h"
#include "presentation/SceneGenerator.h"
#include "presentation/SimpleCameraMove.h"
#include "presentation/SimpleCameraScroll.h"
#include "presentation/SnapToPixel.h"
#include "presentation/Spin.h"
#include "presentation/billboard.h"
#include "presentation/cPrecision.h"
#include "presentation/rotate.h"

namespace ft
{
void RegisterPresentationTypes(TypeRegistry& registry)
{
    // The name is a plain string next to the class, so renaming the class in C++ leaves the
    // registered name as it was. Spelling and case must stay distinct: "rotate" turns at a rate
    // per axis, while "Rotation" turns about z alone.
    registry.Add<PixelCamera>("PixelCamera");
    registry.Add<SnapToPixel>("SnapToPixel");
    registry.Add<cPrecision>("cPrecision");
    registry.Add<billboard>("billboard");
    registry.Add<rotate>("rotate");
    registry.Add<Rotation>("Rotation");
    registry.Add<Spin>("Spin");
    registry.Add<MoveCamera>("MoveCamera");
    registry.Add<SimpleCameraMove>("SimpleCameraMove");
    registry.Add<SimpleCameraScroll>("SimpleCameraScroll");
    registry.Add<CombineMeshes>("CombineMeshes");
    registry.Add<SceneGenerator>("SceneGenerator");
    registry.Add<GuardAlertCue>("GuardAlertCue");
}
} // namespace ft
