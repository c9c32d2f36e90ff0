#include "framework/GameManager.h"

#include "framework/GameContext.h"
#include "framework/RewardedVideoHandler.h"
#include "platform/audio/Audio.h"
#include "platform/core/Time.h"

namespace fw
{

void GameManager::Awake() { fw::Game::Current().Put(this); }

void GameManager::OnDestroy()
{
    if (m_waitingForVideo)
        HoldGame(false);
    fw::Game::Leave(this);
}

void GameManager::HoldGame(bool hold)
{
    eng::Time::SetHeld(hold);
    eng::Audio::SetHeld(hold);
}

bool GameManager::ShowVideoAds(int p, int extraData)
{
    m_videoPosition = -1;
    m_videoExtraData = -1;
    RewardedVideoHandler* h = RewardedVideoHandler::Find();
    if (!h || !h->IsRewardBasedVideoLoaded())
        return false;
    h->ShowRewardBasedVideo(false);
    // The video can still be gone when the network is asked to show it; then nothing is shown
    // and nobody waits for a result that will never come.
    if (!h->videoShown())
        return false;
    m_waitingForVideo = true;
    m_videoPosition = p;
    m_videoExtraData = extraData;
    HoldGame(true);
    return true;
}

void GameManager::Update()
{
    if (!m_waitingForVideo)
        return;
    // A video that never reports its end keeps us waiting: there is no time-out.
    RewardedVideoHandler* h = RewardedVideoHandler::Find();
    if (h && h->IsRewardedVideoFinished())
        OnRewarded(h->videoResult() == VideoAdStatus::Success);
}

void GameManager::OnRewarded(bool)
{
    if (m_waitingForVideo)
        HoldGame(false);
    m_waitingForVideo = false;
    m_videoPosition = -1;
    m_videoExtraData = -1;
    if (RewardedVideoHandler* h = RewardedVideoHandler::Find())
    {
        h->ResetRewardedVideoFlags();
        h->RequestRewardedVideo();
    }
}

} // namespace fw
