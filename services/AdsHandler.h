// The rewarded-video handler: the one place the game asks for rewarded videos. It registers
// the advertising networks once, keeps a video loaded, shows one from the preferred network
// (or any network with a video), and collects the result of the video being shown in three
// fields that the game manager polls once a frame. It forwards the application's pause and
// resume to every network.
#pragma once

#include "framework/RewardedVideoHandler.h"
#include "framework/Singleton.h"
#include "services/AdEntity.h"

#include <memory>
#include <vector>

namespace eng
{
class RewardedAdService;
}

namespace game
{

class AdsHandler : public fw::Singleton<AdsHandler>, public fw::RewardedVideoHandler
{
  public:
    static constexpr const char* RV_TYPE_SETTING = "ads_rv";
    // The preferred network for rewarded videos (the stored "ads_rv" once registered).
    static inline Ads SHOW_RV_TYPE = Ads::Second;
    // Switches rewarded videos off entirely (the command line's --no-video).
    static inline bool NoVideo = false;
    // The service the networks are registered over; null: the process's service. Tests set it
    // before the handler is made.
    static inline eng::RewardedAdService* s_service = nullptr;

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
};

} // namespace game
