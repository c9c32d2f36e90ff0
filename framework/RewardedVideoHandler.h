// The game's side of rewarded video adverts, as the game manager sees it: whether a video is
// loaded, show one, and three fields that the advertising side sets (possibly from another
// thread) and the main loop polls once a frame.
#pragma once

#include "framework/GameContext.h"

#include <atomic>

namespace fw
{

enum class VIDEO_AD_STATUS : int
{
    INVALID = -1, // no video in progress
    WAITING = 0,  // shown, no result yet
    FAILED = 1,
    SUCCESS = 2,
};

class RewardedVideoHandler
{
  public:
    virtual ~RewardedVideoHandler() = default;

    // The handler the running game uses, or null while there is none.
    static RewardedVideoHandler* Current()
    {
        Game* game = Game::Running();
        return game ? game->Find<RewardedVideoHandler>() : nullptr;
    }

    virtual bool IsRewardBasedVideoLoaded() const = 0;
    // Shows a loaded video; with requestNew a missing one is asked for.
    virtual void ShowRewardBasedVideo(bool requestNew) = 0;
    // Asks for a video where none is loaded.
    virtual void RequestRewardedVideo() = 0;

    void ResetRewardedVideoFlags()
    {
        m_showVideoAdFinished = false;
        m_showingVideoAd = false;
        m_videoResult = VIDEO_AD_STATUS::INVALID;
    }
    bool IsRewardedVideoFinished() const { return m_showingVideoAd && m_showVideoAdFinished; }

    // A network's result, from any thread: the first result of a shown video decides success;
    // `finished` marks the video closed.
    void OnVideoResult(bool success, bool finished)
    {
        VIDEO_AD_STATUS waiting = VIDEO_AD_STATUS::WAITING;
        m_videoResult.compare_exchange_strong(waiting, success ? VIDEO_AD_STATUS::SUCCESS : VIDEO_AD_STATUS::FAILED);
        m_showVideoAdFinished = finished;
    }

    std::atomic<bool> m_showVideoAdFinished{false};
    std::atomic<bool> m_showingVideoAd{false};
    std::atomic<VIDEO_AD_STATUS> m_videoResult{VIDEO_AD_STATUS::INVALID};

  protected:
    // Makes h the running game's handler (null: none), in place of any other.
    static void SetCurrent(RewardedVideoHandler* h)
    {
        Game* game = Game::Running();
        if (!game)
            return;
        if (RewardedVideoHandler* now = game->Find<RewardedVideoHandler>())
            game->Unregister(now);
        if (h)
            game->Register<RewardedVideoHandler>(h, nullptr);
    }
};

} // namespace fw
