/*
 * Flips the stored switches on a button press and then redraws the "off" marks from them. The
 * marks are derived from the switches each time and keep no state of their own, so UpdateIcons
 * must follow a change.
 */
#include "screens/SettingsPage.h"

#include "framework/SoundSwitches.h"
#include "framework/Vibration.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace game
{

void SettingsPage::OnButtonClicked(eng::Button* button)
{
    Page::OnButtonClicked(button);
    if (!button)
        return;
    const std::string& name = button->gameObject()->name();
    if (name == "SoundButton")
    {
        fw::SoundSwitches::ToggleSound();
        // Read after the toggle, so the audio pause follows the new state.
        eng::Audio::SetPaused(!fw::SoundSwitches::SoundIsOn);
        UpdateIcons();
    }
    else if (name == "VibrateButton")
    {
        fw::Vibration::SwitchVibrate();
        UpdateIcons();
    }
    else if (name == "DarkPanel" || name == "CloseButton")
    {
        Enable(false);
        Show(false);
    }
}

void SettingsPage::UpdateIcons()
{
    const bool vibrateOff = !fw::Vibration::IsVibrateOn(), soundOff = !fw::SoundSwitches::SoundIsOn;
    // A layout's mark may be unset, so each reference is checked on its own.
    for (eng::GameObject* g : {m_vibrateiOSOffIcon.Get(), m_vibrateAndroidOffIcon.Get()})
        if (g)
            g->SetActive(vibrateOff);
    for (eng::GameObject* g : {m_soundiOSOffIcon.Get(), m_soundAndroidOffIcon.Get()})
        if (g)
            g->SetActive(soundOff);
}

} // namespace game
