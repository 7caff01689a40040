#pragma once
// One line of the settings panel: the setting's name and value, shown by the UiLabels it names,
// and the operations its buttons call (Decrease, Increase; Toggle for a switch). The keyboard's
// left and right arrows and Enter reach the same operations through MenuNavigation.
#include "app/GameSettings.h"
#include "app/UiLabel.h"
#include "engine/scene/Component.h"

namespace ft
{
class SettingsMenu;

class SettingRow : public Component
{
public:
    /// Which setting the line shows and changes. Level data.
    GameSettings::Setting setting = GameSettings::Setting::LookSensitivity;
    /// Shows the setting's name (optional). Level data.
    ComponentRef<UiLabel> titleLabel;
    /// Shows the value ("1.5x", "On"). Level data.
    ComponentRef<UiLabel> valueLabel;
    /// The menu that keeps the settings; the first one above the line when not set. Level data.
    ComponentRef<SettingsMenu> menu;

    static void Describe(TypeBuilder<SettingRow>& type);
    void OnStart() override;
    void OnUpdate(float dt) override;

    void Decrease() { Step(-1); }
    void Increase() { Step(+1); }
    /// Flips a switch; a value with steps goes one step up.
    void Toggle() { Step(+1); }
    /// One step: -1 down, +1 up.
    void Step(int direction);

private:
    void Show();
};
} // namespace ft
