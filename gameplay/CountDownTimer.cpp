/*
 * Keeps a count-down as time used against time allowed: OnUpdate adds frame time only while the
 * count runs, and the share and text are derived from the two values on request.
 */
#include "gameplay/CountDownTimer.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game
{

void CountDownTimer::OnUpdate() { OnUpdate(eng::Time::deltaTime()); }

void CountDownTimer::OnUpdate(float dt)
{
    if (m_started)
        m_timer += dt;
}

void CountDownTimer::SetTime(float time, bool reset)
{
    m_time = time;
    if (reset)
    {
        m_timer = 0;
        m_started = false;
    }
}

void CountDownTimer::StartCount(float delay)
{
    // A delay of 3 starts at -3, so three seconds pass before any allowed time is used.
    m_timer = -delay;
    m_started = true;
}

float CountDownTimer::GetPercentage() const
{
    if (!(m_time > 0))
        return 0;
    return 1 - std::clamp(m_timer / m_time, 0.0f, 1.0f);
}

std::string CountDownTimer::GetTimeText() const
{
    const float left = std::clamp(m_time - m_timer, 0.0f, std::max(m_time, 0.0f));
    const float whole = std::floor(left);
    const int s = static_cast<int>(whole);
    // With 12.5 seconds left, the half becomes 30 sixtieths and the text is "12:30".
    const int f = static_cast<int>(std::floor((left - whole) * 60));
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", s, f);
    return text;
}

} // namespace game
