/*
 * Turns the countdown's remaining share into what the HUD draws and into one-frame cues.
 * OnGameStart and StartNextObject refill the time; OnUpdate samples the bar, advances the timer,
 * then compares with the stored percentage and finished flag, so a cue is not repeated while its
 * value stands still.
 */
#include "gameplay/TimeBar.h"

#include "framework/SoundPlayer.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace game
{

TimeBarCues TimeBar::OnUpdate() { return OnUpdate(eng::Time::deltaTime()); }

TimeBarCues TimeBar::OnUpdate(float dt)
{
    TimeBarCues cues;
    // The bar shows the time left before this frame's advance.
    fill = m_countDown.GetPercentage();
    m_countDown.OnUpdate(dt);
    if (m_countDown.IsCountFinished() && !m_isFinished)
    {
        timeOutShown = true;
        m_isFinished = true;
        cues.timeOut = true;
        fw::SoundPlayer::Play("TimeOut", 1);
    }
    color = ColorFor(fill, m_color1, m_color2);
    const int p = static_cast<int>(fill * 100);
    if (Ticks(p, m_percentage))
    {
        ++holderRestarts;
        cues.tick = true;
        fw::SoundPlayer::Play("TimeCount", 1);
    }
    m_percentage = p;
    return cues;
}

// The divisor is a fifth of p but at least 5, which leaves ticks at 45, 40, 35 and so on down to
// 0: 45 % 9 is 0, while 48 % 9 is 3.
bool TimeBar::Ticks(int p, int previous) { return p < TICK_BELOW && p % std::max(p / 5, 5) == 0 && p != previous; }

eng::Color TimeBar::ColorFor(float fill, eng::Color plenty, eng::Color shortOfTime)
{
    // A fill of 0.6 gives 1 - 0.25 * 2 = 0.5, halfway between the colours.
    return eng::Color::Lerp(plenty, shortOfTime, std::clamp(1 - (fill - 0.35f) * 2, 0.0f, 1.0f));
}

void TimeBar::OnGameStart()
{
    m_countDown.SetTime(OBJECT_TIME, true);
    m_isFinished = false;
    timeOutShown = false;
    fill = 1;
    color = m_color1;
}

void TimeBar::StartCount()
{
    m_isFinished = false;
    timeOutShown = false;
    ++holderRestarts;
    m_countDown.StartCount(0);
    m_percentage = 100;
}

void TimeBar::StartNextObject()
{
    m_countDown.SetTime(OBJECT_TIME, true);
    m_countDown.StartCount(NEXT_GRACE);
    m_isFinished = false;
    timeOutShown = false;
    m_percentage = 100;
    fill = 1;
}

void TimeBar::Revive()
{
    StartCount();
    m_countDown.Stop();
    fill = 1;
    color = m_color1;
}

} // namespace game
