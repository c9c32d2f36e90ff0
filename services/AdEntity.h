// One advertising network behind the rewarded-video handler: it loads a rewarded video, shows
// it, and hears the application's pause and resume.
#pragma once

namespace game
{

// The networks the handler knows, by the number the stored setting "ads_rv" uses. This build
// registers one network, Main; the other numbers have no adapter.
enum class Ads : int
{
    Invalid = -1,
    Main = 0,
    Second = 1,
    Third = 2,
    Fourth = 3,
};

class AdEntity
{
  public:
    virtual ~AdEntity() = default;

    Ads m_adsType = Ads::Invalid;

    // Asks for a video when the network is ready to load one; true when a load was asked for.
    virtual bool RequestRewardBasedVideo() = 0;
    // Shows the loaded video (true). Without one, bRequestNew asks for one; false.
    virtual bool ShowRewardBasedVideo(bool bRequestNew) = 0;
    virtual bool IsRewardedVideoLoaded() const = 0;
    virtual void OnApplicationPause(bool isPaused) = 0;
};

} // namespace game
