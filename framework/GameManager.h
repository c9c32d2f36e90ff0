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
    static GameManager* Find() { return fw::Game::FindCurrent<GameManager>(); }

    // False (nothing changes) when no video is loaded; otherwise starts the video for
    // position p and returns true. While the video shows, the game holds: its clock stands
    // still and its sound is silent.
    virtual bool ShowVideoAds(int p, int extraData);
    // The video is over: success when the viewer earned the reward.
    virtual void OnRewarded(bool success);
    bool IsShowingAds() const { return m_waitingForVideo; }
    // The place that asked for the video on show, and what it passed along; -1 for none.
    int videoPosition() const { return m_videoPosition; }
    int videoExtraData() const { return m_videoExtraData; }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    static void HoldGame(bool hold);

    int m_videoPosition = -1;
    int m_videoExtraData = -1;
    bool m_waitingForVideo = false;
};

} // namespace fw
