// The rewarded-video handler: the one place the game asks for rewarded videos. It registers
// the advertising networks once, keeps a video loaded, shows one from the preferred network
// (or any network with a video), and collects the result of the video being shown in three
// fields that the game manager polls once a frame. It forwards the application's pause and
// resume to every network.
#pragma once

#include "framework/RewardedVideoHandler.h"
#include "platform/core/Component.h"
#include "services/AdEntity.h"

#include <memory>
#include <vector>

namespace eng
{
class RewardedAdService;
}

namespace game
{

class AdsHandler : public eng::Component, public fw::RewardedVideoHandler
{
  public:
    static constexpr const char* RV_TYPE_SETTING = "ads_rv";

    // The running game's handler, made on first use on an object of its own kept across scene
    // changes (it registers the networks over the service of the game's AdOptions); null once
    // the game is ending.
    static AdsHandler* Find();

    // The preferred network for rewarded videos (the stored "ads_rv" once registered).
    Ads preferredNetwork() const { return m_preferred; }

    bool IsRewardBasedVideoLoaded() const override;
    void ShowRewardBasedVideo(bool requestNew) override;
    void RequestRewardedVideo() override;
    void OnApplicationPause(bool isPaused);

    // The preferred network when it has a video, else the first one that has; null when none.
    AdEntity* GetRVAvailable() const;
    // The networks registered, in order.
    const std::vector<std::unique_ptr<AdEntity>>& networks() const { return m_networks; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Register();
    std::vector<std::unique_ptr<AdEntity>> m_networks;
    int m_pauseListener = 0;
    bool m_registered = false; // the networks are registered (once)
    bool m_noVideo = false;    // the run's AdOptions said no videos
    Ads m_preferred = Ads::Second;
};

} // namespace game
