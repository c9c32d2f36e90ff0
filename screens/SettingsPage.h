// The settings popup: sound and vibration switches, each an icon crossed out while it is off.
// It is built in two layouts (one per phone platform); both always show the same state. A
// switch is stored and applied at once: sound off pauses the whole audio output.
#pragma once

#include "platform/core/Object.h"
#include "screens/Page.h"

namespace eng
{
class GameObject;
class Text;
} // namespace eng

namespace game
{

class SettingsPage : public Page
{
  public:
    // The "off" marks of the two switches in the two layouts.
    eng::Ref<eng::GameObject> m_vibrateiOSOffIcon, m_vibrateAndroidOffIcon;
    eng::Ref<eng::GameObject> m_soundiOSOffIcon, m_soundAndroidOffIcon;
    // The name of the language the game speaks, on the button that switches to the next one.
    eng::Ref<eng::Text> m_languageText;

    void OnButtonClicked(eng::Button* button) override;
    void UpdateIcons();
    // Switches to the language after the current one (after the last: the first).
    void NextLanguage();

  protected:
    void OnEnable() override { UpdateIcons(); }
};

} // namespace game
