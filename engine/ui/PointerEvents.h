#pragma once
// Pointer events of the canvas: a component receives them by implementing these interfaces.
// Pointer ids: a finger's id (0, 1, ... as in the touch list), -1 the left mouse button,
// -2 the right, -3 the middle one.
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"

namespace ft
{
struct PointerEventData
{
    int pointerId = 0;
    /// Pixels, origin bottom left.
    Vec2 position{0.0f};
    /// Movement since the previous event of this pointer.
    Vec2 delta{0.0f};
    Vec2 pressPosition{0.0f};
    /// The object the press went to (the one that handles pointer down).
    ObjectRef pointerPress;
    /// False lets drags start with the first movement (set in OnInitializePotentialDrag).
    bool useDragThreshold = true;
    bool dragging = false;
};

class IPointerDownHandler
{
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

/// Sent to the object that took the press, wherever the pointer is lifted.
class IPointerUpHandler
{
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

/// A press and release over the same object, without a drag in between.
class IPointerClickHandler
{
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

/// Before a possible drag; may switch the drag threshold off.
class IInitializePotentialDragHandler
{
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};

class IBeginDragHandler
{
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

/// Each movement of a pointer that is dragging this object, even outside its rectangle.
class IDragHandler
{
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler
{
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};
} // namespace ft
