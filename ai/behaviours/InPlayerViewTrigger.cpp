/*
 * Decides whether the player's camera sees an agent by testing sample points of a box around it.
 * The box is measured from the agent's renderers at the moment updateViewBounds selects, and is
 * kept between evaluations. Each evaluation turns it into world points, and the first one that is
 * both on screen and not blocked by another object settles the answer as true.
 */
#include "ai/behaviours/InPlayerViewTrigger.h"

#include "ai/core/MovementSupport.h"
#include "ai/core/Novras.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ft
{
void InPlayerViewTrigger::OnCreate()
{
    BaseTrigger::OnCreate();
    if (updateViewBounds != CachePoint::Awake)
        return;
    // Triggers usually sit on a child of the agent: its parent is the body that is seen.
    Transform* parent = transform().parent();
    viewBounds = GetCombinedBounds(parent ? *parent : transform());
}

void InPlayerViewTrigger::Init(Novras& fsm)
{
    // This mode measures from the agent's own transform, while the Awake mode has no agent at hand
    // and uses the trigger's parent.
    if (updateViewBounds == CachePoint::StateChanged)
        viewBounds = GetCombinedBounds(AgentTransform(fsm));
    mainCamera = GetMainCamera();
    if (!mainCamera)
        Log::Warning("No main camera found, 'InPlayerViewTrigger' will not work without a main camera.");
}

bool InPlayerViewTrigger::Evaluate(Novras& fsm)
{
    Transform& agent = AgentTransform(fsm);
    // Measuring before each test follows size changes, at the cost of a search through the agent's
    // children every time.
    if (updateViewBounds == CachePoint::EveryFrame)
        viewBounds = GetCombinedBounds(agent);
    // The camera may be absent at Init or vanish later, so an empty reference is looked up again
    // and the trigger can start working without another Init.
    if (!mainCamera)
        mainCamera = GetMainCamera();
    if (!mainCamera)
        return false;
    return CheckIfInPlayerCameraView(agent, fsm.raycastLayers);
}

Camera* InPlayerViewTrigger::GetMainCamera() { return Camera::Main(scene()); }

Bounds InPlayerViewTrigger::GetCombinedBounds(Transform& fsmTransform)
{
    // This member is only scratch storage: it is emptied here and again before the return, so no
    // renderer is held between calls.
    renderers.clear();
    fsmTransform.gameObject().GetComponentsInChildren(renderers);
    if (renderers.empty())
        return Bounds{};
    // Starting from a real box instead of an empty one keeps the world origin out of the union.
    // Boxes spanning 0 to 2 and 5 to 6 on one axis combine to 0 to 6, gap included.
    Bounds first = renderers.front()->bounds();
    Vec3 min = first.Min(), max = first.Max();
    for (size_t i = 1; i < renderers.size(); ++i)
    {
        const Bounds b = renderers[i]->bounds();
        min = glm::min(min, b.Min());
        max = glm::max(max, b.Max());
    }
    Bounds combined = Bounds::FromMinMax(min, max);
    // The centre follows the agent; the size stays as measured, in world units.
    combined.center = fsmTransform.InverseTransformPoint(combined.center);
    renderers.clear();
    return combined;
}

bool InPlayerViewTrigger::CheckIfInPlayerCameraView(Transform& fsmTransform, int raycastLayers)
{
    const Camera* camera = mainCamera.get();
    if (!camera)
        return false;
    RaycastPoints points;
    const int count = GetRaycastPoints(fsmTransform, points);
    for (int i = 0; i < count; ++i)
    {
        const Vec3& p = points[static_cast<size_t>(i)];
        // The screen test comes first, so no ray is cast for points outside the picture.
        if (PointIsWithinScreenCoordinates(*camera, p) && NoRaycastAgainstBounds(*camera, fsmTransform, p, raycastLayers))
            return true;
    }
    return false;
}

int InPlayerViewTrigger::GetRaycastPoints(const Transform& fsmTransform, RaycastPoints& points) const
{
    const Vec3 c = fsmTransform.TransformPoint(viewBounds.center);
    const Vec3& e = viewBounds.extents;
    // A box whose half diagonal is below about 0.03 units is treated as a point, and its centre
    // alone is tested.
    points[0] = c;
    if (math::SqrMagnitude(e) <= 0.001f)
        return 1;
    // World axes: the box does not turn with the agent.
    int n = 1;
    // The sign loops add the eight corners after the centre, so n ends at 9, which RaycastPoints
    // must have room for. With centre (0, 1, 0) and extents (1, 2, 1), the first corner is (1, 3,
    // 1) and the last (-1, -1, -1).
    for (const float z : {e.z, -e.z})
        for (const float y : {e.y, -e.y})
            for (const float x : {e.x, -e.x})
                points[static_cast<size_t>(n++)] = c + Vec3(x, y, z);
    return n;
}

bool InPlayerViewTrigger::PointIsWithinScreenCoordinates(const Camera& camera, const Vec3& checkPoint) const
{
    const Vec3 s = camera.WorldToScreenPoint(checkPoint);
    // The depth check rejects points behind the camera, whose x and y could still fall inside the
    // screen. Points exactly on the screen's edge do not count.
    return s.z > 0.0f && s.x > 0.0f && s.x < static_cast<float>(Screen::width()) && s.y > 0.0f &&
           s.y < static_cast<float>(Screen::height());
}

bool InPlayerViewTrigger::NoRaycastAgainstBounds(const Camera& camera, const Transform& fsmTransform,
                                                 const Vec3& checkPoint, int raycastLayers)
{
    // The physics world is looked up on first use and then reused.
    if (!physics)
        physics = &Physics::World(scene());
    const Vec3 eye = camera.transform().position();
    RaycastHit hit;
    // The ray goes on past the point: what it meets first decides, the agent's own colliders
    // hiding nothing of the agent.
    if (!physics->Raycast(eye, checkPoint - eye, hit, camera.farClipPlane, static_cast<uint32_t>(raycastLayers)))
        return true;
    // A hit on the agent's own hierarchy means the point is in view; any other object, or a hit
    // without a transform, counts as blocking it.
    return hit.transform && hit.transform->IsChildOf(fsmTransform);
}

void InPlayerViewTrigger::Describe(TypeBuilder<InPlayerViewTrigger>& type)
{
    type.Base<BaseTrigger>().Field("updateViewBounds", &InPlayerViewTrigger::updateViewBounds);
}
} // namespace ft
