#include "gameplay/RewardedVideoFlow.h"

#include "framework/RewardedVideoHandler.h"
#include "framework/TextCatalog.h"
#include "platform/core/Log.h"

namespace game
{

void RewardedVideoFlow::SetReward(VIDEO_PLACE p, Reward r)
{
    if (p == REVIVE || p == HINT)
        m_rewards[p] = std::move(r);
}

void RewardedVideoFlow::Start()
{
    // The scene's first level is about to start: have a video ready for it.
    if (fw::RewardedVideoHandler* h = fw::RewardedVideoHandler::Find())
        h->RequestRewardedVideo();
}

bool RewardedVideoFlow::ShowVideoAds(int p, int extraData)
{
    const bool shown = fw::GameManager::ShowVideoAds(p, extraData);
    if (!shown)
    {
        // The player's message also goes to the log, so a bug report carries it.
        eng::Log("message: " + fw::Tr(kNotAvailableKey));
        if (m_showText)
            m_showText(fw::Tr(kNotAvailableKey));
    }
    return shown;
}

void RewardedVideoFlow::OnRewarded(bool success)
{
    eng::Log(std::string("OnRewarded ") + (success ? "True" : "False"));
    eng::Log("m_videoAdsPosition " + std::to_string(videoPosition()));
    if (videoPosition() == REVIVE || videoPosition() == HINT)
    {
        // A copy: what it pays may replace the reward of its own position.
        const Reward r = m_rewards[videoPosition()];
        const auto& pay = success ? r.earned : r.notEarned;
        if (pay)
            pay();
    }
    fw::GameManager::OnRewarded(success);
}

} // namespace game
