/*
 * Tells a type registry which engine components, plain data records and enums exist and what each
 * is called in text. Code that reads JSON looks a class up there and fills its declared fields, so
 * registration has to run before any level or animation file is loaded. The same call also gives
 * the level loader its navigation check.
 */
#include "engine/RegisterTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/level/LevelLoader.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavLevelCheck.h"
#include "engine/nav/NavLink.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StartEvents.h"

namespace ft
{
// The types go into the registry passed in, but the navigation check is set on LevelLoader itself,
// whichever registry is given.
void RegisterEngineTypes(TypeRegistry& registry)
{
    // Not a class, but registered with them: levels load only where the engine's types are known.
    LevelLoader::SetSceneCheck("navigation", CheckLevelNavigation);
    // The name is written out by hand, so renaming the C++ class does not change it. Changing the
    // string changes the name that the type is known by.
    registry.Add<Transform>("Transform");
    // Names are passed without values, so their position is the only link to the C++ enumerators.
    // Adding or reordering an enumerator needs the same change in its list here. Each enum is
    // listed ahead of the class that it belongs to.
    registry.Enum<PhysicsMaterial::Combine>({"Average", "Minimum", "Multiply", "Maximum"});
    // Record is for plain data such as settings and asset contents, whereas Add is for the classes
    // that sit on game objects.
    registry.Record<PhysicsMaterial>("PhysicsMaterial");
    registry.Enum<RigidBody::Interpolation>({"None", "Interpolate", "Extrapolate"});
    registry.Enum<RigidBody::CollisionDetection>({"Discrete", "Continuous"});
    registry.Add<RigidBody>("RigidBody");
    // The general Collider comes before the particular shapes, just as Renderer comes before
    // MeshRenderer and LineRenderer.
    registry.Add<Collider>("Collider");
    registry.Add<BoxCollider>("BoxCollider");
    registry.Add<SphereCollider>("SphereCollider");
    registry.Enum<CapsuleCollider::Direction>({"X", "Y", "Z"});
    registry.Add<CapsuleCollider>("CapsuleCollider");
    registry.Add<MeshCollider>("MeshCollider");
    registry.Add<CharacterController>("CharacterController");
    registry.Enum<Camera::ClearFlags>({"SolidColor", "Depth", "Nothing"});
    registry.Add<Camera>("Camera");
    registry.Add<Light>("Light");
    registry.Add<RenderSettings>("RenderSettings");
    registry.Add<Projector>("Projector");
    registry.Add<MeshFilter>("MeshFilter");
    registry.Add<Renderer>("Renderer");
    registry.Add<MeshRenderer>("MeshRenderer");
    registry.Add<LineRenderer>("LineRenderer");
    registry.Enum<AudioSource::RolloffMode>({"Logarithmic", "Linear"});
    registry.Add<AudioSource>("AudioSource");
    registry.Add<AudioListener>("AudioListener");
    registry.Enum<WrapMode>({"Default", "Once", "Loop", "PingPong", "ClampForever"});
    // This is a different type from RigidBody::Interpolation above, with its own names. The
    // template argument, not the short name, keeps the two apart.
    registry.Enum<AnimationTrack::Interpolation>({"Smooth", "Linear", "Constant"});
    registry.Record<AnimationTrack>("AnimationTrack");
    // ReadAssetRecord finds a record by its C++ type in the global registry. Without an entry
    // there it reports that the animation types are not registered and returns null.
    registry.Record<AnimationClip>("AnimationClip");
    registry.Enum<ClipPlayer::CullingMode>({"AlwaysAnimate", "BasedOnRenderers"});
    registry.Add<ClipPlayer>("ClipPlayer");
    registry.Enum<AnimatorParameter::Type>({"Float", "Int", "Bool", "Trigger"});
    registry.Enum<AnimatorCondition::Mode>({"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"});
    // The animator records run from the parts to the whole: parameters and conditions first, the
    // controller last.
    registry.Record<AnimatorParameter>("AnimatorParameter");
    registry.Record<AnimatorCondition>("AnimatorCondition");
    registry.Record<AnimatorTransition>("AnimatorTransition");
    registry.Record<AnimatorState>("AnimatorState");
    registry.Record<AnimatorLayer>("AnimatorLayer");
    registry.Record<AnimatorController>("AnimatorController");
    registry.Add<Animator>("Animator");
    registry.Enum<NavBuildSettings::Partitioning>({"Watershed", "Monotone", "Layers"});
    registry.Record<NavBuildSettings>("NavBuildSettings");
    registry.Add<NavAgent>("NavAgent");
    registry.Add<NavLink>("NavLink");
    registry.Enum<NavMeshSurface::CollectObjects>({"All", "Children"});
    registry.Add<NavMeshSurface>("NavMeshSurface");
    registry.Add<RectTransform>("RectTransform");
    registry.Add<Canvas>("Canvas");
    registry.Enum<CanvasScaler::ScaleMode>({"ConstantPixelSize", "ScaleWithScreenSize"});
    registry.Enum<CanvasScaler::ScreenMatchMode>({"MatchWidthOrHeight", "Expand", "Shrink"});
    registry.Add<CanvasScaler>("CanvasScaler");
    registry.Enum<Image::Type>({"Simple", "Filled"});
    registry.Enum<Image::FillMethod>({"Horizontal", "Vertical"});
    registry.Add<Image>("Image");
    registry.Add<Button>("Button");
    registry.Enum<FloatingJoystick::AxisOptions>({"Both", "Horizontal", "Vertical"});
    registry.Add<FloatingJoystick>("FloatingJoystick");
    registry.Add<StartEvents>("StartEvents");
}
} // namespace ft
