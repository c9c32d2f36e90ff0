// The advertising service of the desktop build, which has no advertising network: a working
// stand-in that behaves like one from the game's side.
//
// A load takes a short while on the service's worker thread (it reads the pictures its clip is
// made of from the game's art) and then answers loaded, or fails. Showing opens a full-screen
// page (made by the game's content) that plays a countdown clip; at its end the reward is
// earned, and the page closes by itself a moment later or when the viewer presses close (or the
// back key). A close before the end earns nothing. Every event is sent from the worker thread.
//
// The stored setting "ads_mode" (the command line's --ads) chooses the behaviour:
//   ok           videos load and play to their reward
//   none         the network has no video to give ("No fill")
//   fail         every load fails (a network error)
//   early-close  videos load, but the viewer closes each one before its reward
// "ads_load_seconds" and "ads_video_seconds" set the load time and the clip's length.
//
// The service's clock is the game's real frame time, advanced by Pump once a frame, so runs
// with a fixed frame time are reproducible; whatever falls due in a frame has been sent by the
// time Pump returns.
#pragma once

#include "platform/ads/AdPageView.h"
#include "platform/ads/RewardedAdService.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace eng
{

enum class AdServiceMode
{
    Ok,
    NoFill,
    LoadFails,
    EarlyClose,
};

// "ok", "none", "fail", "early-close".
const char* AdServiceModeName(AdServiceMode mode);
bool ParseAdServiceMode(std::string_view text, AdServiceMode& out);

// What the clips advertise: the pictures they are made from and where following one leads.
struct AdCreative
{
    std::vector<std::string> pictures; // asset paths
    std::string clickUrl;
};

class DesktopAdService final : public RewardedAdService
{
  public:
    static constexpr const char* MODE_SETTING = "ads_mode";
    static constexpr const char* LOAD_SECONDS_SETTING = "ads_load_seconds";
    static constexpr const char* VIDEO_SECONDS_SETTING = "ads_video_seconds";
    static constexpr float kDefaultLoadSeconds = 1.5f;
    static constexpr float kDefaultVideoSeconds = 6.0f;
    static constexpr float kEndCardSeconds = 1.5f;     // "reward earned" shows this long
    static constexpr float kEarlyCloseFraction = 0.4f; // early-close: when the viewer gives up
    static constexpr int kClipPictures = 3;
    static constexpr const char* kRewardType = "reward";
    static constexpr double kRewardAmount = 1;
    static constexpr const char* kDeviceId = "desktop";

    static DesktopAdService& Get();

    DesktopAdService();
    ~DesktopAdService() override;
    DesktopAdService(const DesktopAdService&) = delete;
    DesktopAdService& operator=(const DesktopAdService&) = delete;

    // Set once by the game's content; without a factory videos play without a page.
    void SetPageFactory(AdPageFactory factory) { m_pageFactory = std::move(factory); }
    void SetCreative(AdCreative creative) { m_creative = std::move(creative); }

    void Initialize(const std::string& applicationId) override;
    void SetEvents(RewardedAdEvents events) override;
    void LoadAd(const AdRequest& request, const std::string& unitId) override;
    bool IsLoaded() const override;
    void Show() override;
    void OnApplicationPause(bool paused) override;

    // Once a frame, on the main loop, with the frame's real time.
    void Pump(float unscaledDt);
    // The viewer's actions on the page. A close takes effect at the next Pump.
    void CloseByViewer();
    void ClickThrough();
    // A fresh run: not initialised, no video, nothing pending, no page, no listeners.
    void Reset();

    AdServiceMode mode() const;
    bool Showing() const { return m_playing; }
    float VideoElapsed() const { return m_elapsed; }
    int LoadsRequested() const;
    const AdClip& PlayingClip() const { return m_playingClip; }

  private:
    enum class Event
    {
        Loaded,
        FailedToLoad,
        Opened,
        Started,
        Rewarded,
        Closed,
        LeftApplication,
    };
    struct Queued
    {
        Event event;
        std::string message;
    };
    struct Load
    {
        bool pending = false;
        double due = 0;
        std::string unit;
        AdServiceMode mode = AdServiceMode::Ok;
        AdClip clip;
        std::uint64_t generation = 0;
    };

    void Worker();
    // One step of the worker's work (an event sent, or a load that fell due); false when none.
    bool WorkOnce(std::unique_lock<std::mutex>& lock);
    void Emit(const Queued& q);
    bool IdleLocked() const;
    void WaitIdle(std::unique_lock<std::mutex>& lock);
    void PushLocked(Event e, std::string message = {});
    void EndVideo();
    AdClip ChooseClip(const AdRequest& request);

    // Shared with the worker, under m_mutex.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake; // work for the worker
    std::condition_variable m_idle; // the worker has nothing due
    bool m_stop = false;
    bool m_busy = false;
    double m_clock = 0;
    bool m_paused = false;
    bool m_initialized = false;
    int m_loadsRequested = 0;
    Load m_load;
    bool m_loaded = false;
    AdClip m_loadedClip;
    AdServiceMode m_loadedMode = AdServiceMode::Ok;
    std::uint64_t m_generation = 0;
    std::deque<Queued> m_queue;

    // The listeners; held while one runs, so replacing them waits for it.
    std::mutex m_emitMutex;
    RewardedAdEvents m_events;

    // Main loop only.
    AdPageFactory m_pageFactory;
    AdCreative m_creative;
    std::unique_ptr<AdPageView> m_page;
    bool m_playing = false;
    bool m_rewarded = false;
    bool m_closeRequested = false;
    std::uint64_t m_shownFrame = 0;
    float m_elapsed = 0;
    float m_giveUpAt = -1; // early-close: the viewer's close, in clip seconds
    AdClip m_playingClip;
    std::uint64_t m_clipsChosen = 0;

    std::thread m_thread; // last: starts once everything above exists
};

} // namespace eng
