#pragma once
// Plays the demo mission through the player's own touch inputs: a finger on the floating joystick
// to walk, a finger dragged over the look area to turn, a finger on the sprint button when chased.
// It never moves an object itself. "win" routes over the navigation mesh to every tower still on
// and then to the ship, holding back while a guard would see it, and starts again after a game
// over; "lose" walks into a guard's view and waits there to be caught. An interstitial advert that
// comes up is closed with a tap on its close button, as a player would.
#include "engine/math/Math.h"
#include "engine/scene/FrameHooks.h"
#include <string>
#include <vector>

namespace ft
{
class GameObject;
class Novras;
class Scene;

class Autopilot : public EngineService
{
public:
    enum class Mode
    {
        Win,
        Lose
    };

    explicit Autopilot(Engine& engine);
    ~Autopilot() override;

    /// "win" or "lose"; false for anything else.
    static bool ParseMode(const std::string& text, Mode& mode);
    void Start(Mode mode);
    Mode mode() const { return playMode; }
    bool running() const { return active; }

    /// Seconds the autopilot waits after the win before it quits the game.
    double quitDelayAfterWin = 3.0;

    /// Inputs are queued after the frame's late updates, for the next frame's poll.
    void AfterLateUpdate(float dt) override;

    /// Whether a guard would see a point (eye height) now: range, field of view and a clear line.
    /// A flying agent also looks from the next point of its patrol route.
    static bool SeenByAny(Scene& scene, const Vec3& point, float rangeMargin, float angleMargin);

private:
    struct Finger
    {
        int id = 0;
        bool down = false;
        Vec2 base{0.0f};
        Vec2 at{0.0f};
    };

    void ResetForScene();
    void ReleaseAll();
    void Press(Finger& f, Vec2 position);
    void MoveTo(Finger& f, Vec2 position);
    void Lift(Finger& f);
    /// Joystick towards a world direction (flat), relative to the player's facing; zero lifts it.
    void Steer(const GameObject& player, Vec3 direction);
    /// Turns the view towards a world direction with small drags on the look area.
    void Look(const GameObject& player, Vec3 direction);
    void Sprint(bool on);
    /// The next place to walk to, or false when the mission leaves nothing to do.
    bool PickGoal(Scene& scene, const Vec3& from, Vec3& goal);
    Vec3 NextCorner(Scene& scene, const Vec3& from, const Vec3& goal);
    void PlayWin(Scene& scene, GameObject& player, float dt);
    void PlayLose(Scene& scene, GameObject& player);
    bool Chased(Scene& scene) const;
    /// While an interstitial is up: taps its close button, as a player would. False when none is up.
    bool CloseAdvert();

    Mode playMode = Mode::Win;
    bool active = false;
    int sceneLoadedId = -1;
    const Scene* lastScene = nullptr;
    Finger stick{0};
    Finger look{1};
    Finger sprint{2};
    Finger tap{3};
    std::vector<Vec3> corners;
    size_t cornerIndex = 0;
    Vec3 pathGoal{0.0f};
    float replanTimer = 0.0f;
    float waitTimer = 0.0f;
    double winTime = -1.0;
};
} // namespace ft
