/*
 * Switches between the pause and settings panels and carries each setting from the stored settings
 * into the running scene. OnStart reads the stored values, corrects them for what is already in
 * the scene and applies them all; after that, Change steps one value, stores it and applies it.
 * Both routes end in Apply, which may run again for an unchanged value without adding to its
 * effect. The look speeds are computed from the level's own figures, which are remembered on first
 * use.
 */
#include "app/SettingsMenu.h"

#include "app/AgentInspector.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Settings.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "player/ClampedMouseLook.h"
#include "presentation/PixelCamera.h"
#include "presentation/PixelLook.h"

namespace ft
{
using Setting = GameSettings::Setting;

void SettingsMenu::Describe(TypeBuilder<SettingsMenu>& type)
{
    type.Field("pausePanel", &SettingsMenu::pausePanel)
        .Field("settingsPanel", &SettingsMenu::settingsPanel)
        .Field("hideWhileOpen", &SettingsMenu::hideWhileOpen)
        .Handler("OpenPause", &SettingsMenu::OpenPause)
        .Handler("OpenSettings", &SettingsMenu::OpenSettings)
        .Handler("Back", &SettingsMenu::Back)
        .Handler("Close", &SettingsMenu::Close);
}

void SettingsMenu::OnStart()
{
    current = GameSettings::Read(Settings::Global());
    // A look or inspector the command line already put in keeps showing as on; only a change
    // through the menu stores anything.
    if (Camera* camera = Camera::Main(scene()); camera && camera->gameObject().GetComponent<PixelCamera>())
        current.pixelLook = true;
    if (scene().FindObjectOfType<AgentInspector>())
        current.agentInspector = true;
    // Must follow the two checks above: with a stored value of off, applying first would remove
    // the pixel look or close the inspector that is already there. ApplyLook runs twice in this
    // loop, with the same result each time.
    for (Setting s : {Setting::LookSensitivity, Setting::InvertLook, Setting::MasterVolume, Setting::PixelLook,
                      Setting::AgentInspector})
        Apply(s);
}

void SettingsMenu::OpenPause() { SetPanels(true, false); }
void SettingsMenu::OpenSettings() { SetPanels(false, true); }
void SettingsMenu::Back() { SetPanels(true, false); }
void SettingsMenu::Close() { SetPanels(false, false); }
// A panel that is not set counts as closed.
bool SettingsMenu::pauseOpen() const { return pausePanel && pausePanel->activeSelf(); }
bool SettingsMenu::settingsOpen() const { return settingsPanel && settingsPanel->activeSelf(); }

// Every panel change comes through here. The arguments say which panel is to be open; both false
// means neither.
void SettingsMenu::SetPanels(bool pause, bool settings)
{
    // The one being left goes first, so a key it takes this frame cannot reach the other.
    GameObject* leaving = pause ? settingsPanel.get() : pausePanel.get();
    GameObject* entering = pause ? pausePanel.get() : settingsPanel.get();
    if (leaving)
        leaving->SetActive(false);
    // On Close both arguments are false, so the pause panel is the one leaving and the settings
    // panel the one entering; this then passes false and both end up inactive.
    if (entering)
        entering->SetActive(pause || settings);
    const bool hide = pause || settings;
    // Acts only when the overall state flips: going from pause to settings leaves these objects
    // alone, and a Close with nothing open does not activate them.
    if (hide != hidden)
    {
        hidden = hide;
        for (const ObjectRef& o : hideWhileOpen)
            if (o)
                o->SetActive(!hide);
    }
}

void SettingsMenu::Change(Setting setting, int direction)
{
    // When Step returns false, nothing is stored or applied.
    if (!current.Step(setting, direction))
        return;
    current.Write(Settings::Global(), setting);
    Apply(setting);
}

void SettingsMenu::Apply(Setting setting)
{
    switch (setting)
    {
    case Setting::LookSensitivity:
    case Setting::InvertLook:
        ApplyLook();
        break;
    case Setting::MasterVolume:
        // Scales the volume to a fraction of its maximum: the maximum gives 1, half of it 0.5. The
        // cast makes this a floating-point division.
        AudioDevice::Get(engine()).masterVolume = static_cast<float>(current.masterVolume) / GameSettings::maxMasterVolume;
        break;
    case Setting::PixelLook:
        if (current.pixelLook)
            PixelLook::Apply(scene());
        else
            PixelLook::Remove(scene());
        break;
    case Setting::AgentInspector:
    {
        // The list is a copy, so destroying objects in the loop below does not disturb it. An
        // inspector is added only when none is found, so applying "on" twice never makes a second
        // one.
        std::vector<AgentInspector*> open = scene().FindObjectsOfType<AgentInspector>();
        if (current.agentInspector && open.empty())
            AgentInspector::AddTo(scene());
        else if (!current.agentInspector)
            for (AgentInspector* inspector : open)
            {
                // Close comes first, while the inspector is still certain to exist.
                inspector->Close();
                scene().Destroy(&inspector->gameObject());
            }
        break;
    }
    }
}

void SettingsMenu::ApplyLook()
{
    // The level's own speeds, taken the first time, are what the multiplier scales.
    if (velmors.empty() && mouseLooks.empty())
    {
        // Later calls must scale these stored figures and not the live fields, or the multiplier
        // would pile up: a speed of 2 at 1.5 gives 3, but scaling the live 3 again would give 4.5.
        for (Velmor* v : scene().FindObjectsOfType<Velmor>())
            velmors.push_back({v, v->mouseSensitivity, v->mouseInputInversion});
        for (ClampedMouseLook* m : scene().FindObjectsOfType<ClampedMouseLook>())
            mouseLooks.push_back({m, m->sensitivityX, m->sensitivityY});
    }
    using Inversion = Velmor::MouseInversion;
    for (const VelmorLook& v : velmors)
        if (Velmor* look = v.look.get())
        {
            look->mouseSensitivity = v.sensitivity * current.lookSensitivity;
            // The level's choice across; the player's up and down.
            const bool acrossInverted = v.inversion == Inversion::X || v.inversion == Inversion::Both;
            // The player's switch replaces the level's up and down part: a level value of X
            // becomes Both when inverted, and a level value of Y becomes None when not.
            look->mouseInputInversion = current.invertLook ? (acrossInverted ? Inversion::Both : Inversion::Y)
                                                           : (acrossInverted ? Inversion::X : Inversion::None);
        }
    for (const MouseLook& m : mouseLooks)
        if (ClampedMouseLook* look = m.look.get())
        {
            look->sensitivityX = m.x * current.lookSensitivity;
            // Inversion is carried by the sign: a level speed of 10 at multiplier 1.5 becomes -15
            // when inverted.
            look->sensitivityY = m.y * current.lookSensitivity * (current.invertLook ? -1.0f : 1.0f);
        }
}
} // namespace ft
