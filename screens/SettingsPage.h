// The settings popup: sound and vibration switches, each an icon crossed out while it is off.
// It is built in two layouts (one per phone platform); both always show the same state. A
// switch is stored and applied at once: sound off pauses the whole audio output.
#pragma once

#include "platform/core/Object.h"
#include "screens/Page.h"

namespace eng
{
class GameObject;
}

namespace game
{

class SettingsPage : public Page
{
  public:
    // The "off" marks of the two switches in the two layouts.
    eng::Ref<eng::GameObject> m_vibrateiOSOffIcon, m_vibrateAndroidOffIcon;
    eng::Ref<eng::GameObject> m_soundiOSOffIcon, m_soundAndroidOffIcon;

    void OnButtonClicked(eng::Button* button) override;
    void UpdateIcons();

  protected:
    void OnEnable() override { UpdateIcons(); }
};

} // namespace game
