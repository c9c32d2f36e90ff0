#include "services/AdsHandler.h"

#include "platform/ads/RewardedAdService.h"
#include "platform/core/AppPause.h"
#include "platform/core/Log.h"
#include "platform/io/Settings.h"
#include "services/AdNetwork.h"

#include <exception>

namespace game
{

void AdsHandler::Awake()
{
    SetCurrent(this);
    Register();
    m_pauseListener = eng::AppPause::Subscribe([this](bool paused) { OnApplicationPause(paused); });
    RequestRewardedVideo();
}

void AdsHandler::OnDestroy()
{
    eng::AppPause::Unsubscribe(m_pauseListener);
    m_networks.clear(); // the networks stop listening to their services
    if (Current() == this)
        SetCurrent(nullptr);
    fw::Singleton<AdsHandler>::OnDestroy();
}

void AdsHandler::Register()
{
    if (bInitializedData)
        return;
    AdNetwork::UseTestUnits = false; // the real units from here on
    try
    {
        eng::RewardedAdService& service = s_service ? *s_service : eng::RewardedAdService::Get();
        m_networks.push_back(std::make_unique<AdNetwork>(service, [this](bool success, bool finished)
                                                         { OnVideoResult(success, finished); }));
    }
    catch (const std::exception& e)
    {
        eng::LogError(std::string("Initialize Ads Failed: ") + e.what());
        m_networks.clear();
    }
    bInitializedData = true;
    SHOW_RV_TYPE = static_cast<Ads>(eng::Settings::Get().GetInt(RV_TYPE_SETTING, static_cast<int>(SHOW_RV_TYPE)));
}

bool AdsHandler::IsRewardBasedVideoLoaded() const
{
    if (!bInitializedData || NoVideo)
        return false;
    for (const auto& n : m_networks)
        if (n->IsRewardedVideoLoaded())
            return true;
    return false;
}

AdEntity* AdsHandler::GetRVAvailable() const
{
    for (const auto& n : m_networks)
        if (n->type() == SHOW_RV_TYPE && n->IsRewardedVideoLoaded())
            return n.get();
    for (const auto& n : m_networks)
        if (n->IsRewardedVideoLoaded())
            return n.get();
    return nullptr;
}

void AdsHandler::ShowRewardBasedVideo(bool requestNew)
{
    if (!bInitializedData)
        return;
    AdEntity* network = NoVideo ? nullptr : GetRVAvailable();
    if (!network)
    {
        eng::Log("Reward based video ad is not ready yet");
        if (requestNew)
            RequestRewardedVideo();
        return;
    }
    // Waiting before the network is told, so a result that comes at once is not lost.
    const bool finished = m_showVideoAdFinished, showing = m_showingVideoAd;
    const fw::VIDEO_AD_STATUS result = m_videoResult;
    m_showVideoAdFinished = false;
    m_showingVideoAd = true;
    m_videoResult = fw::VIDEO_AD_STATUS::WAITING;
    if (!network->ShowRewardBasedVideo(requestNew))
    {
        m_showVideoAdFinished = finished;
        m_showingVideoAd = showing;
        m_videoResult = result;
    }
}

void AdsHandler::RequestRewardedVideo()
{
    if (!bInitializedData)
        return;
    for (const auto& n : m_networks)
        if (!n->IsRewardedVideoLoaded())
            n->RequestRewardBasedVideo();
}

void AdsHandler::OnApplicationPause(bool isPaused)
{
    if (!bInitializedData)
        return;
    for (const auto& n : m_networks)
        n->OnApplicationPause(isPaused);
}

} // namespace game
