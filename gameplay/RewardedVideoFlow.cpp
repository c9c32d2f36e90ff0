#include "gameplay/RewardedVideoFlow.h"

#include "platform/core/Log.h"

namespace game
{

bool RewardedVideoFlow::ShowVideoAds(int p, int extraData)
{
    const bool shown = fw::GameManager::ShowVideoAds(p, extraData);
    if (!shown && s_showText)
        s_showText("ADS NOT AVAILABLE!");
    return shown;
}

void RewardedVideoFlow::OnRewarded(bool success)
{
    eng::Log(std::string("OnRewarded ") + (success ? "True" : "False"));
    eng::Log("m_videoAdsPosition " + std::to_string(m_videoAdsPosition));
    switch (m_videoAdsPosition)
    {
    case HINT:
        if (success && s_revealHint)
            s_revealHint();
        break;
    case REVIVE:
        if (success ? static_cast<bool>(s_revive) : static_cast<bool>(s_loseFireRun))
            (success ? s_revive : s_loseFireRun)();
        break;
    default:
        break;
    }
    fw::GameManager::OnRewarded(success);
}

} // namespace game
