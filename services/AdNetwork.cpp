/*
 * Connects one rewarded-video service to the game. The service's events move a stored status, and
 * that status, together with the service's own loaded flag, decides whether a new video may be
 * requested. Showing relies on the service's flag alone. Results leave through the callback as two
 * separate signals, one for the reward and one for the end of the video.
 */
#include "services/AdNetwork.h"

#include "platform/ads/RewardedAdService.h"
#include "platform/core/Log.h"
#include "platform/io/Settings.h"

#include <sstream>

namespace game
{

const char* AdStatusName(AdStatus s)
{
    switch (s)
    {
    case AdStatus::Invalid:
        return "Invalid";
    case AdStatus::Requesting:
        return "Requesting";
    case AdStatus::Loaded:
        return "Loaded";
    case AdStatus::FailedToLoad:
        return "FailedToLoad";
    case AdStatus::Opened:
        return "Opened";
    case AdStatus::Started:
        return "Started";
    case AdStatus::Closed:
        return "Closed";
    case AdStatus::Shown:
        return "Shown";
    case AdStatus::LeavingApplication:
        return "LeavingApplication";
    }
    // Reached only by a value outside the enumeration, which a cast could produce.
    return "Invalid";
}

AdNetwork::AdNetwork(eng::RewardedAdService& service, ResultCallback onResult, AdOptions options)
    : AdEntity(Ads::Main), m_onVideoResult(std::move(onResult)), m_service(&service)
{
    m_options = options;
    service.Initialize(eng::Settings::Get().GetString(APP_ID_SETTING, kDefaultAppId));
    // The handlers capture this adapter's address, so it must stay in place while subscribed;
    // copying is deleted and the destructor clears the handlers.
    service.SetEvents({
        .loaded = [this] { HandleLoaded(); },
        .failedToLoad = [this](const std::string& m) { HandleFailedToLoad(m); },
        .opened = [this] { HandleOpened(); },
        .started = [this] { HandleStarted(); },
        .rewarded = [this](const std::string& type, double amount) { HandleRewarded(type, amount); },
        .closed = [this] { HandleClosed(); },
        .leftApplication = [this] { HandleLeftApplication(); },
    });
}

AdNetwork::~AdNetwork()
{
    if (m_service)
        m_service->SetEvents({}); // no event reaches this adapter once it is gone
}

std::string AdNetwork::UnitId() const
{
    // A stored setting takes precedence over the built-in default. The unit is looked up on each
    // request that gets this far.
    return m_options.useTestUnits ? eng::Settings::Get().GetString(TEST_UNIT_SETTING, kDefaultTestUnit)
                                  : eng::Settings::Get().GetString(UNIT_SETTING, kDefaultUnit);
}

eng::AdRequest AdNetwork::MakeRequest()
{
    eng::AdRequest r;
    r.emulatorIsTestDevice = true;
    std::stringstream list(eng::Settings::Get().GetString(TEST_DEVICES_SETTING));
    for (std::string id; std::getline(list, id, ',');)
    {
        // Trims blanks around each identifier and drops entries with nothing else in them: "a1, ,
        // b2 " gives "a1" and "b2".
        const auto b = id.find_first_not_of(" \t"), e = id.find_last_not_of(" \t");
        if (b != std::string::npos)
            r.testDevices.push_back(id.substr(b, e - b + 1));
    }
    return r;
}

// After a reward the status is Shown, which refuses a new load; the closed event then allows one
// again. A failed load also allows another attempt, but nothing here retries by itself.
bool AdNetwork::ShouldGetNewAd(AdStatus status)
{
    eng::Log(std::string("ShouldGetNewAd ") + AdStatusName(status));
    switch (status)
    {
    case AdStatus::Invalid:
    case AdStatus::FailedToLoad:
    case AdStatus::Closed:
    case AdStatus::LeavingApplication:
        return true;
    default:
        return false;
    }
}

bool AdNetwork::RequestRewardBasedVideo()
{
    // Both the service and the status must agree: a video the service already holds blocks a
    // request even when the status would allow one.
    if (m_noVideoAds || m_options.noVideo || !m_service || m_service->IsLoaded() || !ShouldGetNewAd(m_videoStatus))
        return false;
    const std::string unit = UnitId();
    if (unit.empty() || unit == "unused")
    {
        eng::Log("No rewarded video unit is set: rewarded videos are off for this run");
        // Stays set for the life of this adapter, so a unit stored later is not picked up by it.
        m_noVideoAds = true;
        return false;
    }
    m_service->LoadAd(MakeRequest(), unit);
    eng::Log("RequestRewardBasedVideo " + unit);
    return true;
}

bool AdNetwork::ShowRewardBasedVideo(bool requestNew)
{
    if (!m_service)
        return false;
    // Asks the service and not the stored status, since only the service knows whether a video can
    // be shown now.
    if (m_service->IsLoaded())
    {
        m_service->Show();
        return true;
    }
    if (requestNew && ShouldGetNewAd(m_videoStatus))
        RequestRewardBasedVideo();
    // False even when a request was just made: that video is for a later call, and this call has
    // shown nothing.
    return false;
}

bool AdNetwork::IsRewardedVideoLoaded() const { return m_service && m_service->IsLoaded(); }

void AdNetwork::OnApplicationPause(bool isPaused)
{
    if (m_service)
        m_service->OnApplicationPause(isPaused);
}

// The service's events, possibly on its own thread.

void AdNetwork::HandleLoaded()
{
    eng::Log("HandleRewardBasedVideoLoaded event received");
    m_videoStatus = AdStatus::Loaded;
}

void AdNetwork::HandleFailedToLoad(const std::string& message)
{
    eng::Log("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    m_videoStatus = AdStatus::FailedToLoad;
}

void AdNetwork::HandleOpened()
{
    eng::Log("HandleRewardBasedVideoOpened event received");
    m_videoStatus = AdStatus::Opened;
}

void AdNetwork::HandleStarted()
{
    eng::Log("HandleRewardBasedVideoStarted event received");
    m_videoStatus = AdStatus::Started;
}

void AdNetwork::HandleRewarded(const std::string& type, double amount)
{
    // A stream writes a whole amount without trailing zeros: 1.0 becomes "1", where std::to_string
    // would give "1.000000".
    std::ostringstream amountText;
    amountText << amount;
    eng::Log("HandleRewardBasedVideoRewarded event received for " + amountText.str() + " " + type);
    // Stored before the callback runs, so whoever reacts to the result already sees the new
    // status.
    m_videoStatus = AdStatus::Shown;
    if (m_onVideoResult)
        m_onVideoResult(true, false);
}

void AdNetwork::HandleClosed()
{
    eng::Log("HandleRewardBasedVideoClosed event received");
    m_videoStatus = AdStatus::Closed;
    if (m_onVideoResult)
        m_onVideoResult(false, true);
}

void AdNetwork::HandleLeftApplication()
{
    eng::Log("HandleRewardBasedVideoLeftApplication event received");
    m_videoStatus = AdStatus::LeavingApplication;
}

} // namespace game
