// The game's rewarded videos: a video for a hint or for a revive. When none is loaded the
// player is told so; when one is over, what it paid for is handed out by its position: a hint
// revealed, a run revived, or a Fire-mode run that was waiting for its revive ended.
#pragma once

#include "framework/GameManager.h"

#include <array>
#include <functional>
#include <string>

namespace game
{

class RewardedVideoFlow : public fw::GameManager
{
  public:
    enum VIDEO_PLACE
    {
        REVIVE = 0,
        HINT = 1,
    };

    static constexpr const char* kNotAvailableKey = "ADS_NOT_AVAILABLE";

    // What a video for one position pays: `earned` when the viewer earned the reward,
    // `notEarned` when the video closed before it. Either may be empty.
    struct Reward
    {
        std::function<void()> earned;
        std::function<void()> notEarned;
    };

    // Whoever offers a video at a position says what it pays (the hint button: the hint; the
    // revive offer: the revive, and the run's end without it). Replaces the last one.
    void SetReward(VIDEO_PLACE p, Reward r);
    void ClearReward(VIDEO_PLACE p) { SetReward(p, {}); }
    // The game's message channel (the text popup); "ADS NOT AVAILABLE!" goes there.
    std::function<void(const std::string&)> m_showText;

    bool ShowVideoAds(int p, int extraData) override;
    void OnRewarded(bool success) override;

  protected:
    void Start() override;

  private:
    std::array<Reward, 2> m_rewards;
};

} // namespace game
