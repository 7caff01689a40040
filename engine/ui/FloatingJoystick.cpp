/*
 * Turns one finger's position into a stick value and moves the ring and knob to match. OnCreate
 * completes the parts and shows the resting look. A press claims the stick by storing its pointer
 * id, places the ring under the finger and hands over to Follow, which also serves each drag of
 * that pointer and is where `input` gets its value. Lifting the finger or disabling the component
 * goes through Release, which clears the id and the value and returns to the resting look.
 * Horizontal and Vertical read `input`, snapped if asked.
 */
#include "engine/ui/FloatingJoystick.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace ft
{
namespace
{
constexpr float backgroundSize = 128.0f; // canvas units
constexpr float handleSize = 64.0f;

/// A white disc (alpha `fill`) with an optional rim of alpha `rim`, edges smoothed over a texel.
std::shared_ptr<Texture> MakeDisc(const char* name, float fill, float rim)
{
    constexpr int size = 128;
    auto tex = std::make_shared<Texture2D>(size, size, Color::Clear());
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // Measured from the texel's centre. With r = 64, a texel 63.5 away gets an edge of
            // 0.5, and the rim starts at about 55.
            float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
            float edge = math::Clamp01(r - d);              // 1 inside, fading over the last texel
            float a = d > r * 0.86f ? rim : fill;
            tex->SetPixel(x, y, {1.0f, 1.0f, 1.0f, a * edge});
        }
    tex->Apply();
    tex->name = name;
    return tex;
}

std::shared_ptr<Texture> SharedDisc(std::weak_ptr<Texture>& cache, const char* name, float fill, float rim)
{
    // While a texture is alive the other arguments are ignored, so each cache must go with one
    // name and one look. The cache does not own it: the disc goes when its last user does and is
    // made again on the next call.
    if (auto alive = cache.lock())
        return alive;
    auto made = MakeDisc(name, fill, rim);
    cache = made;
    return made;
}

RectTransform& MakePart(GameObject& parent, const char* name, float size, std::shared_ptr<Texture> sprite)
{
    GameObject& o = parent.scene().CreateObject(name, &parent.transform());
    // Added before the Image, whose OnCreate adds a RectTransform when it finds none.
    auto& rt = o.AddComponent<RectTransform>();
    rt.sizeDelta = {size, size};
    auto& img = o.AddComponent<Image>();
    img.sprite = std::move(sprite);
    img.raycastTarget = false; // the joystick's area takes the touches
    return rt;
}
} // namespace

void FloatingJoystick::Describe(TypeBuilder<FloatingJoystick>& type)
{
    type.Field("handleRange", &FloatingJoystick::handleRange)
        .Field("deadZone", &FloatingJoystick::deadZone)
        .Field("axisOptions", &FloatingJoystick::axisOptions)
        .Field("snapX", &FloatingJoystick::snapX)
        .Field("snapY", &FloatingJoystick::snapY)
        .Field("restAlpha", &FloatingJoystick::restAlpha)
        .Field("restPosition", &FloatingJoystick::restPosition)
        .Field("background", &FloatingJoystick::background)
        .Field("handle", &FloatingJoystick::handle);
}

void FloatingJoystick::OnCreate()
{
    BuildMissingParts();
    // Must be read before ShowAtRest, which overwrites the anchors with restPosition. A press puts
    // this anchor back.
    if (background)
        heldAnchor = background->anchorMin;
    ShowAtRest();
}

void FloatingJoystick::SetPartsTint(float alpha)
{
    // Sets the tint, not the colour, so colours chosen in the level survive; parts without an
    // Image are passed over.
    for (RectTransform* part : {background.get(), handle.get()})
        if (part)
            if (Image* img = part->gameObject().GetComponent<Image>())
                img->tint = {1.0f, 1.0f, 1.0f, alpha};
}

void FloatingJoystick::ShowAtRest()
{
    // Release gets here from OnDisable too, when the background's object may already be destroyed.
    if (!background || background->gameObject().IsDestroyed())
        return;
    // Switching off the background also hides a handle below it.
    if (restAlpha <= 0.0f)
    {
        background->gameObject().SetActive(false);
        return;
    }
    // Anchored to a share of the area, so the hint stays in place whatever the screen's size.
    background->anchorMin = background->anchorMax = restPosition;
    background->anchoredPosition = {0.0f, 0.0f};
    SetPartsTint(math::Clamp01(restAlpha));
    background->gameObject().SetActive(true);
}

void FloatingJoystick::BuildMissingParts()
{
    if (!GetComponent<RectTransform>())
    {
        // No area given: the left half of the screen.
        auto& area = gameObject().AddComponent<RectTransform>();
        // Stretch first, then narrow: StretchToParent sets both anchors and would undo the line
        // after it.
        area.StretchToParent();
        area.anchorMax = {0.5f, 1.0f};
    }
    // Comes after the RectTransform check: an Image adds a missing RectTransform itself, and the
    // left-half default would then be skipped.
    if (!GetComponent<Image>())
        gameObject().AddComponent<Image>().color = Color::Clear(); // invisible, but it catches fingers
    // Shared by all joysticks, so several of them use the same two textures.
    static std::weak_ptr<Texture> ring, knob;
    if (!background)
        background = &MakePart(gameObject(), "Background", backgroundSize, SharedDisc(ring, "JoystickRing", 0.2f, 0.6f));
    // Needs the background made just above, as the knob is its child and moves with it.
    if (!handle)
        handle = &MakePart(background->gameObject(), "Handle", handleSize, SharedDisc(knob, "JoystickKnob", 0.75f, 0.75f));
}

