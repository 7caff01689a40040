/*
 * Collects the images under a scene's root canvases, turns them into screen quads, and routes
 * fingers and mouse buttons to handler components. Drawing and hit testing share one back-to-front
 * image order, which hit tests walk backwards. BeginFrame feeds input into Press, Move and
 * Release, which keep one record per pointer id in a map. A press fixes the objects that get later
 * events, so handlers are looked up again only to decide a click. Handlers may destroy objects or
 * change the map, so references are rechecked around calls.
 */
#include "engine/ui/UiSystem.h"

#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace ft
{
namespace
{
constexpr int mouseButtonsWatched = 3; // left, right, middle: pointers -1, -2, -3

// The cast is a runtime query, so a handler interface needs no registration; disabled components
// and inactive objects don't count.
template <typename I> bool HasHandler(const GameObject& o)
{
    for (const auto& c : o.components())
        if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get()))
            return true;
    return false;
}

/// The object itself or the nearest parent with an enabled handler of kind I.
template <typename I> GameObject* FindHandler(GameObject* start)
{
    for (GameObject* o = start; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (HasHandler<I>(*o))
            return o;
    return nullptr;
}

/// Calls `fn` on every enabled handler of kind I on the object; handlers may destroy things.
template <typename I, typename Fn> void Execute(const ObjectRef& target, Fn fn)
{
    // Handlers are gathered as weak references before the first call, because a handler may add or
    // remove components and so upset a loop over the live list. Each one is checked again just
    // before its turn, so one destroyed or disabled by an earlier handler is skipped.
    if (!target)
        return;
    std::vector<ComponentRef<Component>> handlers;
    for (const auto& c : target->components())
        if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get()))
            handlers.emplace_back(c.get());
    for (auto& h : handlers)
        if (Component* c = h.get(); c && c->isActiveAndEnabled())
            fn(*dynamic_cast<I*>(c));
}

void CollectImages(GameObject& o, std::vector<Image*>& out)
{
    // An inactive object cuts off its whole subtree, whereas a disabled image only leaves itself
    // out and its children are still visited. Parents are added before their children and siblings
    // in order, so children draw over their parent.
    if (!o.activeInHierarchy() || o.IsDestroyed())
        return;
    for (const auto& c : o.components())
        if (auto* img = dynamic_cast<Image*>(c.get()); img && img->enabled())
            out.push_back(img);
    for (Transform* child : o.transform().children())
        CollectImages(child->gameObject(), out);
}
} // namespace

UiSystem::UiSystem(Scene& s) : SceneSystem(s) {}

void UiSystem::Register(Canvas& canvas)
{
    // Registering a canvas twice must not list it twice, or its images would be drawn twice.
    for (const auto& c : canvases)
        if (c.get() == &canvas)
            return;
    canvases.emplace_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas)
{
    // Also drops references whose canvas has already been destroyed.
    std::erase_if(canvases, [&](const ComponentRef<Canvas>& c) { return !c || c.get() == &canvas; });
}

