// The time bar of the endless timed run: seven seconds per object, a full bar while the
// player has not swiped yet, a tick each time the bar passes a fifth-mark below half, and the
// time-out. The HUD draws what it says: the fill, the colour, the time-out caption, and a
// restart of the holder's appear effect on every tick and start.
#pragma once

#include "gameplay/CountDownTimer.h"
#include "platform/core/Math.h"

namespace game
{

// What happened in one frame of the bar.
struct TimeBarCues
{
    bool tick = false;    // "TimeCount" played and the holder's appear effect restarts
    bool timeOut = false; // "TimeOut" played and the time-out caption shows
};

class TimeBar
{
  public:
    static constexpr float OBJECT_TIME = 7.0f; // seconds per object
    static constexpr float NEXT_GRACE = 0.5f;  // grace before the count of a next object
    static constexpr int TICK_BELOW = 50;      // ticks start below this percentage

    eng::Color m_color1 = eng::Color::Hex(0xffc23dff); // plenty of time
    eng::Color m_color2 = eng::Color::Hex(0xf2433dff); // time is short

    // The bar's look, for the HUD.
    float fill = 1;
    eng::Color color = m_color1;
    bool timeOutShown = false;
    int holderRestarts = 0; // counts restarts of the holder's appear effect

    TimeBar() { m_countDown.SetTime(OBJECT_TIME, true); }

    // The count of the object's time.
    const CountDownTimer& countDown() const { return m_countDown; }

    // Every frame of a running object.
    TimeBarCues OnUpdate();
    TimeBarCues OnUpdate(float dt);
    // A run begins: the bar is full and waits, with the whole time.
    void OnGameStart();
    // The first swipe of a run (or after a revive) starts the count without grace.
    void StartCount();
    // A next object: seven seconds after a short grace, running at once.
    void StartNextObject();
    bool IsFinished() const { return m_countDown.IsCountFinished(); }
    // The bar is full again and waits for the next swipe.
    void Revive();

    // Whether a bar at whole percentage p, coming from `previous`, ticks.
    static bool Ticks(int p, int previous);
    // The bar's colour for a fill: the first colour with 85 % or more, the second with 35 % or less.
    static eng::Color ColorFor(float fill, eng::Color plenty, eng::Color shortOfTime);

  private:
    CountDownTimer m_countDown;
    bool m_isFinished = false;
    int m_percentage = 100;
};

} // namespace game
