#pragma once
// The pointer-driven commander of a squad: drag a box over the ground to select agents, use the
// secondary button on the ground to move them there in formation, or on the player to attack.
// On a phone a one-finger drag selects and a short tap commands.
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace ft
{
class Novras;
class AIFormationMoving;
class AIFormationAttacking;
class Routine;
class Texture;

class FormationMouseSender : public Component
{
public:
    /// Name of each agent's seek state used for moving. Level data.
    std::string unitMovingStateName;
    /// Name of each agent's seek state used for attacking. Level data.
    std::string unitSeekPlayerStateName;
    /// Marker shown at commanded points. Level data.
    ObjectRef groupMovingIndicator;

    /// A touch released within this many seconds of going down counts as a tap.
    static constexpr double tapSeconds = 0.25;
    /// ...when the finger moved less than this many pixels meanwhile.
    static constexpr float tapPixels = 10.0f;

    void AddSelectableUnit(GameObject* newUnit);
    void RemoveSelectableUnit(GameObject* deadUnit);
    /// The agents selected by the last box (those still alive).
    std::vector<Novras*> SelectedAIs() const;
    bool IsDragging() const { return isDragging; }

    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnGui() override;

    static void Describe(TypeBuilder<FormationMouseSender>& type);

private:
    /// The pointer's position, pixels with y from the top of the screen.
    Vec3 PointerFromTop() const;
    void SelectInBox();
    void Command(const Vec3& screenPoint);
    Routine ShowGoPoint(Vec3 point);
    Routine ShowAttackPoint(Vec3 objective);
    GameObject* SpawnIndicator(const Vec3& at);

    ComponentRef<AIFormationMoving> formationMovingScript;
    ComponentRef<AIFormationAttacking> formationAttackingScript;
    bool isDragging = false;
    Vec3 mouseDownPoint{0.0f};
    Vec3 mouseUpPoint{0.0f};
    Vec3 mouseDragStart{0.0f};
    std::vector<ObjectRef> selectableUnits;
    std::vector<ComponentRef<Novras>> selectedAIs;

    // The press of the primary button, to tell a tap on the screen from a drag.
    bool pressedByTouch = false;
    double pressTime = 0.0;
    Vec2 pressPosition{0.0f};
    float pressTravel = 0.0f;
    std::shared_ptr<Texture> boxTexture;
};
} // namespace ft
