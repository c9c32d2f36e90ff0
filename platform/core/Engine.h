// The frame loop: the one place that states the order of a frame.
//
//   scene loads -> input -> fixed physics steps -> Start/Update -> sequences (next frame, seconds,
//   conditions) -> LateUpdate -> rendering and the overlay pass -> end-of-frame sequences ->
//   deferred destruction -> services (downloads, settings flush)
#pragma once

#include <functional>

namespace eng
{

struct FrameHooks
{
    std::function<void()> input;                // gather touches and window events
    std::function<void(float)> physicsStep;     // one fixed step of every scene's physics world
    std::function<void()> render;               // world, canvases, overlay
    std::function<void()> afterFrame;           // web results, settings flush, audio upkeep
    std::function<void(bool)> applicationPause; // the app went to the background (true) or back
};

class Engine
{
  public:
    static Engine& Get();

    FrameHooks& hooks() { return m_hooks; }
    // Runs one frame lasting unscaledDt seconds of real time.
    void Step(float unscaledDt);
    // Whether the last frame drew (the app skips drawing when minimised, tests may skip it).
    void SetRenderEnabled(bool on) { m_render = on; }

    // The app went to the background (true: no frames run until it comes back) or returned
    // (false). On each change every component hears OnApplicationPause(paused), then the
    // applicationPause hook runs (the sound device); the same value again does nothing.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return m_appPaused; }

  private:
    FrameHooks m_hooks;
    float m_fixedAccumulator = 0;
    bool m_render = true;
    bool m_appPaused = false;
};

} // namespace eng
