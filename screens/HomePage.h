// The home page: the game's title, the picture of the level that plays next, the star and
// crown totals, and the play button, which loads the in-game scene with the last open level.
#pragma once

#include "platform/core/Object.h"
#include "platform/render/Sprite.h"
#include "screens/Page.h"

#include <functional>

namespace eng
{
class GameObject;
class Text;
class UiImage;
} // namespace eng

namespace game
{

struct LevelEntry;

class HomePage : public Page
{
  public:
    eng::Ref<eng::GameObject> m_newIcon, m_newIcon2; // shown while a special level is new
    eng::Ref<eng::UiImage> m_picture;                // the next level's object
    eng::Ref<eng::Text> m_levelText;                 // "LEVEL 2"
    eng::Ref<eng::Text> m_starText, m_crownText;     // the totals
    // The picture of a level's object (authored: content knows where level art lives).
    std::function<eng::SpritePtr(const LevelEntry&)> m_levelPicture;

    void OnButtonClicked(eng::Button* button) override;
    // Fills the picture, the level number and the totals from the catalogue and the store.
    void Refresh();

  protected:
    void OnEnable() override;
};

} // namespace game
