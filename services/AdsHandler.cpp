/*
 * Keeps the list of ad networks and routes the game's video requests to one of them. Awake builds
 * the list through Register before it asks for the first video, because requests and pause events
 * are ignored until m_registered is set. A show request picks its network through GetRVAvailable,
 * and the outcome comes back through the OnVideoResult callback handed to the network when it was
 * made.
 */
#include "services/AdsHandler.h"

#include "framework/GameContext.h"
#include "platform/ads/RewardedAdService.h"
#include "platform/core/AppPause.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/io/Settings.h"
#include "services/AdNetwork.h"

#include <exception>

namespace game
{

AdsHandler* AdsHandler::Find() { return fw::Game::Current().FindOrMake<AdsHandler>("AdsHandler"); }

void AdsHandler::Awake()
{
    fw::Game& game = fw::Game::Current();
    if (!game.Register(this))
    {
        eng::LogWarning("AdsHandler: a second handler was created; it is dropped");
        // Only this component is dropped, not its game object. Returning here keeps the duplicate
        // from making networks or subscribing to pauses.
        eng::Destroy(this);
        return;
    }
    // The handler is also registered under its interface, so OnDestroy has two registrations to
    // undo.
    game.Register<fw::RewardedVideoHandler>(this, this);
    Register();
    m_pauseListener = eng::AppPause::Subscribe([this](bool paused) { OnApplicationPause(paused); });
    RequestRewardedVideo();
}

void AdsHandler::OnDestroy()
{
    // Unsubscribing comes first because the listener holds a bare this and walks m_networks.
    eng::AppPause::Unsubscribe(m_pauseListener);
    m_networks.clear(); // the networks stop listening to their services
    if (fw::Game* game = fw::Game::Running())
    {
        game->Unregister<fw::RewardedVideoHandler>(this);
        game->Unregister(this);
    }
}

void AdsHandler::Register()
{
    if (m_registered)
        return;
    const AdOptions options = fw::Game::Current().Part<AdOptions>();
    m_noVideo = options.noVideo;
    try
    {
        eng::RewardedAdService& service = options.service ? *options.service : eng::RewardedAdService::Get();
        m_networks.push_back(std::make_unique<AdNetwork>(
            service, [this](bool success, bool finished) { OnVideoResult(success, finished); }, options));
    }
    catch (const std::exception& e)
    {
        eng::LogError(std::string("Initialize Ads Failed: ") + e.what());
        // After a failure the list is empty but m_registered is still set below, so registration
        // is not tried again and the handler reports no video.
        m_networks.clear();
    }
    m_registered = true;
    // A stored number that matches no network's type just makes the first pass of GetRVAvailable
    // find nothing, and the second pass takes any loaded network.
    m_preferred = static_cast<Ads>(eng::Settings::Get().GetInt(RV_TYPE_SETTING, static_cast<int>(m_preferred)));
}

bool AdsHandler::IsRewardBasedVideoLoaded() const
{
    if (!m_registered || m_noVideo)
        return false;
    for (const auto& n : m_networks)
        if (n->IsRewardedVideoLoaded())
            return true;
    return false;
}

AdEntity* AdsHandler::GetRVAvailable() const
{
    for (const auto& n : m_networks)
        if (n->type() == m_preferred && n->IsRewardedVideoLoaded())
            return n.get();
    for (const auto& n : m_networks)
        if (n->IsRewardedVideoLoaded())
            return n.get();
    return nullptr;
}

void AdsHandler::ShowRewardBasedVideo(bool requestNew)
{
    if (!m_registered)
        return;
    AdEntity* network = m_noVideo ? nullptr : GetRVAvailable();
    if (!network)
    {
        eng::Log("Reward based video ad is not ready yet");
        if (requestNew)
            RequestRewardedVideo();
        return;
    }
    // Waiting before the network is told, so a result that comes at once is not lost.
    const VideoState was = MarkVideoShown();
    // If the network refuses, the state from before the mark is put back, so nobody waits for the
    // result of a video that did not start.
    if (!network->ShowRewardBasedVideo(requestNew))
        RestoreVideoState(was);
}

void AdsHandler::RequestRewardedVideo()
{
    if (!m_registered)
        return;
    // Networks that already hold a video are passed over, so repeated calls ask only where one is
    // lacking.
    for (const auto& n : m_networks)
        if (!n->IsRewardedVideoLoaded())
            n->RequestRewardBasedVideo();
}

void AdsHandler::OnApplicationPause(bool isPaused)
{
    if (!m_registered)
        return;
    for (const auto& n : m_networks)
        n->OnApplicationPause(isPaused);
}

} // namespace game
