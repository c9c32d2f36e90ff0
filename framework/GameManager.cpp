#include "framework/GameManager.h"

#include "framework/RewardedVideoHandler.h"

namespace fw
{

void GameManager::Awake() { I = this; }

void GameManager::OnDestroy()
{
    if (I == this)
        I = nullptr;
}

bool GameManager::ShowVideoAds(int p, int extraData)
{
    m_videoAdsPosition = -1;
    m_videoAdsExtraData = -1;
    RewardedVideoHandler* h = RewardedVideoHandler::Current();
    if (!h || !h->IsRewardBasedVideoLoaded())
        return false;
    m_waitingForVideo = true;
    m_videoAdsPosition = p;
    m_videoAdsExtraData = extraData;
    h->ShowRewardBasedVideo(false);
    return true;
}

void GameManager::Update()
{
    if (!m_waitingForVideo)
        return;
    // A video that never reports its end keeps us waiting: there is no time-out.
    RewardedVideoHandler* h = RewardedVideoHandler::Current();
    if (h && h->IsRewardedVideoFinished())
        OnRewarded(h->m_videoResult == VIDEO_AD_STATUS::SUCCESS);
}

void GameManager::OnRewarded(bool)
{
    m_waitingForVideo = false;
    m_videoAdsPosition = -1;
    m_videoAdsExtraData = -1;
    if (RewardedVideoHandler* h = RewardedVideoHandler::Current())
    {
        h->ResetRewardedVideoFlags();
        h->RequestRewardedVideo();
    }
}

} // namespace fw
