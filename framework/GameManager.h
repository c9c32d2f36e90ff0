// Asks for a rewarded video on the game's behalf and hands the result back once the video is
// over. The result is read once a frame on the main loop, never inside the advertising side's
// callbacks. The game's own manager derives from it and decides what a reward means.
#pragma once

#include "framework/GameContext.h"
#include "platform/core/Component.h"

namespace fw
{

class GameManager : public eng::Component
{
  public:
    static GameManager* I() { return fw::Game::FindCurrent<GameManager>(); }
    int m_videoAdsPosition = -1;  // who asked; -1 none
    int m_videoAdsExtraData = -1; // what they passed along; -1 none
    bool m_waitingForVideo = false;

    // False (nothing changes) when no video is loaded; otherwise starts the video for
    // position p and returns true. While the video shows, the game holds: its clock stands
    // still and its sound is silent.
    virtual bool ShowVideoAds(int p, int extraData);
    // The video is over: success when the viewer earned the reward.
    virtual void OnRewarded(bool success);
    bool IsShowingAds() const { return m_waitingForVideo; }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    static void HoldGame(bool hold);
};

} // namespace fw
