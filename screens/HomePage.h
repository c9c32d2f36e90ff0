// The home page: the game's title, the picture of the level that plays next, the star and
// crown totals; the play button (the last open level), the level list, the endless challenge
// (or why it is still closed), settings, the store page and the leaderboards.
#pragma once

#include "platform/core/Object.h"
#include "platform/render/Sprite.h"
#include "screens/Page.h"

#include <functional>
#include <utility>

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
    // What content builds for the page to fill.
    struct Parts
    {
        eng::Ref<eng::GameObject> newIcon;       // shown while a special level is new
        eng::Ref<eng::UiImage> picture;          // the next level's object
        eng::Ref<eng::Text> levelText;           // "LEVEL 2"
        eng::Ref<eng::Text> starText, crownText; // the totals
        eng::Ref<eng::GameObject> endlessLock;   // on the endless button while it is closed
        eng::Ref<eng::Text> bestText;            // the endless run's best, once there is one
        // The daily challenge's button: "NEW" while today's challenge waits, "DONE" once it is
        // counted, and the days in a row.
        eng::Ref<eng::GameObject> dailyNew, dailyDone;
        eng::Ref<eng::Text> dailyStreakText;
        eng::Ref<eng::RectTransform> dailyLabel; // moves up to make room for the streak under it
        // The picture of a level's object (authored: content knows where level art lives).
        std::function<eng::SpritePtr(const LevelEntry&)> levelPicture;
    };

    // Heights on the daily button: the label with a streak under it, and the streak.
    static constexpr float kDailyLabelY = 22, kDailyStreakY = -42;
    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& parts() const { return m_parts; }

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

    Parts m_parts;
};

} // namespace game