std::vector<Canvas*> UiSystem::RootCanvases() const
{
    std::vector<Canvas*> roots;
    for (const auto& ref : canvases)
        if (Canvas* c = ref.get(); c && c->isActiveAndEnabled() && c->isRootCanvas())
            roots.push_back(c);
    // The stable sort keeps canvases with equal sortingOrder in registration order, so overlapping
    // ones don't swap between frames.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

std::vector<Image*> UiSystem::Images() const
{
    std::vector<Image*> out;
    for (Canvas* c : RootCanvases())
        CollectImages(c->gameObject(), out);
    return out;
}

std::vector<UiQuad> UiSystem::DrawList() const
{
    std::vector<UiQuad> quads;
    for (Canvas* canvas : RootCanvases())
    {
        std::vector<Image*> images;
        CollectImages(canvas->gameObject(), images);
        for (Image* img : images)
        {
            UiQuad q;
            img->FilledArea(img->rectTransform().ScreenRect(), q.rect, q.uv);
            q.color = img->drawColor();
            // Empty or fully transparent images give no quad, yet Raycast doesn't look at size of
            // fill or colour, so a transparent image can still catch presses.
            if (q.rect.width <= 0.0f || q.rect.height <= 0.0f || q.color.a <= 0.0f)
                continue;
            if (canvas->pixelPerfect)
            {
                // Both edges are rounded rather than the size, so neighbours sharing an edge still
                // meet. With x 10.4 and width 5.3 the edges 10.4 and 15.7 become 10 and 16, giving
                // width 6.
                float x0 = std::round(q.rect.x), y0 = std::round(q.rect.y);
                float x1 = std::round(q.rect.x + q.rect.width), y1 = std::round(q.rect.y + q.rect.height);
                q.rect = {x0, y0, x1 - x0, y1 - y0};
            }
            q.texture = img->sprite;
            q.image = img;
            quads.push_back(std::move(q));
        }
    }
    return quads;
}

Image* UiSystem::Raycast(Vec2 p) const
{
    std::vector<Image*> images = Images();
    // Walks from the last drawn image to the first, so the one on top wins; images with
    // raycastTarget off let the point through.
    for (auto it = images.rbegin(); it != images.rend(); ++it)
        if ((*it)->raycastTarget && (*it)->rectTransform().ScreenRect().Contains(p))
            return *it;
    return nullptr;
}

void UiSystem::BeginFrame()
{
    Input& input = Input::Get(scene().engine());
    for (const Touch& t : input.touches())
    {
        switch (t.phase)
        {
        case TouchPhase::Began:
            Press(t.fingerId, t.position);
            break;
        case TouchPhase::Moved:
            Move(t.fingerId, t.position);
            break;
        case TouchPhase::Stationary:
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            Release(t.fingerId, t.position, t.phase == TouchPhase::Canceled);
            break;
        }
    }
    // A finger that left the list without ending (the list was reset) lets go as well.
    std::vector<int> lost;
    // Finger ids are zero or more and mouse ids negative, so the id test keeps held mouse buttons
    // out. The ids are gathered first because Release erases from the map being looped over.
    for (const auto& [id, p] : pointers)
        if (id >= 0 && std::none_of(input.touches().begin(), input.touches().end(),
                                    [id = id](const Touch& t) { return t.fingerId == id; }))
            lost.push_back(id);
    for (int id : lost)
        Release(id, pointers[id].data.position, true);

    const Vec2 mouse = input.realMousePosition();
    for (int b = 0; b < mouseButtonsWatched; ++b)
    {
        // Buttons 0, 1 and 2 become ids -1, -2 and -3. Down is handled before up, so a button
        // pressed and released within one frame still gives a full press and click.
        const int id = -1 - b;
        if (input.RealMouseButtonDown(b))
            Press(id, mouse);
        else if (pointers.contains(id))
            Move(id, mouse);
        if (input.RealMouseButtonUp(b))
            Release(id, mouse, false);
    }
}

void UiSystem::Press(int id, Vec2 position)
{
    // An id can hold only one press, so a leftover one is ended as cancelled, without a click,
    // before the new one starts.
    if (pointers.contains(id))
        Release(id, position, true);
    Pointer p;
    p.data.pointerId = id;
    p.data.position = position;
    p.data.pressPosition = position;
    Image* hit = Raycast(position);
    GameObject* hitObject = hit ? &hit->gameObject() : nullptr;
    GameObject* down = FindHandler<IPointerDownHandler>(hitObject);
    // The object that takes pointer down is preferred; without one, the nearest click handler is
    // remembered, so a click-only element still works. The drag receiver is searched for
    // separately and may be a different parent, such as a scrolling area around a button.
    p.press = down ? down : FindHandler<IPointerClickHandler>(hitObject);
    p.drag = FindHandler<IDragHandler>(hitObject);
    p.data.pointerPress = p.press;
    // Runs before the record is stored, on the record itself, so a handler that clears
    // useDragThreshold affects this press.
    Execute<IInitializePotentialDragHandler>(p.drag, [&](IInitializePotentialDragHandler& h) {
        h.OnInitializePotentialDrag(p.data);
    });
    Pointer& stored = pointers[id] = p;
    if (down)
    {
        // The handler gets a copy, since it may release this pointer and erase the stored record.
        PointerEventData data = stored.data;
        Execute<IPointerDownHandler>(ObjectRef(down), [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    }
}

void UiSystem::Move(int id, Vec2 position)
{
    auto it = pointers.find(id);
    if (it == pointers.end())
        return;
    Pointer& p = it->second;
    // A still pointer sends nothing, so drag handlers hear only of real movement.
    if (position == p.data.position)
        return;
    p.data.delta = position - p.data.position;
    p.data.position = position;
    if (!p.drag)
        return;
    if (!p.data.dragging)
    {
        const Vec2 moved = position - p.data.pressPosition;
        // Compares squared lengths to avoid a root. With a threshold of 10, a move of (6, 8) gives
        // 100, which is not below 100, so the drag begins. The distance is measured from the press
        // position, so slow movement adds up.
        if (p.data.useDragThreshold && glm::dot(moved, moved) < dragThreshold * dragThreshold)
            return;
        p.data.dragging = true;
        PointerEventData data = p.data;
        Execute<IBeginDragHandler>(p.drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    }
    // The handlers may have pressed or released pointers: look the pointer up again.
    it = pointers.find(id);
    if (it == pointers.end())
        return;
    PointerEventData data = it->second.data;
    Execute<IDragHandler>(it->second.drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void UiSystem::Release(int id, Vec2 position, bool canceled)
{
    // Delivers the last stretch of movement first; it can still start a drag, which then rules out
    // the click below.
    Move(id, position);
    auto it = pointers.find(id);
    if (it == pointers.end())
        return;
    // The record is copied and erased before any handler runs, so a handler sees this pointer as
    // lifted and may start a new press under the same id.
    Pointer p = it->second;
    pointers.erase(it);
    p.data.delta = {0.0f, 0.0f};
    Execute<IPointerUpHandler>(p.press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    // A press that turned into a drag is not a tap as well.
    if (!canceled && !p.data.dragging && p.press)
    {
        Image* hit = Raycast(position);
        GameObject* over = FindHandler<IPointerClickHandler>(hit ? &hit->gameObject() : nullptr);
        // A click needs the release to resolve to the same object as the press; sliding off a
        // button and lifting elsewhere sends only pointer up.
        if (over && over == p.press.get())
            Execute<IPointerClickHandler>(p.press, [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
    }
    if (p.data.dragging)
        Execute<IEndDragHandler>(p.drag, [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
}
} // namespace ft
