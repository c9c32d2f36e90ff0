/*
 * Acts on presses by the name of the button's object and redraws the page from the current
 * settings. UpdateIcons reads the language and both switches afresh, so it is called after each
 * change and whenever the page is enabled; nothing is remembered here about what was last drawn.
 */
#include "screens/SettingsPage.h"

#include "framework/LocalizedText.h"
#include "framework/Localizer.h"
#include "framework/SoundSwitches.h"
#include "framework/TextCatalog.h"
#include "framework/Vibration.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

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
        // Read back after the toggle, so the audio pause follows the switch's new state.
        eng::Audio::SetPaused(!fw::SoundSwitches::SoundIsOn());
        UpdateIcons();
    }
    else if (name == "VibrateButton")
    {
        fw::Vibration::SwitchVibrate();
        UpdateIcons();
    }
    else if (name == "LanguageButton")
        NextLanguage();
    else if (name == "DarkPanel" || name == "CloseButton")
    {
        Enable(false);
        Show(false);
    }
}

void SettingsPage::NextLanguage()
{
    const auto& all = fw::Languages();
    const std::string& current = fw::TextCatalog::Get().language();
    size_t at = 0;
    while (at < all.size() && current != all[at].code)
        ++at;
    // The remainder wraps the end of the list: with three languages, index 2 gives 3 % 3 = 0, the
    // first. The list must not be empty, since its size is the divisor.
    fw::SwitchLanguage(all[(at + 1) % all.size()].code);
    UpdateIcons();
}

void SettingsPage::UpdateIcons()
{
    if (eng::Text* t = m_parts.languageText.Get())
    {
        const fw::LanguageInfo* l = fw::FindLanguage(fw::TextCatalog::Get().language());
        fw::SetVerbatim(t, l ? l->nativeName : "English");
    }
    const bool vibrateOff = !fw::Vibration::IsVibrateOn(), soundOff = !fw::SoundSwitches::SoundIsOn();
    // Each mark is checked by itself, so a layout that was not built is passed over.
    for (eng::GameObject* g : {m_parts.vibrateIosOffIcon.Get(), m_parts.vibrateAndroidOffIcon.Get()})
        if (g)
            g->SetActive(vibrateOff);
    for (eng::GameObject* g : {m_parts.soundIosOffIcon.Get(), m_parts.soundAndroidOffIcon.Get()})
        if (g)
            g->SetActive(soundOff);
}

} // namespace game
