// Rewarded videos on a device without an advertising service: a video "loads" a moment after
// it is asked for, "plays" for a few seconds and then reports its reward and its close, in the
// order a real network does. --no-video (NoVideo) keeps any video from loading, so the game's
// "no video" path can be played; CloseEarly ends every video before its reward.
#pragma once

#include "framework/RewardedVideoHandler.h"
#include "framework/Singleton.h"

namespace game
{

class RewardedVideoStandIn : public fw::Singleton<RewardedVideoStandIn>, public fw::RewardedVideoHandler
{
  public:
    static inline bool NoVideo = false;
    static inline bool CloseEarly = false;
    static constexpr float kLoadSeconds = 1.0f;  // real time from the request to a loaded video
    static constexpr float kVideoSeconds = 2.0f; // real time a video plays

    bool IsRewardBasedVideoLoaded() const override { return !NoVideo && m_loaded; }
    void ShowRewardBasedVideo(bool bRequestNew) override;
    void RequestRewardedVideo() override;

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    bool m_loaded = false;
    float m_loadTimer = -1; // counting down while a video loads
    float m_playTimer = -1; // counting down while a video plays
    bool m_closePending = false;
};

} // namespace game
