/*
 * Turns a decision made once per frame into queued touch events. AfterLateUpdate handles a new
 * scene, an open advert, a win and a stopped or lost game in that order, and only then lets
 * PlayWin or PlayLose choose a direction. Both take their next waypoint from NextCorner and pass
 * directions to Look and Steer, which work the virtual fingers through Press, MoveTo and Lift. A
 * Finger remembers whether it is down, so the same request can be repeated frame after frame; the
 * path, timers and finger flags are reset for a new scene.
 */
#include "app/Autopilot.h"

#include "ai/behaviours/FlightNavigator.h"
#include "ai/core/BaseState.h"
#include "ai/core/PatrolState.h"
#include "ai/core/Novras.h"
#include "ai/core/SeekState.h"
#include "engine/app/Ads.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/mission/GameManager.h"
#include "game/mission/SpaceShipCheck.h"
#include "game/mission/TowerCheck.h"
#include <algorithm>
#include <cmath>

namespace ft
{
namespace
{
constexpr float eyeHeight = 0.6f;      // above the centre of the player's body
constexpr float cornerReached = 0.8f;  // metres to a path corner before taking the next
constexpr float stickReach = 160.0f;   // pixels from the press: far enough for full deflection
// Pixels the look finger may travel from its press before it is lifted and set down again.
constexpr float lookDriftLimit = 220.0f;

// Gives a horizontal unit vector, or exactly zero when the input is almost vertical; callers
// compare against that zero.
Vec3 Flat(Vec3 v)
{
    v.y = 0.0f;
    const float len = glm::length(v);
    return len > 1e-4f ? v / len : Vec3(0.0f);
}

// 0 degrees is +z and 90 is +x.
float Yaw(const Vec3& flat) { return glm::degrees(std::atan2(flat.x, flat.z)); }

// A turn from 170 to -170 degrees comes in as -340 and leaves as 20, the short way round.
float WrapDegrees(float a)
{
    while (a > 180.0f)
        a -= 360.0f;
    while (a < -180.0f)
        a += 360.0f;
    return a;
}

float FlatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

Vec3 Feet(const GameObject& player) { return player.transform().position(); }
} // namespace

Autopilot::Autopilot(Engine& engine) : EngineService(engine) {}

// The handler captures this, so it has to be removed before the object goes.
Autopilot::~Autopilot()
{
    if (sceneLoadedId >= 0)
        engine().onSceneLoaded.Remove(sceneLoadedId);
}

bool Autopilot::ParseMode(const std::string& text, Mode& mode)
{
    if (text == "win")
        mode = Mode::Win;
    else if (text == "lose")
        mode = Mode::Lose;
    else
        return false;
    return true;
}

// May be called again to change the mode; the id check keeps the scene handler from being added
// twice.
void Autopilot::Start(Mode m)
{
    playMode = m;
    active = true;
    if (sceneLoadedId < 0)
        sceneLoadedId = engine().onSceneLoaded.Add([this](Scene&) { ResetForScene(); });
    Log::Info(std::string("Autopilot: ") + (m == Mode::Win ? "win" : "lose"));
}

void Autopilot::ResetForScene()
{
    // A fresh level has its own canvases: fingers held on the old one are gone with it.
    stick.down = look.down = sprint.down = tap.down = false;
    corners.clear();
    cornerIndex = 0;
    replanTimer = 0.0f;
    waitTimer = 0.0f;
    winTime = -1.0;
}

// Leaves tap out: CloseAdvert runs earlier in the frame and lifts it itself.
void Autopilot::ReleaseAll()
{
    Lift(stick);
    Lift(look);
    Lift(sprint);
}

void Autopilot::Press(Finger& f, Vec2 position)
{
    f.down = true;
    f.base = f.at = position;
    Input::Get(engine()).Queue(InputEvent::Finger(InputEvent::Type::TouchDown, f.id, position));
}

void Autopilot::MoveTo(Finger& f, Vec2 position)
{
    if (glm::length(position - f.at) < 0.01f)
        return;
    f.at = position;
    Input::Get(engine()).Queue(InputEvent::Finger(InputEvent::Type::TouchMove, f.id, position));
}

void Autopilot::Lift(Finger& f)
{
    if (!f.down)
        return;
    f.down = false;
    Input::Get(engine()).Queue(InputEvent::Finger(InputEvent::Type::TouchUp, f.id, f.at));
}

void Autopilot::Steer(const GameObject& player, Vec3 direction)
{
    direction = Flat(direction);
    if (direction == Vec3(0.0f))
    {
        Lift(stick);
        return;
    }
    const Transform& t = player.transform();
    const Vec2 axes(glm::dot(direction, Flat(t.right())), glm::dot(direction, Flat(t.forward())));
    if (!stick.down)
    {
        // The stick appears where the finger lands: the lower middle of the left half.
        Press(stick, Vec2(Screen::width() * 0.22f, Screen::height() * 0.3f));
        return;
    }
    // Measured from the press point, not the last position, so offsets do not add up: a goal
    // straight to the right gives axes (1, 0) and a finger 160 pixels right of base.
    MoveTo(stick, stick.base + axes * stickReach);
}

void Autopilot::Look(const GameObject& player, Vec3 direction)
{
    direction = Flat(direction);
    if (direction == Vec3(0.0f))
        return;
    const float error = WrapDegrees(Yaw(direction) - Yaw(Flat(player.transform().forward())));
    if (!look.down)
    {
        if (std::abs(error) > 3.0f)
            Press(look, Vec2(Screen::width() * 0.75f, Screen::height() * 0.5f));
        return;
    }
    if (std::abs(look.at.x - look.base.x) > lookDriftLimit)
    {
        Lift(look); // the finger comes back to the middle of the area next frame
        return;
    }
    // 20 degrees of error drag 4 pixels in a frame; from 30 degrees on the limit of 6 applies. The
    // steps add up from the last position, while the error is measured afresh on every call.
    const float drag = std::clamp(error * 0.2f, -6.0f, 6.0f);
    MoveTo(look, Vec2(look.at.x + drag, look.base.y));
}

// Presses the middle of the button once and holds it; a missing or hidden button means no press.
void Autopilot::Sprint(bool on)
{
    if (!on)
    {
        Lift(sprint);
        return;
    }
    if (sprint.down || !engine().HasScene())
        return;
    GameObject* button = engine().scene().Find("TouchControls/SprintButton");
    RectTransform* r = button && button->activeInHierarchy() ? button->GetComponent<RectTransform>() : nullptr;
    if (!r)
        return;
    const Rect area = r->ScreenRect();
    Press(sprint, Vec2(area.x + area.width * 0.5f, area.y + area.height * 0.5f));
}

// A tap takes two frames: one presses, the next lifts. True is returned in both, and also when the
// control has no RectTransform, so the caller skips play for that frame.
bool Autopilot::CloseAdvert()
{
    const HouseAds* ads = engine().FindService<HouseAds>();
    GameObject* close = ads && ads->showing() ? ads->closeControl().get() : nullptr;
    if (!close)
    {
        Lift(tap);
        return false;
    }
    // Hands off the game's controls first: the panel covers them.
    Lift(stick);
    Lift(look);
    Lift(sprint);
    if (tap.down)
    {
        Lift(tap); // the button clicks as the finger comes up over it
        return true;
    }
    const RectTransform* r = close->GetComponent<RectTransform>();
    if (!r)
        return true;
    const Rect area = r->ScreenRect();
    Press(tap, Vec2(area.x + area.width * 0.5f, area.y + area.height * 0.5f));
    return true;
}

// The margins widen the view when positive and narrow it when negative. For a sightFOV of 90, an
// angleMargin of 10 accepts up to 55 degrees off the facing, and -5 up to 40.
bool Autopilot::SeenByAny(Scene& scene, const Vec3& point, float rangeMargin, float angleMargin)
{
    PhysicsWorld& physics = Physics::World(scene);
    // Cover is level geometry; bodies of guards and the player hide nothing.
    const uint32_t blockers = Layers::GetMask({"Terrain"});
    const auto sees = [&](const Novras& agent, const Vec3& eye, const Vec3& facing) {
        const Vec3 toPoint = point - eye;
        const float range = agent.sightDistance + rangeMargin;
        if (glm::dot(toPoint, toPoint) > range * range)
            return false;
        // toPoint is flattened, so a difference in height does not count against the angle.
        if (math::Angle(facing, Flat(toPoint)) > agent.sightFOV * 0.5f + angleMargin)
            return false;
        return !physics.Linecast(eye, point, blockers);
    };
    for (Novras* agent : scene.FindObjectsOfType<Novras>())
    {
        if (!agent->enabled() || !agent->isActive())
            continue;
        const Vec3 eye = agent->GetSightPosition(nullptr);
        if (sees(*agent, eye, Flat(agent->GetSightDirection(nullptr))))
            return true;
        // A flier covers ground fast: also look from the next point of its route, facing along
        // the leg that takes it there, so the player is not caught in the open when it arrives.
        if (!agent->GetComponent<FlightNavigator>())
            continue;
        const auto* patrol = dynamic_cast<const PatrolState*>(agent->currentState());
        const Transform* next = patrol ? patrol->GetCurrentPatrolTarget() : nullptr;
        if (!next)
            continue;
        const Vec3 here = agent->transform().position();
        const Vec3 leg = Flat(next->position() - here);
        // The eye keeps its offset from the body at the next point.
        if (leg != Vec3(0.0f) && sees(*agent, next->position() + (eye - here), leg))
            return true;
    }
    return false;
}

bool Autopilot::Chased(Scene& scene) const
{
    for (Novras* agent : scene.FindObjectsOfType<Novras>())
        if (dynamic_cast<SeekState*>(agent->currentState()))
            return true;
    return false;
}

bool Autopilot::PickGoal(Scene& scene, const Vec3& from, Vec3& goal)
{
    SpaceShipCheck* ship = scene.FindObjectOfType<SpaceShipCheck>();
    const Vec3 shipAt = ship ? ship->transform().position() : from;
    // Towers far from the ship first, so the last one leaves a short run to it.
    float best = INFINITY;
    for (TowerCheck* tower : scene.FindObjectsOfType<TowerCheck>())
    {
        if (tower->towerTriggerComplete)
            continue;
        const Vec3 p = tower->transform().position();
        // The lowest score wins. A tower 10 metres from the player and 40 from the ship scores 10
        // - 60 = -50 and beats one at 5 and 10, which scores -10.
        const float score = FlatDistance(p, from) - 1.5f * FlatDistance(p, shipAt);
        if (score < best)
        {
            best = score;
            goal = Vec3(p.x, from.y, p.z);
        }
    }
    if (best < INFINITY)
        return true;
    if (ship)
    {
        goal = Vec3(shipAt.x, from.y, shipAt.z);
        return true;
    }
    return false;
}

// Replans when there are no corners, a second has run out or the goal has moved over half a metre.
// The callers count replanTimer down; a failed search leaves corners empty, so the next call tries
// again.
Vec3 Autopilot::NextCorner(Scene& scene, const Vec3& from, const Vec3& goal)
{
    if (corners.empty() || replanTimer <= 0.0f || glm::length(goal - pathGoal) > 0.5f)
    {
        NavPath path;
        corners.clear();
        cornerIndex = 0;
        if (NavMeshSystem::Get(scene).CalculatePath(from, goal, path))
            corners = path.corners;
        pathGoal = goal;
        replanTimer = 1.0f;
    }
    while (cornerIndex < corners.size() && FlatDistance(corners[cornerIndex], from) < cornerReached)
        ++cornerIndex;
    // Off the mesh or past its end: head straight for the goal itself.
    return cornerIndex < corners.size() ? corners[cornerIndex] : goal;
}

void Autopilot::PlayWin(Scene& scene, GameObject& player, float dt)
{
    const Vec3 feet = Feet(player);
    Vec3 goal;
    if (!PickGoal(scene, feet, goal))
    {
        ReleaseAll();
        return;
    }
    replanTimer -= dt;
    const Vec3 corner = NextCorner(scene, feet, goal);
    const Vec3 dir = Flat(corner - feet);
    const bool chased = Chased(scene);
    const Vec3 eye = feet + Vec3(0.0f, eyeHeight, 0.0f);
    bool hold = false;
    // Holding back applies only while the player is unseen and not chased; one already in view
    // keeps walking.
    if (!chased && !SeenByAny(scene, eye, 0.0f, 0.0f))
    {
        // Step on only where no guard would look: wait behind cover for the patrol to turn away,
        // though never for ever.
        for (float ahead : {1.5f, 3.0f, 4.5f})
            if (SeenByAny(scene, eye + dir * ahead, 2.0f, 10.0f))
                hold = true;
        // Beyond 12 seconds the walk goes on though the points ahead are still watched; waitTimer
        // keeps growing meanwhile and drops to zero once they are clear.
        waitTimer = hold ? waitTimer + dt : 0.0f;
        if (waitTimer > 12.0f)
            hold = false;
    }
    Sprint(chased);
    Look(player, dir);
    Steer(player, hold ? Vec3(0.0f) : dir);
}

void Autopilot::PlayLose(Scene& scene, GameObject& player)
{
    const Vec3 feet = Feet(player);
    Novras* nearest = nullptr;
    float best = INFINITY;
    for (Novras* agent : scene.FindObjectsOfType<Novras>())
    {
        const float d = glm::length(agent->transform().position() - feet);
        if (d < best)
        {
            best = d;
            nearest = agent;
        }
    }
    if (!nearest)
    {
        ReleaseAll();
        return;
    }
    const Vec3 eye = feet + Vec3(0.0f, eyeHeight, 0.0f);
    // The negative margins demand a point well inside the view, so the player does not stop at its
    // very edge, where a small turn of the guard would lose it.
    if (SeenByAny(scene, eye, -2.0f, -5.0f) || Chased(scene))
    {
        // In plain view: stand still and let the guard come.
        Lift(stick);
        Look(player, nearest->transform().position() - feet);
        return;
    }
    // No frame time is passed in, so a call counts as a sixtieth of a second and a path lasts
    // about 60 calls at most.
    replanTimer -= 1.0f / 60.0f;
    const Vec3 corner = NextCorner(scene, feet, nearest->transform().position());
    Look(player, corner - feet);
    Steer(player, corner - feet);
}

void Autopilot::AfterLateUpdate(float dt)
{
    if (!active || !engine().HasScene())
        return;
    Scene& scene = engine().scene();
    // lastScene is only compared, never dereferenced. This check catches a scene that was loaded
    // before Start added the handler.
    if (&scene != lastScene)
    {
        lastScene = &scene;
        ResetForScene();
    }
    if (CloseAdvert())
        return;
    GameManager* manager = scene.FindObjectOfType<GameManager>();
    // Tested before the branch for a stopped game, so the quit delay still runs out at a time
    // scale of zero; unscaled time keeps advancing then.
    if (manager && manager->HasWon())
    {
        ReleaseAll();
        if (winTime < 0.0)
            winTime = engine().time.unscaledTime;
        else if (engine().time.unscaledTime - winTime >= quitDelayAfterWin)
            engine().Quit(0);
        return;
    }
    GameObject* player = scene.FindWithTag("Player");
    if (!player || (manager && manager->IsGameOver()) || engine().time.timeScale == 0.0f)
    {
        ReleaseAll(); // caught: hands off until the level has been reloaded
        return;
    }
    if (playMode == Mode::Win)
        PlayWin(scene, *player, dt);
    else
        PlayLose(scene, *player);
}
} // namespace ft
