// The settings popup: sound and vibration switches, each an icon crossed out while it is off.
// It is built in two layouts (one per phone platform); both always show the same state. A
// switch is stored and applied at once: sound off pauses the whole audio output.
#pragma once

#include "platform/core/Object.h"
#include "screens/Page.h"

#include <utility>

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
    // What content builds for the page to fill.
    struct Parts
    {
        // The "off" marks of the two switches in the two layouts.
        eng::Ref<eng::GameObject> vibrateIosOffIcon, vibrateAndroidOffIcon;
        eng::Ref<eng::GameObject> soundIosOffIcon, soundAndroidOffIcon;
        // The name of the language the game speaks, on the button that switches to the next one.
        eng::Ref<eng::Text> languageText;
    };

    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& parts() const { return m_parts; }

    void OnButtonClicked(eng::Button* button) override;
    void UpdateIcons();
    // Switches to the language after the current one (after the last: the first).
    void NextLanguage();

  protected:
    void OnEnable() override { UpdateIcons(); }

  private:
    Parts m_parts;
};

} // namespace game
