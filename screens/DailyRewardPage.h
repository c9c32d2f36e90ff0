// The reward page: one free hint, once a day on the home screen (with the daily title) and each
// time a block is finished (with the block's title instead). The hint is added when the player collects it; the
// day counts as rewarded from then on, so a reward that was offered and never collected (the
// game closed meanwhile) is offered again.
#pragma once

#include "framework/GameContext.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"
#include "screens/Page.h"

#include <string>
#include <utility>
#include <vector>

namespace eng
{
class GameObject;
class Text;
} // namespace eng

namespace fw
{
class UiBurst;
}

namespace game
{

class DailyRewardPage : public Page
{
  public:
    static DailyRewardPage* Find() { return fw::Game::FindCurrent<DailyRewardPage>(); }

    // What content builds for the page to fill.
    struct Parts
    {
        eng::Ref<eng::GameObject> dailyTitleText; // the daily title, shown for the daily reward
        eng::Ref<eng::GameObject> blockTitleText; // in its place for a finished block's reward
        eng::Ref<fw::UiBurst> effect;             // when the page opens
        eng::Ref<fw::UiBurst> addedEffect;        // when the hint is added
        eng::Ref<eng::GameObject> collectButton;
        eng::Ref<eng::Text> hintNumberText; // free hints held
    };

    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& parts() const { return m_parts; }

    // Opens the page: dailyRewarded true is the daily reward, false a finished block's.
    void FreeHint(bool dailyRewarded);
    // The home screen's daily offer: opens the page when today's reward has not been collected.
    // True when it opened.
    static bool OfferDailyReward();
    void OnButtonClicked(eng::Button* button) override;
    void SetAwake() override { fw::Game::Current().Put(this); }

  protected:
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;

  private:
    struct Reward
    {
        bool daily = false;
        std::string day; // the day a daily reward is for
    };
    void Offer(const Reward& reward);
    void ShowHintNumber();
    eng::Co CloseSoon();
    Reward m_reward;
    bool m_collected = false;
    std::vector<Reward> m_queued; // rewards waiting for the one on screen
    eng::CoroutineHandle m_closing;

    Parts m_parts;
};

} // namespace game
