/*
 * Copies the menu's current value into the row's labels at start, every frame and after each
 * press. Presses go through Step to SettingsMenu::Change; the row keeps no value of its own, so it
 * cannot disagree with the menu.
 */
#include "app/SettingRow.h"

#include "app/SettingsMenu.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace ft
{
void SettingRow::Describe(TypeBuilder<SettingRow>& type)
{
    type.Field("setting", &SettingRow::setting)
        .Field("titleLabel", &SettingRow::titleLabel)
        .Field("valueLabel", &SettingRow::valueLabel)
        .Field("menu", &SettingRow::menu)
        .Handler("Decrease", &SettingRow::Decrease)
        .Handler("Increase", &SettingRow::Increase)
        .Handler("Toggle", &SettingRow::Toggle);
}

void SettingRow::OnStart()
{
    if (!menu)
        menu = GetComponentInParent<SettingsMenu>();
    Show();
}

// Every frame: the value may change by other ways than this line (another line, the keyboard).
void SettingRow::OnUpdate(float) { Show(); }

void SettingRow::Step(int direction)
{
    // The menu can still be unset here; if the search finds none either, the press does nothing.
    if (!menu)
        menu = GetComponentInParent<SettingsMenu>();
    if (!menu)
        return;
    menu->Change(setting, direction);
    Show();
}

void SettingRow::Show()
{
    if (titleLabel)
        titleLabel->text = GameSettings::Title(setting);
    // The title needs only the setting, so a row without a menu still shows its name.
    if (valueLabel && menu)
        valueLabel->text = menu->values().ValueText(setting);
}
} // namespace ft
