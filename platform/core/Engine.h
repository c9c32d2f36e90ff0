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
    std::function<void()> input;            // gather touches and window events
    std::function<void(float)> physicsStep; // one fixed step of every scene's physics world
    std::function<void()> render;           // world, canvases, overlay
    std::function<void()> afterFrame;       // web results, settings flush, audio upkeep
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

  private:
    FrameHooks m_hooks;
    float m_fixedAccumulator = 0;
    bool m_render = true;
};

} // namespace eng
