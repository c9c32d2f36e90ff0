/*
 * Imitates an ad network with two countdowns advanced in Update: a request starts the loading one,
 * showing a loaded video starts the playing one, and results go out through OnVideoResult. A
 * negative timer means idle, and unscaled time keeps both running whatever the game's time scale.
 */
#include "services/RewardedVideoStandIn.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace game
{

void RewardedVideoStandIn::Awake()
{
    SetCurrent(this);
    bInitializedData = true;
    RequestRewardedVideo();
}

void RewardedVideoStandIn::OnDestroy()
{
    if (Current() == this)
        SetCurrent(nullptr);
    fw::Singleton<RewardedVideoStandIn>::OnDestroy();
}

void RewardedVideoStandIn::RequestRewardedVideo()
{
    if (NoVideo || m_loaded || m_loadTimer >= 0 || m_playTimer >= 0)
        return;
    m_loadTimer = kLoadSeconds;
}

void RewardedVideoStandIn::ShowRewardBasedVideo(bool bRequestNew)
{
    if (!IsRewardBasedVideoLoaded())
    {
        eng::Log("Reward based video ad is not ready yet");
        if (bRequestNew)
            RequestRewardedVideo();
        return;
    }
    m_loaded = false;
    m_playTimer = kVideoSeconds;
    m_showVideoAdFinished = false;
    m_showingVideoAd = true;
    m_videoResult = fw::VIDEO_AD_STATUS::WAITING;
}

void RewardedVideoStandIn::Update()
{
    const float dt = eng::Time::unscaledDeltaTime();
    // Checked before the timers, so a close flagged at the end of one Update goes out in the next,
    // after the reward.
    if (m_closePending)
    {
        m_closePending = false;
        OnVideoResult(false, true); // closed
    }
    // The timer is reduced only while active: 1.0 with frames of 0.4 goes 0.6, 0.2, -0.2, and the
    // video is loaded on the third.
    if (m_loadTimer >= 0 && (m_loadTimer -= dt) < 0)
        m_loaded = !NoVideo;
    if (m_playTimer >= 0 && (m_playTimer -= dt) < 0)
    {
        if (CloseEarly)
            OnVideoResult(false, true);
        else
        {
            OnVideoResult(true, false); // rewarded; the close follows a frame later
            m_closePending = true;
        }
    }
}

} // namespace game
