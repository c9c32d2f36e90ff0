// The rating prompt: after a number of won levels in a run it asks whether the player likes the
// game (the like bar); some wins later it asks for a store rating (the rating bar). Its answers
// are stored, so once answered it never shows again. Both thresholds are stored settings that
// the remote configuration writes. Game time stops while it is up; it fades on the real clock.
#pragma once

#include "framework/GameContext.h"
#include "platform/core/Object.h"
#include "screens/Page.h"

namespace eng
{
class GameObject;
class Text;
class UiImage;
} // namespace eng

namespace game
{

class RatePromptPage : public Page
{
  public:
    static RatePromptPage* _i() { return fw::Game::FindCurrent<RatePromptPage>(); }
    static constexpr const char* QV_GAME_RATED = "QV_GAME_RATED";
    static constexpr const char* QV_GAME_LIKE = "QV_GAME_DO_YOU_LIKE";

    eng::Ref<eng::UiImage> m_gamIcon, m_gamIconRate;
    eng::Ref<eng::Text> m_rateText;
    bool m_likeShown = false;
    bool m_rateShown = false;
    eng::Ref<eng::GameObject> m_doYouLikeBar, m_rateBar;

    // A request to show the prompt (after a won level); true when it is now up.
    static bool ShowRatePopup();
    // Enable(true) is a request: the prompt shows only when its turn has come.
    void Enable(bool bEnable) override;
    void OnButtonClicked(eng::Button* button) override;
    // The player turns the prompt down (its exit button, the back key): it closes and never asks again.
    void Decline();
    void SetAwake() override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void Close();
    void MarkRated();
    bool m_stoppedTime = false;
};

} // namespace game
