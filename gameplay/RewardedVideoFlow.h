// The game's rewarded videos: a video for a hint or for a revive. When none is loaded the
// player is told so; when one is over, a hint is revealed, a run revived, or a Fire-mode run
// that was waiting for its revive ends.
#pragma once

#include "framework/GameManager.h"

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

    // Where the game's message channel and the level's rewards are reached; content connects
    // them to the text popup page and the level controller.
    static inline std::function<void(const std::string&)> s_showText;
    static inline std::function<void()> s_revealHint;
    static inline std::function<void()> s_revive;
    static inline std::function<void()> s_loseFireRun;

    bool ShowVideoAds(int p, int extraData) override;
    void OnRewarded(bool success) override;
};

} // namespace game
