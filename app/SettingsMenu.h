#pragma once
// The pause screen's menus: the pause panel (resume, settings) and the settings panel, shown one at
// a time on the menu's canvas, and the player's settings they change. The settings are read from
// the stored settings when the level starts and applied at once; each change through the menu is
// stored and applied at once too.
//
// In a level: one object with this component (usually with a PauseEventHandler whose pause events
// call OpenPause and whose resume events call Close), the two panels below it, buttons wired to
// OpenSettings, Back and the pause manager's Resume, and a SettingRow for each setting.
#include "app/GameSettings.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "player/Velmor.h"

#include <vector>

namespace ft
{
class ClampedMouseLook;

class SettingsMenu : public Component
{
public:
    /// The panel shown while paused. Level data.
    ObjectRef pausePanel;
    /// The panel of the settings. Level data.
    ObjectRef settingsPanel;
    /// Objects put away while a panel is open (HUD drawings that would sit over it). Level data.
    std::vector<ObjectRef> hideWhileOpen;

    static void Describe(TypeBuilder<SettingsMenu>& type);

    void OnStart() override;

    /// Shows the pause panel (the settings panel closes).
    void OpenPause();
    /// Shows the settings panel in place of the pause panel.
    void OpenSettings();
    /// From the settings back to the pause panel.
    void Back();
    /// Both panels away (the game resumed).
    void Close();
    bool pauseOpen() const;
    bool settingsOpen() const;

    /// One step of a setting (see GameSettings::Step), stored and applied at once.
    void Change(GameSettings::Setting setting, int direction);
    /// What is in force now.
    const GameSettings& values() const { return current; }

private:
    void SetPanels(bool pause, bool settings);
    void Apply(GameSettings::Setting setting);
    void ApplyLook();

    GameSettings current;
    bool hidden = false;
    // The level's own look speeds, which the sensitivity multiplies.
    struct VelmorLook
    {
        ComponentRef<Velmor> look;
        float sensitivity;
        Velmor::MouseInversion inversion;
    };
    struct MouseLook
    {
        ComponentRef<ClampedMouseLook> look;
        float x, y;
    };
    std::vector<VelmorLook> velmors;
    std::vector<MouseLook> mouseLooks;
};
} // namespace ft
