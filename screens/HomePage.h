// The home page: the game's title, the picture of the level that plays next, the star and
// crown totals; the play button (the last open level), the level list, the endless challenge
// (or why it is still closed), settings, the store page and the leaderboards.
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
    eng::Ref<eng::GameObject> m_endlessLock;         // on the endless button while it is closed
    // The picture of a level's object (authored: content knows where level art lives).
    std::function<eng::SpritePtr(const LevelEntry&)> m_levelPicture;

    void OnButtonClicked(eng::Button* button) override;
    // Fills the picture, the level number and the totals from the catalogue and the store.
    void Refresh();

  protected:
    void OnEnable() override;

  private:
    static bool FireModeOpen();
    static void ShowFireModeLock();
    static void PlayLastLevel();
    static void LoadIngameScene();
};

} // namespace game
