/*
 * Plays rewarded videos from local pictures, split between the main loop and one worker. LoadAd
 * leaves a pending load with a due time; Pump advances the clock and wakes the worker, which
 * checks the pictures and queues the answer. Show uses up the loaded clip, and Pump then carries
 * it to its reward and close. Events pass through one queue in order, and the worker's steps
 * release m_mutex while a listener runs or a file is read. Where there is no worker thread, Pump
 * runs the same steps itself.
 */
#include "platform/ads/DesktopAdService.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/io/AppServices.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Settings.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace eng
{
namespace
{
struct ModeName
{
    AdServiceMode mode;
    const char* name;
};
// Both conversions below read this table, so a name that is written out can also be parsed back.
constexpr ModeName kModes[] = {
    {AdServiceMode::Ok, "ok"},
    {AdServiceMode::NoFill, "none"},
    {AdServiceMode::LoadFails, "fail"},
    {AdServiceMode::EarlyClose, "early-close"},
};

// A value that is not finite gives the default, because clamping would let a NaN through; any
// other value is pulled into lo..hi.
float SecondsSetting(const char* key, float def, float lo, float hi)
{
    const float v = Settings::Get().GetFloat(key, def);
    return std::isfinite(v) ? std::clamp(v, lo, hi) : def;
}

// A small generator of its own, so choosing a clip leaves the game's random sequence alone.
std::uint64_t Mix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
} // namespace

const char* AdServiceModeName(AdServiceMode mode)
{
    for (const ModeName& m : kModes)
        if (m.mode == mode)
            return m.name;
    return "ok";
}

// On an unknown name `out` stays untouched; mode() relies on this to keep its Ok default.
bool ParseAdServiceMode(std::string_view text, AdServiceMode& out)
{
    for (const ModeName& m : kModes)
        if (text == m.name)
        {
            out = m.mode;
            return true;
        }
    return false;
}

RewardedAdService& RewardedAdService::Get() { return DesktopAdService::Get(); }

DesktopAdService& DesktopAdService::Get()
{
    static DesktopAdService service;
    return service;
}

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A browser page without threads: the worker's steps run at the end of each Pump instead, so
// the same events come in the same frames.
constexpr bool kWorkerThread = false;
#else
constexpr bool kWorkerThread = true;
#endif

DesktopAdService::DesktopAdService()
{
    if (kWorkerThread)
        m_thread = std::thread([this] { Worker(); });
}

DesktopAdService::~DesktopAdService()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

AdServiceMode DesktopAdService::mode() const
{
    const std::string text = Settings::Get().GetString(MODE_SETTING, "ok");
    AdServiceMode m = AdServiceMode::Ok;
    if (!ParseAdServiceMode(text, m))
        LogWarning("the setting " + std::string(MODE_SETTING) + " is '" + text +
                   "'; it must be ok, none, fail or early-close: adverts behave as with ok");
    return m;
}

int DesktopAdService::LoadsRequested() const
{
    std::lock_guard lock(m_mutex);
    return m_loadsRequested;
}

void DesktopAdService::Initialize(const std::string& applicationId)
{
    std::lock_guard lock(m_mutex);
    // An empty identifier leaves the service uninitialised, and later loads are answered with
    // FailedToLoad.
    m_initialized = !applicationId.empty();
    if (!m_initialized)
        LogWarning("the advertising service needs an application identifier (setting ads_app_id)");
}

// Takes the mutex that Emit holds while a listener runs, so on return the old listeners are no
// longer in use. A listener must not call this itself, since the mutex is not recursive.
void DesktopAdService::SetEvents(RewardedAdEvents events)
{
    std::lock_guard lock(m_emitMutex);
    m_events = std::move(events);
}

// The caller must hold m_mutex. The event is only queued here; a later WorkOnce sends it.
void DesktopAdService::PushLocked(Event e, std::string message)
{
    m_queue.push_back({e, std::move(message)});
    m_wake.notify_all();
}

AdClip DesktopAdService::ChooseClip(const AdRequest& request)
{
    AdClip clip;
    clip.seconds = SecondsSetting(VIDEO_SECONDS_SETTING, kDefaultVideoSeconds, 0.5f, 120.0f);
    // A development machine gets test adverts, as an emulator does.
    clip.test = request.emulatorIsTestDevice || std::find(request.testDevices.begin(), request.testDevices.end(),
                                                          kDeviceId) != request.testDevices.end();
    // Pictures are drawn from a copy and removed once taken, so no pool entry is used twice in a
    // clip. A pool of two gives a clip of two, and an empty pool gives a clip without pictures.
    std::vector<std::string> pool = m_creative.pictures;
    // The seed comes from a counter alone, so after Reset the same sequence of choices repeats.
    std::uint64_t seed = Mix(++m_clipsChosen);
    while (!pool.empty() && static_cast<int>(clip.pictures.size()) < kClipPictures)
    {
        const std::size_t i = static_cast<std::size_t>(seed % pool.size());
        clip.pictures.push_back(pool[i]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
        seed = Mix(seed);
    }
    return clip;
}

void DesktopAdService::LoadAd(const AdRequest& request, const std::string& unitId)
{
    const AdServiceMode m = mode();
    const float loadSeconds = SecondsSetting(LOAD_SECONDS_SETTING, kDefaultLoadSeconds, 0.0f, 60.0f);
    // Choosing advances the counter even if one of the early returns below then discards the clip.
    AdClip clip = ChooseClip(request);
    std::lock_guard lock(m_mutex);
    ++m_loadsRequested;
    if (!m_initialized)
        return PushLocked(Event::FailedToLoad, "Internal error: the service was not initialised");
    if (unitId.empty())
        return PushLocked(Event::FailedToLoad, "Invalid request: no ad unit");
    if (m_loaded)
        return PushLocked(Event::Loaded); // the video already here answers again
    if (m_load.pending)
        return; // the load under way answers this request too
    // The due time is in service clock seconds: asked at 10 with the default 1.5, the load falls
    // due at 11.5. The generation lets the worker recognise a load that a Reset has overtaken.
    m_load = {.pending = true,
              .due = m_clock + loadSeconds,
              .unit = unitId,
              .mode = m,
              .clip = std::move(clip),
              .generation = m_generation};
    m_wake.notify_all();
}

bool DesktopAdService::IsLoaded() const
{
    std::lock_guard lock(m_mutex);
    return m_loaded;
}

void DesktopAdService::Show()
{
    AdServiceMode m;
    {
        std::lock_guard lock(m_mutex);
        if (!m_loaded || m_playing)
        {
            LogWarning("the advertising service has no video ready to show");
            return;
        }
        // Showing uses the video up, so the next Show needs another load.
        m_loaded = false;
        m_playingClip = std::move(m_loadedClip);
        m_loadedClip = {};
        // The mode is the one stored with the load, so a setting changed since then does not
        // affect this video.
        m = m_loadedMode;
        // Both events are queued under one lock, so no other event can come between them.
        PushLocked(Event::Opened);
        PushLocked(Event::Started);
    }
    m_playing = true;
    m_shownFrame = Time::frameCount();
    m_rewarded = false;
    m_closeRequested = false;
    m_elapsed = 0;
    // With the default 6 second clip the early close comes at 2.4 seconds; -1 turns it off.
    m_giveUpAt = m == AdServiceMode::EarlyClose ? m_playingClip.seconds * kEarlyCloseFraction : -1;
    m_page = m_pageFactory ? m_pageFactory() : nullptr;
    if (m_page)
    {
        m_page->onClose = [this] { CloseByViewer(); };
        m_page->onClickThrough = [this] { ClickThrough(); };
        m_page->Open(m_playingClip);
        m_page->SetTime(0);
    }
}

void DesktopAdService::OnApplicationPause(bool paused)
{
    std::lock_guard lock(m_mutex);
    // Pump reads this flag and then holds both the load clock and the video time still. Queued
    // events are still sent.
    m_paused = paused;
}

// Only raises a flag, because the call can come from the page's own callback, and ending the video
// here would destroy the page while that callback is running.
void DesktopAdService::CloseByViewer()
{
    if (m_playing)
        m_closeRequested = true;
}

void DesktopAdService::ClickThrough()
{
    if (!m_playing)
        return;
    {
        std::lock_guard lock(m_mutex);
        PushLocked(Event::LeftApplication);
    }
    if (!m_creative.clickUrl.empty())
        AppServices::Get().OpenURL(m_creative.clickUrl);
}

// Shared by the viewer's close, the early close and the normal end. The elapsed time and the clip
// stay readable afterwards.
void DesktopAdService::EndVideo()
{
    {
        std::lock_guard lock(m_mutex);
        PushLocked(Event::Closed);
    }
    m_playing = false;
    if (m_page)
        m_page->Close();
    m_page.reset();
}

void DesktopAdService::Pump(float unscaledDt)
{
    // A negative, NaN or infinite frame time counts as zero, so neither clock can run backwards or
    // be spoilt.
    const float dt = std::isfinite(unscaledDt) && unscaledDt > 0 ? unscaledDt : 0;
    bool paused;
    {
        std::lock_guard lock(m_mutex);
        paused = m_paused;
        if (!paused)
            m_clock += dt;
        // A due time is compared with m_clock, so the sleeping worker must be woken to notice that
        // the clock has moved.
        m_wake.notify_all();
    }
    if (m_playing && m_page && !m_page->IsOpen())
        m_closeRequested = true; // the page went with its scene
    // The back key belongs to the video while it is on screen, as on a phone: it is the close
    // button (a key pressed in the frame the video opened was meant for the game).
    if (m_playing && Input::backKeyPressed() && Time::frameCount() != m_shownFrame)
        m_closeRequested = true;
    // A requested close is tested before the pause, so it works while paused, and before the time
    // advances, so a close in the frame that would reach the end earns no reward.
    if (m_playing && m_closeRequested)
        EndVideo();
    else if (m_playing && !paused)
    {
        // At most one of these steps happens per call. A 6 second clip is rewarded at 6 and closes
        // at 7.5; a single 10 second frame gives the reward now and the close in the next unpaused
        // Pump.
        m_elapsed += dt;
        const float length = m_playingClip.seconds;
        if (!m_rewarded && m_giveUpAt >= 0 && m_elapsed >= m_giveUpAt)
            EndVideo();
        else if (!m_rewarded && m_elapsed >= length)
        {
            m_rewarded = true;
            {
                std::lock_guard lock(m_mutex);
                PushLocked(Event::Rewarded);
            }
            if (m_page)
                m_page->ShowRewardEarned();
        }
        else if (m_rewarded && m_elapsed >= length + kEndCardSeconds)
            EndVideo();
        if (m_playing && m_page)
            m_page->SetTime(std::min(m_elapsed, length));
    }
    // Runs last, so that events queued above are sent in this same frame.
    std::unique_lock lock(m_mutex);
    WaitIdle(lock);
}

bool DesktopAdService::IdleLocked() const
{
    // m_busy covers the time when a step has left the queue or m_load but is still running with
    // the mutex released.
    return !m_busy && m_queue.empty() && !(m_load.pending && m_clock >= m_load.due);
}

// The lock must be held on entry and is held again on return, but it is released in between, so
// shared state may have changed.
void DesktopAdService::WaitIdle(std::unique_lock<std::mutex>& lock)
{
    if (!kWorkerThread)
    {
        while (!m_stop && WorkOnce(lock))
        {
        }
        return;
    }
    // Bounded: a listener that hangs must not hang the game.
    m_idle.wait_for(lock, std::chrono::seconds(2), [this] { return IdleLocked(); });
}

void DesktopAdService::Reset()
{
    {
        std::unique_lock lock(m_mutex);
        // A load already being read cannot be recalled; the new generation makes WorkOnce throw
        // its result away.
        ++m_generation;
        m_load = {};
        m_loaded = false;
        m_loadedClip = {};
        m_queue.clear();
        m_paused = false;
        m_initialized = false;
        m_loadsRequested = 0;
        m_clock = 0;
        WaitIdle(lock); // an event being sent now ends first
    }
    if (m_page)
        m_page->Close();
    m_page.reset();
    m_playing = m_rewarded = m_closeRequested = false;
    m_elapsed = 0;
    m_giveUpAt = -1;
    m_playingClip = {};
    m_clipsChosen = 0;
    // Comes after the wait, and waits on the emit mutex itself, so a listener that outlasted the
    // bounded wait still ends before it is replaced.
    SetEvents({});
}

// Called without m_mutex, so a listener may call LoadAd or IsLoaded without locking itself out.
// Listeners that are not set are skipped.
void DesktopAdService::Emit(const Queued& q)
{
    std::lock_guard lock(m_emitMutex);
    const RewardedAdEvents& e = m_events;
    switch (q.event)
    {
    case Event::Loaded:
        if (e.loaded)
            e.loaded();
        break;
    case Event::FailedToLoad:
        if (e.failedToLoad)
            e.failedToLoad(q.message);
        break;
    case Event::Opened:
        if (e.opened)
            e.opened();
        break;
    case Event::Started:
        if (e.started)
            e.started();
        break;
    case Event::Rewarded:
        if (e.rewarded)
            e.rewarded(kRewardType, kRewardAmount);
        break;
    case Event::Closed:
        if (e.closed)
            e.closed();
        break;
    case Event::LeftApplication:
        if (e.leftApplication)
            e.leftApplication();
        break;
    }
}

// Enters and leaves with the lock held. Queued events go before a due load, so earlier answers are
// sent before a new one is produced.
bool DesktopAdService::WorkOnce(std::unique_lock<std::mutex>& lock)
{
    if (!m_queue.empty())
    {
        const Queued q = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        lock.unlock();
        Emit(q);
        lock.lock();
        m_busy = false;
        return true;
    }
    if (m_load.pending && m_clock >= m_load.due)
    {
        // The load is moved out and its slot cleared before unlocking, so the main loop can write
        // m_load during the reading.
        Load load = std::move(m_load);
        m_load = {};
        m_busy = true;
        lock.unlock();
        // The "download": the clip's pictures must be there to be shown.
        std::string failure;
        if (load.mode == AdServiceMode::NoFill)
            failure = "No fill";
        else if (load.mode == AdServiceMode::LoadFails)
            failure = "Network error: the video could not be downloaded";
        else
            for (const std::string& p : load.clip.pictures)
            {
                std::vector<std::uint8_t> bytes;
                if (!ReadBytes(AssetPath(p), bytes) || bytes.empty())
                {
                    failure = "Internal error: the video's picture " + p + " cannot be read";
                    break;
                }
            }
        lock.lock();
        m_busy = false;
        if (load.generation != m_generation)
            return true; // a reset came in between
        if (failure.empty())
        {
            // The flag is set under the same lock as the event is queued, so the video is already
            // available when the loaded listener runs. No wake is needed, as returning true makes
            // the caller look at the queue again.
            m_loaded = true;
            m_loadedClip = std::move(load.clip);
            m_loadedMode = load.mode;
            m_queue.push_back({Event::Loaded, {}});
        }
        else
            m_queue.push_back({Event::FailedToLoad, failure});
        return true;
    }
    return false;
}

// Work is tested and the wait entered under one mutex, so a wake sent in between is not lost. A
// wake without work just goes round the loop again.
void DesktopAdService::Worker()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop)
    {
        if (WorkOnce(lock))
            continue;
        // Tells WaitIdle that nothing is due; the waiter can go on once the wait below releases
        // the mutex.
        m_idle.notify_all();
        m_wake.wait(lock);
    }
    m_idle.notify_all();
}

} // namespace eng
