/*
 * Adds this folder's component classes, and the two enums that their fields use, to the registry
 * it is given, each class under a fixed text name. RegisterAllTypes calls it last, after the
 * folders below it.
 */
#include "app/RegisterTypes.h"

#include "app/FPSlimit.h"
#include "app/Lancement.h"
#include "app/MenuNavigation.h"
#include "app/SettingRow.h"
#include "app/SettingsMenu.h"
#include "app/Showinter.h"
#include "app/TouchKeyButton.h"
#include "app/UiLabel.h"
#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void RegisterAppTypes(TypeRegistry& registry)
{
    // The name is a separate string, so renaming the C++ class does not change it.
    registry.Add<Lancement>("Lancement");
    registry.Add<Showinter>("Showinter");
    registry.Add<FPSlimit>("FPSlimit");
    registry.Add<TouchKeyButton>("TouchKeyButton");
    // The pause screen's menus and the player's settings.
    registry.Enum<TextAnchor>({"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                               "LowerLeft", "LowerCenter", "LowerRight"});
    registry.Add<UiLabel>("UiLabel");
    // Registered ahead of SettingRow, whose "setting" field has this type, just as TextAnchor
    // comes ahead of UiLabel.
    registry.Enum<GameSettings::Setting>({"LookSensitivity", "InvertLook", "MasterVolume", "PixelLook", "AgentInspector"});
    registry.Add<SettingsMenu>("SettingsMenu");
    registry.Add<SettingRow>("SettingRow");
    registry.Add<MenuNavigation>("MenuNavigation");
}
} // namespace ft
