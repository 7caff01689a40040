/*
 * Turns mouse and touch input into a selection of agents and orders for them. A left press and
 * release mark two corners in the world, and SelectInBox picks the listed units between them; a
 * right press, or a short touch tap, goes to Command instead. Command casts a ray and passes the
 * selection to the moving or the attacking component, depending on the layer hit. OnStart looks up
 * both components and fills the unit list. The box drawn by OnGui is kept in screen coordinates,
 * apart from the world corners that decide the selection.
 */
#include "ai/behaviours/FormationMouseSender.h"

#include "ai/behaviours/AIFormationAttacking.h"
#include "ai/behaviours/AIFormationMoving.h"
#include "ai/core/Novras.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Routine.h"

#include <algorithm>
#include <cmath>

namespace ft
{
namespace
{
constexpr float boxLine = 2.0f; // pixels

/// The first collider under the screen point, through the main camera.
bool PointerHit(Scene& scene, const Vec3& screenPoint, RaycastHit& hit)
{
    Camera* camera = Camera::Main(scene);
    if (!camera)
        return false;
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    return Physics::World(scene).Raycast(ray.origin, ray.direction, hit, INFINITY, Layers::DefaultRaycastLayers);
}

void ShowChild(GameObject& unit, bool on)
{
    // An object without a child of this name just shows no marker.
    if (Transform* cylinder = unit.transform().Find("SelectionCylinder"))
        cylinder->gameObject().SetActive(on);
}
} // namespace

void FormationMouseSender::Describe(TypeBuilder<FormationMouseSender>& type)
{
    type.Field("unitMovingStateName", &FormationMouseSender::unitMovingStateName)
        .Field("unitSeekPlayerStateName", &FormationMouseSender::unitSeekPlayerStateName)
        .Field("groupMovingIndicator", &FormationMouseSender::groupMovingIndicator);
}

void FormationMouseSender::OnStart()
{
    // Either component may be absent; Command tests each before using it.
    formationMovingScript = GetComponent<AIFormationMoving>();
    formationAttackingScript = GetComponent<AIFormationAttacking>();
    mouseDownPoint = mouseUpPoint = mouseDragStart = Vec3(0.0f);
    selectableUnits.clear();
    // This search runs once, so units that appear later have to come in through AddSelectableUnit.
    for (GameObject* unit : scene().FindObjectsWithTag("Enemy"))
        selectableUnits.emplace_back(unit);
}

void FormationMouseSender::AddSelectableUnit(GameObject* newUnit) { selectableUnits.emplace_back(newUnit); }

void FormationMouseSender::RemoveSelectableUnit(GameObject* deadUnit)
{
    const ObjectRef dead(deadUnit);
    // Removes only the first match: a unit added twice stays listed once.
    auto it = std::find_if(selectableUnits.begin(), selectableUnits.end(),
                           [&](const ObjectRef& unit) { return unit == dead; });
    if (it != selectableUnits.end())
        selectableUnits.erase(it);
}

std::vector<Novras*> FormationMouseSender::SelectedAIs() const
{
    // Agents that no longer exist are left out of the copy, while selectedAIs itself keeps their
    // empty references.
    std::vector<Novras*> out;
    for (const ComponentRef<Novras>& agent : selectedAIs)
        if (Novras* a = agent.get())
            out.push_back(a);
    return out;
}

Vec3 FormationMouseSender::PointerFromTop() const
{
    const Vec3 p = Input::Get(engine()).mousePosition();
    // Flips y to count from the top, as the box drawing needs: on a screen 1080 high, 1000 becomes
    // 80.
    return {p.x, static_cast<float>(Screen::height()) - p.y, 0.0f};
}

void FormationMouseSender::OnUpdate(float)
{
    Input& input = Input::Get(engine());
    const Vec3 pointer = input.mousePosition();
    RaycastHit hit;
    if (input.GetMouseButtonDown(0))
    {
        isDragging = true;
        mouseDragStart = PointerFromTop();
        if (PointerHit(scene(), pointer, hit))
            mouseDownPoint = hit.point;
        // Noted at the press, since the touch may already be over when the release is handled.
        pressedByTouch = input.touchCount() > 0;
        pressTime = scene().time().unscaledTime;
        pressPosition = Vec2(pointer);
        // Holds the farthest distance from the press point, not the last one: a pointer that moves
        // 30 pixels away and comes back still counts as having travelled 30.
        pressTravel = 0.0f;
    }
    else if (isDragging)
        pressTravel = std::max(pressTravel, glm::length(Vec2(pointer) - pressPosition));

    if (input.GetMouseButtonUp(0))
    {
        isDragging = false;
        // A tap must come from a touch, be short and stay near its start. Any other release, a
        // plain mouse click included, replaces the selection.
        const bool tap = pressedByTouch && scene().time().unscaledTime - pressTime < tapSeconds &&
                         std::max(pressTravel, glm::length(Vec2(pointer) - pressPosition)) < tapPixels;
        if (tap)
            // A tap on the screen is the secondary button: the selection stands.
            Command(pointer);
        else
        {
            if (PointerHit(scene(), pointer, hit))
                mouseUpPoint = hit.point;
            SelectInBox();
        }
    }
    if (input.GetMouseButtonDown(1))
        Command(pointer);
}

void FormationMouseSender::SelectInBox()
{
    // The old markers go off before the list is cleared, because the list is the only record of
    // who wears one.
    for (const ComponentRef<Novras>& agent : selectedAIs)
        if (Novras* a = agent.get())
            ShowChild(a->gameObject(), false);
    selectedAIs.clear();
    // Sorting the corners lets the drag run in any direction, and height is ignored. Corners at x
    // 8, z 2 and x 3, z 6 give x 3 to 8 and z 2 to 6: a unit at x 5, z 4 is in, one at x 8 is out.
    const float minX = std::min(mouseDownPoint.x, mouseUpPoint.x);
    const float maxX = std::max(mouseDownPoint.x, mouseUpPoint.x);
    const float minZ = std::min(mouseDownPoint.z, mouseUpPoint.z);
    const float maxZ = std::max(mouseDownPoint.z, mouseUpPoint.z);
    int units = 0;
    for (const ObjectRef& ref : selectableUnits)
    {
        GameObject* unit = ref.get();
        if (!unit)
            continue;
        // Counts every live unit, inside the box or not, for the log line below.
        ++units;
        const Vec3 p = unit->transform().position();
        // Strictly inside: a box whose corners coincide selects nobody.
        if (!(p.x > minX && p.x < maxX && p.z > minZ && p.z < maxZ))
            continue;
        Novras* agent = unit->GetComponentInChildren<Novras>();
        if (!agent)
            continue;
        selectedAIs.emplace_back(agent);
        // The marker is looked up under the agent's object, which may be a child of the unit; the
        // hiding loop above uses the same object.
        ShowChild(agent->gameObject(), true);
    }
    Log::Info("Total units: " + std::to_string(units) + " - Selected: " + std::to_string(selectedAIs.size()));
}

void FormationMouseSender::Command(const Vec3& screenPoint)
{
    RaycastHit hit;
    if (!PointerHit(scene(), screenPoint, hit) || !hit.collider)
        return;
    GameObject& hitObject = hit.collider->gameObject();
    const std::vector<Novras*> selection = SelectedAIs();
    // Hits on layers other than these two give no order.
    if (hitObject.layer() == Layers::NameToLayer("Terrain"))
    {
        StartRoutine(ShowGoPoint(hit.point));
        if (AIFormationMoving* moving = formationMovingScript.get())
        {
            moving->SetAIs(selection);
            moving->SendAIsTo(hit.point, unitMovingStateName);
        }
    }
    else if (hitObject.layer() == Layers::NameToLayer("LocalPlayer"))
    {
        // Level designers watch for this line when wiring the player's layer.
        Log::Error("playerLayer");
        // The collider may belong to a nested part, so the top of its hierarchy becomes the
        // objective.
        GameObject& objective = hitObject.transform().root().gameObject();
        StartRoutine(ShowAttackPoint(objective.transform().position()));
        if (AIFormationAttacking* attacking = formationAttackingScript.get())
        {
            attacking->SetAIs(selection);
            attacking->SendAttack(&objective, unitSeekPlayerStateName);
        }
    }
}

GameObject* FormationMouseSender::SpawnIndicator(const Vec3& at)
{
    const GameObject* original = groupMovingIndicator.get();
    if (!original)
        return nullptr;
    GameObject* marker = scene().Instantiate(*original, at, original->transform().rotation());
    if (marker)
        marker->SetActive(true); // a dormant template gives a dormant copy
    return marker;
}

// The point is taken by value because the routine outlives the call that starts it; a reference to
// the caller's hit would dangle after the first wait.
Routine FormationMouseSender::ShowGoPoint(Vec3 point)
{
    ObjectRef marker(SpawnIndicator(point));
    // The marker is tested again after each wait, as something else may have destroyed it in the
    // meantime.
    for (int i = 0; i < 40 && marker; ++i)
    {
        // Shrinks from 1.5 on the first pass to 0.525 on the fortieth. The steps count frames, so
        // the duration follows the frame rate.
        const float s = 1.5f - static_cast<float>(i) / 40.0f;
        marker->transform().SetLocalScale({s, 0.1f, s});
        co_await NextFrame{};
    }
    if (marker)
        scene().Destroy(marker.get());
}

Routine FormationMouseSender::ShowAttackPoint(Vec3 objective)
{
    ObjectRef marker(SpawnIndicator(objective));
    float s = 7.0f;
    bool growing = true;
    for (int i = 0; i < 100 && marker; ++i)
    {
        marker->transform().SetLocalScale({s, 0.05f, s});
        // Pulses between roughly 7 and 8, about five frames each way. The limits are checked after
        // the step, so rounding can carry the scale slightly beyond them.
        s += growing ? 0.2f : -0.2f;
        if (s >= 8.0f)
            growing = false;
        else if (s <= 7.0f)
            growing = true;
        co_await NextFrame{};
    }
    if (marker)
        scene().Destroy(marker.get());
}

void FormationMouseSender::OnGui()
{
    if (!isDragging)
        return;
    // Made on the first drag and then kept; one pixel is enough because it is stretched over each
    // edge.
    if (!boxTexture)
        boxTexture = std::make_shared<Texture2D>(1, 1, Color(1.0f, 1.0f, 1.0f, 0.9f));
    const Vec3 now = PointerFromTop();
    const float x = std::min(mouseDragStart.x, now.x);
    const float y = std::min(mouseDragStart.y, now.y);
    const float w = std::abs(now.x - mouseDragStart.x);
    const float h = std::abs(now.y - mouseDragStart.y);
    // An empty box: four thin edges, inside the box even while it is thinner than they are.
    const float across = std::min(boxLine, w);
    const float down = std::min(boxLine, h);
    const std::shared_ptr<Texture>& tex = boxTexture;
    Gui::DrawTexture(Rect{x, y, w, down}, tex);
    // Set back by its own thickness to end on the box's border: with y 100, h 50 and down 2 it
    // covers 148 to 150.
    Gui::DrawTexture(Rect{x, y + h - down, w, down}, tex);
    Gui::DrawTexture(Rect{x, y, across, h}, tex);
    Gui::DrawTexture(Rect{x + w - across, y, across, h}, tex);
}
} // namespace ft
