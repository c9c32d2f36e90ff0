// The adapter over the advertising service for rewarded videos. It starts the service with the
// game's application identifier, listens to the service's seven events, loads a video for the
// rewarded-video unit when its status allows, and hands the handler each video's result.
//
// The events may come from the service's own thread: each one only stores the status and, for
// "rewarded" and "closed", calls the result callback, which stores two flags. The main loop
// reads them.
#pragma once

#include "services/AdEntity.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace eng
{
class RewardedAdService;
struct AdRequest;
} // namespace eng

namespace game
{

// The adapter's view of its rewarded video.
enum class AdStatus : int
{
    Invalid = -1,
    Requesting = 0,
    Loaded = 1,
    FailedToLoad = 2,
    Opened = 3,
    Started = 4,
    Closed = 5,
    Shown = 6,
    LeavingApplication = 7,
};

const char* AdStatusName(AdStatus s);

// The run's choices for rewarded videos, kept in the game (its Part<AdOptions>): the command
// line sets them as the run starts, tests before the handler is made.
struct AdOptions
{
    bool noVideo = false;                      // never load a video (the command line's --no-video)
    bool useTestUnits = false;                 // load from the test unit instead of the real one
    eng::RewardedAdService* service = nullptr; // the service to register over; null: the process's
};

class AdNetwork final : public AdEntity
{
  public:
    // The identifiers are settings; an empty or "unused" unit switches videos off for the run.
    static constexpr const char* APP_ID_SETTING = "ads_app_id";
    static constexpr const char* UNIT_SETTING = "ads_rv_unit";
    static constexpr const char* TEST_UNIT_SETTING = "ads_rv_test_unit";
    static constexpr const char* TEST_DEVICES_SETTING = "ads_test_devices"; // comma-separated
    static constexpr const char* kDefaultAppId = "tovara-desktop";
    static constexpr const char* kDefaultUnit = "tovara-rewarded";
    static constexpr const char* kDefaultTestUnit = "tovara-rewarded-test";

    using ResultCallback = std::function<void(bool success, bool finished)>;

    // Starts the service and subscribes to its events; results go to onResult.
    AdNetwork(eng::RewardedAdService& service, ResultCallback onResult, AdOptions options = {});
    ~AdNetwork() override;
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    bool RequestRewardBasedVideo() override;
    bool ShowRewardBasedVideo(bool requestNew) override;
    bool IsRewardedVideoLoaded() const override;
    void OnApplicationPause(bool isPaused) override;

    // Whether a video may be asked for in this status: not while one is loaded, open, playing
    // or just rewarded.
    static bool ShouldGetNewAd(AdStatus status);
    AdStatus videoStatus() const { return m_videoStatus; }
    // The unit switched off (empty or "unused"): no more loads this run.
    bool noVideoAds() const { return m_noVideoAds; }

  private:
    std::string UnitId() const;
    static eng::AdRequest MakeRequest();

    void HandleLoaded();
    void HandleFailedToLoad(const std::string& message);
    void HandleOpened();
    void HandleStarted();
    void HandleRewarded(const std::string& type, double amount);
    void HandleClosed();
    void HandleLeftApplication();

    ResultCallback m_onVideoResult;
    eng::RewardedAdService* m_service = nullptr;
    std::atomic<AdStatus> m_videoStatus{AdStatus::Invalid};
    bool m_noVideoAds = false;
    AdOptions m_options;
};

} // namespace game
