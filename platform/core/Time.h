// Frame time: scaled and unscaled frame time, the fixed physics step, time since start.
#pragma once

#include <cstdint>

namespace eng
{

namespace detail
{
struct TimeState
{
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float time = 0;
    float unscaledTime = 0;
    float timeScale = 1;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
    bool held = false;
};
} // namespace detail

class Time
{
  public:
    static float deltaTime() { return s.deltaTime; }
    static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
    static float fixedDeltaTime() { return s.fixedDeltaTime; }
    static float time() { return s.time; }
    static float unscaledTime() { return s.unscaledTime; }
    static float timeScale() { return s.timeScale; }
    static uint64_t frameCount() { return s.frameCount; }
    static bool inFixedStep() { return s.inFixedStep; }

    static void SetTimeScale(float v) { s.timeScale = v < 0 ? 0 : v; }
    // Something over the whole game (a full-screen advert) holds its clock: from the next frame
    // on, scaled time stands still whatever the time scale; unscaled time runs on.
    static void SetHeld(bool held) { s.held = held; }
    static bool held() { return s.held; }
    static void SetFixedDeltaTime(float v) { s.fixedDeltaTime = v > 0 ? v : s.fixedDeltaTime; }

    // Frame loop only: begins a frame of the given real duration.
    static void BeginFrame(float unscaledDt);
    static void SetInFixedStep(bool v) { s.inFixedStep = v; }
    static void Reset();

  private:
    static inline detail::TimeState s;
};

} // namespace eng
