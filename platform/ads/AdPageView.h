// The full-screen page the desktop advertising stand-in shows a video on. The service runs the
// video (its clock, its reward, its close); the page only draws it and reports the viewer's two
// actions. The game's content makes the page, in the game's own look.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng
{

// One loaded video: the pictures its clip is made of, in order, and how long it runs.
struct AdClip
{
    std::vector<std::string> pictures; // asset paths
    float seconds = 0;
    bool test = false; // served for a test request: the page says so
};

class AdPageView
{
  public:
    virtual ~AdPageView() = default;

    // Set by the service before Open; called on the main loop.
    std::function<void()> onClose;        // the close button
    std::function<void()> onClickThrough; // the viewer followed the advert

    virtual void Open(const AdClip& clip) = 0;
    // The clip at `elapsed` seconds of its length.
    virtual void SetTime(float elapsed) = 0;
    // The clip has run to its end and the reward is earned.
    virtual void ShowRewardEarned() = 0;
    // Gone from the screen; the service drops the page after this.
    virtual void Close() = 0;
    // Still on the screen (its objects may be gone with a scene reset).
    virtual bool IsOpen() const = 0;
};

using AdPageFactory = std::function<std::unique_ptr<AdPageView>()>;

} // namespace eng
