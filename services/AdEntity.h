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

    // The network this is.
    Ads type() const { return m_type; }

    // Asks for a video when the network is ready to load one; true when a load was asked for.
    virtual bool RequestRewardBasedVideo() = 0;
    // Shows the loaded video (true). Without one, requestNew asks for one; false.
    virtual bool ShowRewardBasedVideo(bool requestNew) = 0;
    virtual bool IsRewardedVideoLoaded() const = 0;
    virtual void OnApplicationPause(bool isPaused) = 0;

  protected:
    explicit AdEntity(Ads type) : m_type(type) {}

  private:
    Ads m_type;
};

} // namespace game
