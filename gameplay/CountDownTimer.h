// A plain count-down: the time allowed, the time used so far (negative while a start delay
// runs) and whether it runs. The timed modes show it as "SS:FF", the second field in
// sixtieths of a second.
#pragma once

#include <string>

namespace game
{

class CountDownTimer
{
  public:
    // The time allowed, and the time used so far (negative while a start delay runs).
    float timeAllowed() const { return m_time; }
    float timeUsed() const { return m_timer; }

    // Advances the used time by this frame's time, when running.
    void OnUpdate();
    void OnUpdate(float dt);
    void SetTime(float time, bool reset);
    // Starts the count after `delay` seconds of grace.
    void StartCount(float delay);
    // A count kept by another clock: the time used is this.
    void CountTo(float used) { m_timer = used; }
    // The count holds where it is until it is started again.
    void Stop() { m_started = false; }
    // The share of time left, 0..1. A count with no time allowed has none left.
    float GetPercentage() const;
    bool IsCountFinished() const { return m_started && m_time <= m_timer; }
    bool IsStarted() const { return m_started; }
    // The time left as "SS:FF": whole seconds, then sixtieths; the grace shows the full time.
    std::string GetTimeText() const;

  private:
    float m_time = 0;
    float m_timer = 0;
    bool m_started = false;
};

} // namespace game