// Ends a hold that is cut short. Otherwise the last value would remain, and isHeld() would turn
// new fingers away.
void FloatingJoystick::OnDisable() { Release(); }

void FloatingJoystick::OnInitializePotentialDrag(PointerEventData& data)
{
    data.useDragThreshold = false; // the handle follows the finger from the first pixel
}

void FloatingJoystick::OnPointerDown(const PointerEventData& data)
{
    if (isHeld() || !background)
        return; // one finger at a time; later ones never move it
    pointer = data.pointerId;
    // The order matters. ScreenPointToAnchoredPosition measures from the current anchors, so they
    // must leave the resting place first, and Follow reads the ring's layout, so the ring must
    // already be under the finger.
    background->anchorMin = background->anchorMax = heldAnchor;
    SetPartsTint(1.0f);
    background->anchoredPosition = background->ScreenPointToAnchoredPosition(data.position);
    background->gameObject().SetActive(true);
    Follow(data.position);
}

void FloatingJoystick::OnDrag(const PointerEventData& data)
{
    // With no finger down, pointer is noPointer (-1000), which matches no finger or mouse button
    // id.
    if (data.pointerId == pointer)
        Follow(data.position);
}

void FloatingJoystick::OnPointerUp(const PointerEventData& data)
{
    if (data.pointerId == pointer)
        Release();
}

void FloatingJoystick::Follow(Vec2 screenPoint)
{
    if (!background)
        return;
    const UiLayout bg = background->Layout();
    const Vec2 center{bg.screen.x + bg.screen.width * 0.5f, bg.screen.y + bg.screen.height * 0.5f};
    // The travel in pixels for a value of 1. A ring of 128 units at scale 2 is 256 pixels wide, so
    // with range 1 a finger 64 pixels right of centre gives 64 / 128 = 0.5. The lower bound keeps
    // a range of 0 from dividing by zero.
    const Vec2 travel = Vec2(bg.screen.width, bg.screen.height) * 0.5f * std::max(handleRange, 1e-4f);
    Vec2 v{travel.x > 0.0f ? (screenPoint.x - center.x) / travel.x : 0.0f,
           travel.y > 0.0f ? (screenPoint.y - center.y) / travel.y : 0.0f};
    if (axisOptions == AxisOptions::Horizontal)
        v.y = 0.0f;
    else if (axisOptions == AxisOptions::Vertical)
        v.x = 0.0f;
    // Taken after the axis lock, so movement along a locked axis counts neither towards the dead
    // zone nor towards the limit of 1.
    const float m = glm::length(v);
    // Values past the dead zone are not rescaled: with 0.2, an offset of 0.2 reads 0 and 0.25
    // reads 0.25.
    if (m <= deadZone)
        v = {0.0f, 0.0f};
    else if (m > 1.0f)
        v /= m;
    input = v;
    // Anchored positions are in canvas units, hence the local size: 0.5 on a 128 unit ring moves
    // the knob 32 units.
    if (handle)
        handle->anchoredPosition = input * Vec2(bg.local.width, bg.local.height) * 0.5f * handleRange;
}

void FloatingJoystick::Release()
{
    input = {0.0f, 0.0f};
    pointer = noPointer;
    if (handle)
        handle->anchoredPosition = {0.0f, 0.0f};
    ShowAtRest();
}

float FloatingJoystick::Snap(float value, AxisOptions axis) const
{
    // Also protects the normalize below: a value other than 0 means that input has a length.
    if (value == 0.0f)
        return 0.0f;
    const float sign = value > 0.0f ? 1.0f : -1.0f;
    if (axisOptions != AxisOptions::Both)
        return sign;
    // By the stick's direction: near-vertical pushes give no sideways value, and the reverse.
    const float angle = std::acos(math::Clamp(glm::normalize(input).y, -1.0f, 1.0f)) * math::rad2Deg;
    // An input of (0.3, 0.9) lies about 18 degrees from up, so it gives 0 across and 1 up; (0.5,
    // 0.5) lies at 45 and gives 1 on both.
    if (axis == AxisOptions::Horizontal)
        return angle < 22.5f || angle > 157.5f ? 0.0f : sign;
    return angle > 67.5f && angle < 112.5f ? 0.0f : sign;
}

float FloatingJoystick::Horizontal() const { return snapX ? Snap(input.x, AxisOptions::Horizontal) : input.x; }

float FloatingJoystick::Vertical() const { return snapY ? Snap(input.y, AxisOptions::Vertical) : input.y; }
} // namespace ft
