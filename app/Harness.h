// The running game without its command line: the device (window or headless), the frame loop
// wiring, the content and the first scene. The executable, the end-to-end tests and the
// benchmarks all drive the game through this.
#pragma once

#include "framework/GameContext.h"
#include "platform/core/Math.h"
#include "platform/render/RenderDevice.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct HarnessOptions
{
    bool headless = true;
    int width = 540;
    int height = 960;
    float fixedDt = 1.0f / 60.0f; // 0: the real clock
    std::string dataDir;          // empty: the app's own folder
    std::string scene;            // empty: the game's start scene
    // A window only: open it where the stored settings say it was last (unless keepSize) and
    // store its place when the game stops.
    bool rememberWindow = false;
    bool keepSize = false; // the size was asked for: use width x height, not the stored size
    // A window only: while it is in the background (focus lost, minimised) the game is paused
    // as a phone app is: OnApplicationPause(true), no frames, the sound device stopped.
    bool pauseInBackground = false;
    // Told the name of each start-up step as it ends (the start-up timing log), and then of
    // each scene's first frame ("first frame of HomeScene").
    std::function<void(std::string_view)> onStep;
    // Told each of the game loader's own steps and its time, within the scene it starts.
    std::function<void(const std::string&, double)> onLoaderStep;
    // Stored settings overridden for this run only (--set KEY=VALUE).
    std::vector<std::pair<std::string, std::string>> settings;
    bool verbose = false; // the log stays on the console for the whole run
    bool noVideo = false; // no rewarded video ever loads
};

class Harness
{
  public:
    // The stored settings that remember the window.
    static constexpr const char* kWindowX = "window_x";
    static constexpr const char* kWindowY = "window_y";
    static constexpr const char* kWindowW = "window_width";
    static constexpr const char* kWindowH = "window_height";
    static constexpr const char* kWindowFullscreen = "window_fullscreen";

    // Opens everything; false with a reason in `error`.
    bool Start(const HarnessOptions& o, std::string& error);
    void Stop();
    ~Harness() { Stop(); }

    // One frame (fixed time, or the real clock when fixedDt is 0). A window on the real clock is
    // paced: by the renderer's vsync, and never faster than the display (60 per second when the
    // display does not say), sleeping out the rest of a short frame. While the app is paused in
    // the background, Frame waits for the window's events instead and runs no frame.
    void Frame();
    void Frames(long n);
    void Wait(float seconds);
    // One finger from world point a to world point b over `seconds`, then lifted.
    void Swipe(eng::Vector2 a, eng::Vector2 b, float seconds = 0.25f);
    // Taps the named button at its centre, picked like any touch (down, a frame, up, a frame):
    // the topmost enabled page that has it first. Empty on success, else why it failed.
    std::string Press(const std::string& name);
    // Loads a scene through the fader and returns once it is in; empty on success.
    std::string LoadScene(const std::string& name);
    // Asks the game manager for a rewarded video for "hint" or "revive", as the hint button and
    // the revive offer do (one frame runs). Empty when it was asked, whether or not a video was
    // ready; else why not.
    std::string AskForVideo(const std::string& place);
    // Frames needed for a stretch of game time.
    long FramesFor(float seconds) const;
    eng::Vector2 WorldToScreen(eng::Vector2 world) const;

    // Called just before and just after each frame's work (true, then false), for a benchmark that
    // times every frame the game runs, those of presses, waits and scene loads included.
    void SetFrameHook(std::function<void(bool before)> hook) { m_frameHook = std::move(hook); }

    bool quitRequested() const;
    long frames() const { return m_frames; }

  private:
    void Pace();
    void EndGame();
    static eng::WindowPlace StoredPlace(const HarnessOptions& o);
    static void StorePlace(const eng::WindowPlace& p);

    bool m_started = false;
    std::unique_ptr<fw::Game> m_game; // the running game, made by Start and ended by Stop
    fw::Game* m_gameBefore = nullptr; // the game current before Start (a test's own)
    bool m_rememberWindow = false;
    bool m_pauseInBackground = false;
    bool m_pace = false;
    std::chrono::steady_clock::duration m_period{};
    std::chrono::steady_clock::time_point m_frameStart{};
    float m_dt = 1.0f / 60.0f;
    long m_frames = 0;
    std::function<void(std::string_view)> m_onStep;
    std::function<void(bool before)> m_frameHook;
    std::vector<std::string> m_scenesShown; // whose first frame has been told
    std::chrono::steady_clock::time_point m_last{};
};
