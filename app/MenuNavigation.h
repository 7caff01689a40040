#pragma once
// The keyboard's way through a menu panel: the up and down arrows and Tab (Shift+Tab back) move the
// focus along `items`, Enter or Space presses the focused one, left and right change the value of
// a focused SettingRow, and Escape (the phone's back key) calls `onBack`. The focused item carries
// a frame in `focusColor`. It works while its object is active, so each panel has its own.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventList.h"

#include <memory>
#include <vector>

namespace ft
{
class Texture;

class MenuNavigation : public Component
{
public:
    /// The focusable controls in focus order: Buttons and SettingRows. Level data.
    std::vector<ObjectRef> items;
    /// Called on Escape. Level data.
    EventList onBack;
    /// The focus frame's colour and thickness (canvas units). Level data.
    Color focusColor{1.0f, 0.78f, 0.25f, 1.0f};
    float focusThickness = 5.0f;

    static void Describe(TypeBuilder<MenuNavigation>& type);
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate(float dt) override;
    void OnGui() override;

    /// The focused control, or none.
    GameObject* focused() const;
    int focusedIndex() const { return focus; }
    /// Moves the focus by `delta` items, round the ends, past items that are hidden.
    void MoveFocus(int delta);
    /// Presses the focused control, as Enter does.
    void Activate();

private:
    bool Usable(int index) const;
    int focus = 0;
    long enabledFrame = -1;
    std::shared_ptr<Texture> frameTexture;
};
} // namespace ft
