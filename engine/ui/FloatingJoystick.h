#pragma once
// The on-screen movement stick. Its object's rectangle is the area that answers (the left part of
// the screen, say); the stick appears where a finger lands in it, follows that finger only, and
// reports where the handle is: Horizontal() and Vertical() in -1..1, right and up positive, 0
// when no finger holds it. Without a background and handle wired in the level it makes its own.
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace ft
{
class RectTransform;

class FloatingJoystick : public Component,
                         public IPointerDownHandler,
                         public IDragHandler,
                         public IPointerUpHandler,
                         public IInitializePotentialDragHandler
{
public:
    FloatingJoystick() { hooks = 0; }

    enum class AxisOptions
    {
        Both,
        Horizontal,
        Vertical
    };

    /// How far the handle travels, in background radii; the values reach 1 at its end. Level data.
    float handleRange = 1.0f;
    /// Handle offsets up to this share of the travel read as 0 (0..1). Level data.
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    /// Report -1, 0 or 1 on that axis (by the stick's direction). Level data.
    bool snapX = false;
    bool snapY = false;
    /// How visible the stick is while no finger holds it (0..1 of its held look): a faint hint of
    /// where the thumb goes. 0 hides it at rest. Level data.
    float restAlpha = 0.0f;
    /// Where the resting hint sits in the stick's area (0..1 across and up). Level data.
    Vec2 restPosition{0.25f, 0.3f};
    /// The ring that appears under the finger and the knob inside it (made when left empty).
    ComponentRef<RectTransform> background;
    ComponentRef<RectTransform> handle;

    static void Describe(TypeBuilder<FloatingJoystick>& type);

    void OnCreate() override;
    void OnDisable() override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    float Horizontal() const;
    float Vertical() const;
    Vec2 Direction() const { return {Horizontal(), Vertical()}; }
    /// The finger (or mouse pointer) holding the stick.
    bool isHeld() const { return pointer != noPointer; }
    int pointerId() const { return pointer; }

private:
    static constexpr int noPointer = -1000;
    void BuildMissingParts();
    void Follow(Vec2 screenPoint);
    void Release();
    void ShowAtRest();
    void SetPartsTint(float alpha);
    Vec2 heldAnchor{0.5f, 0.5f};
    float Snap(float value, AxisOptions axis) const;

    Vec2 input{0.0f};
    int pointer = noPointer;
};
} // namespace ft
