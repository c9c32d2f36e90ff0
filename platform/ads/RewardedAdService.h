// The outside advertising service as the game sees it, for rewarded videos: one video object
// that loads a video for an advertising unit, says whether it is loaded, shows it, and reports
// seven events. A completed video reports "rewarded" before "closed"; a video closed before
// its end reports "closed" alone.
//
// The events may arrive on a thread of the service's own, never on the main loop: whoever
// listens stores what it needs and lets the main loop act on it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng
{

struct RewardedAdEvents
{
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opened;
    std::function<void()> started;
    std::function<void(const std::string& type, double amount)> rewarded;
    std::function<void()> closed;
    std::function<void()> leftApplication; // the viewer followed the advert out of the game
};

// One ad request: which devices get test adverts.
struct AdRequest
{
    bool emulatorIsTestDevice = true;
    std::vector<std::string> testDevices;
};

class RewardedAdService
{
  public:
    virtual ~RewardedAdService() = default;

    // The process's service.
    static RewardedAdService& Get();

    // Starts the service for the game's application identifier.
    virtual void Initialize(const std::string& applicationId) = 0;
    // Replaces the listeners. Once it returns, no event of the old ones is running or to come.
    virtual void SetEvents(RewardedAdEvents events) = 0;
    // Asks for one video for the unit; the answer is the loaded or failedToLoad event.
    virtual void LoadAd(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows the loaded video over the game; nothing when none is loaded.
    virtual void Show() = 0;
    // The application went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool paused) = 0;
};

} // namespace eng
