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
class RectTransform;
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
    eng::Ref<eng::Text> m_bestText;                  // the endless run's best, once there is one
    // The daily challenge's button: "NEW" while today's challenge waits, "DONE" once it is
    // counted, and the days in a row.
    eng::Ref<eng::GameObject> m_dailyNew, m_dailyDone;
    eng::Ref<eng::Text> m_dailyStreakText;
    eng::Ref<eng::RectTransform> m_dailyLabel; // moves up to make room for the streak under it
    // Heights on the daily button: the label with a streak under it, and the streak.
    static constexpr float kDailyLabelY = 22, kDailyStreakY = -42;
    // The picture of a level's object (authored: content knows where level art lives).
    std::function<eng::SpritePtr(const LevelEntry&)> m_levelPicture;

    void OnButtonClicked(eng::Button* button) override;
    // The back key on the home page: asks whether to leave the game.
    void AskToLeave();
    void OnMessageReceiver(MessageResult result, const std::string& id) override;
    // Fills the picture, the level number and the totals from the catalogue and the store.
    void Refresh();

  protected:
    void OnLanguageChanged() override { Refresh(); }
    void OnEnable() override;

  private:
    static bool FireModeOpen();
    static void ShowFireModeLock();
    static void PlayLastLevel();
    void RefreshDaily();
    static void LoadIngameScene();
};

} // namespace game
