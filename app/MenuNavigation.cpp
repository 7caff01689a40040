/*
 * Keeps one focus index into `items` and turns keys and touches into focus moves, button presses
 * and setting changes. OnEnable picks the first usable control; OnUpdate lets a held control take
 * the focus before it reads the keys, and OnGui draws a frame round whatever focused() returns.
 * Items can be hidden or gone at any time, so Usable is asked before one is touched.
 */
#include "app/MenuNavigation.h"

#include "app/SettingRow.h"
#include "engine/app/Engine.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace ft
{
namespace
{
/// A finger or the mouse holds a button of this control (its own or one of its children's).
bool Held(const GameObject& item)
{
    if (const Button* b = item.GetComponent<Button>(); b && b->isPressed())
        return true;
    // Looks at direct children only; a button nested deeper does not count.
    for (const Transform* child : item.transform().children())
        if (const Button* b = child->gameObject().GetComponent<Button>(); b && b->isPressed())
            return true;
    return false;
}
} // namespace

void MenuNavigation::Describe(TypeBuilder<MenuNavigation>& type)
{
    type.Field("items", &MenuNavigation::items)
        .Field("onBack", &MenuNavigation::onBack)
        .Field("focusColor", &MenuNavigation::focusColor)
        .Field("focusThickness", &MenuNavigation::focusThickness);
}

void MenuNavigation::OnCreate() { Gui::Get(engine()); }

void MenuNavigation::OnEnable()
{
    // A panel opens on its first control, and not on the key that opened it.
    focus = 0;
    // The search runs on from item 1 and comes back to 0 last. If nothing is usable the focus
    // stays at 0 and focused() returns none.
    if (!Usable(focus))
        MoveFocus(1);
    enabledFrame = engine().time.frameCount;
}

bool MenuNavigation::Usable(int index) const
{
    if (index < 0 || index >= static_cast<int>(items.size()))
        return false;
    // The reference may be empty, and an item under a hidden parent counts as hidden too.
    const GameObject* o = items[static_cast<size_t>(index)].get();
    return o && o->activeInHierarchy();
}

GameObject* MenuNavigation::focused() const
{
    return Usable(focus) ? items[static_cast<size_t>(focus)].get() : nullptr;
}

void MenuNavigation::MoveFocus(int delta)
{
    const int n = static_cast<int>(items.size());
    if (n == 0)
        return;
    const int step = delta < 0 ? -1 : 1;
    int at = focus;
    // The limit on tries ends the loop when every item is hidden; one full round per requested
    // move is enough otherwise. With item 2 of four hidden, moving by 1 from item 1 takes two
    // tries and lands on 3.
    for (int moved = 0, tries = 0; moved < std::abs(delta) && tries < n * std::max(1, std::abs(delta)); ++tries)
    {
        // The remainder of a negative number is negative in C++, so n is added back: from 0, one
        // step up in a list of four gives -1, then 3.
        at = ((at + step) % n + n) % n;
        if (Usable(at))
        {
            focus = at;
            ++moved;
        }
    }
}

void MenuNavigation::Activate()
{
    GameObject* item = focused();
    if (!item)
        return;
    // An object carrying both components is treated as a setting row.
    if (SettingRow* row = item->GetComponent<SettingRow>())
        row->Toggle();
    else if (Button* button = item->GetComponent<Button>())
        button->Press();
}

void MenuNavigation::OnUpdate(float)
{
    // The focus follows a touch too, so the mark never sits away from what was last used.
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (Usable(i) && Held(*items[static_cast<size_t>(i)]))
            focus = i;
    // Keys are ignored in the frame the panel was enabled, while a touch has already been followed
    // above.
    if (engine().time.frameCount == enabledFrame)
        return;
    Input& input = Input::Get(engine());
    const bool shift = input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift);
    if (input.GetKeyDown(KeyCode::Escape))
    {
        // The callback may close this panel, so no other key is handled in this frame.
        onBack.Invoke();
        return;
    }
    if (input.GetKeyDown(KeyCode::DownArrow) || (input.GetKeyDown(KeyCode::Tab) && !shift))
        MoveFocus(1);
    if (input.GetKeyDown(KeyCode::UpArrow) || (input.GetKeyDown(KeyCode::Tab) && shift))
        MoveFocus(-1);
    // Read again after the moves above, so left and right act on the newly focused row.
    if (GameObject* item = focused())
        if (SettingRow* row = item->GetComponent<SettingRow>())
        {
            if (input.GetKeyDown(KeyCode::LeftArrow))
                row->Decrease();
            if (input.GetKeyDown(KeyCode::RightArrow))
                row->Increase();
        }
    if (input.GetKeyDown(KeyCode::Return) || input.GetKeyDown(KeyCode::KeypadEnter) || input.GetKeyDown(KeyCode::Space))
        Activate();
}

void MenuNavigation::OnGui()
{
    GameObject* item = focused();
    if (!item || focusColor.a <= 0.0f)
        return;
    const UiLayout layout = LayoutOf(item->transform());
    // Scales canvas units to pixels but keeps at least 2, so the frame stays visible on a small
    // screen.
    const float t = std::max(2.0f, focusThickness * layout.frame.scale.y);
    // Just outside the control, in GUI pixels (top-left origin).
    const Rect& r = layout.screen;
    const float x = r.x - t, w = r.width + 2.0f * t, h = r.height + 2.0f * t;
    // The layout counts y from the bottom and the GUI from the top. On a 1080 pixel high screen, a
    // control at y 100 with height 50 and t 5 gives 1080 - 150 - 5 = 925.
    const float y = static_cast<float>(Screen::height()) - (r.y + r.height) - t;
    // Created on first use and kept, so later frames draw without making a texture.
    if (!frameTexture)
        frameTexture = std::make_shared<Texture2D>(1, 1, focusColor);
    Gui::DrawTexture(Rect{x, y, w, t}, frameTexture);
    Gui::DrawTexture(Rect{x, y + h - t, w, t}, frameTexture);
    Gui::DrawTexture(Rect{x, y, t, h}, frameTexture);
    Gui::DrawTexture(Rect{x + w - t, y, t, h}, frameTexture);
}
} // namespace ft
