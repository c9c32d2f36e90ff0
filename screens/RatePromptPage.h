// The rating prompt: after a number of won levels in a run it asks whether the player likes the
// game (the like bar); some wins later it asks for a store rating (the rating bar). Its answers
// are stored, so once answered it never shows again. Both thresholds are stored settings that
// the remote configuration writes. Game time stops while it is up; it fades on the real clock.
#pragma once

#include "framework/GameContext.h"
#include "platform/core/Object.h"
#include "screens/Page.h"

#include <utility>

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
    static RatePromptPage* Find() { return fw::Game::FindCurrent<RatePromptPage>(); }
    static constexpr const char* GAME_RATED = "QV_GAME_RATED";
    static constexpr const char* LIKE_QUESTION_ASKED = "QV_GAME_DO_YOU_LIKE";

    // What content builds for the page to fill.
    struct Parts
    {
        eng::Ref<eng::UiImage> gameIcon, gameIconRate;
        eng::Ref<eng::Text> rateText;
        eng::Ref<eng::GameObject> doYouLikeBar, rateBar;
    };

    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& parts() const { return m_parts; }

    // A request to show the prompt (after a won level); true when it is now up.
    static bool ShowRatePopup();
    // Enable(true) is a request: the prompt shows only when its turn has come.
    void Enable(bool enable) override;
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

    Parts m_parts;
    bool m_likeShown = false;
    bool m_rateShown = false;
};

} // namespace game
