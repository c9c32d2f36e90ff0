#include "platform/core/Time.h"

namespace eng
{

void Time::BeginFrame(float unscaledDt)
{
    // A very long frame (a debugger stop, a dragged window) is capped like a stalled frame.
    if (unscaledDt > 1.0f / 3.0f)
        unscaledDt = 1.0f / 3.0f;
    if (unscaledDt < 0)
        unscaledDt = 0;
    s.unscaledDeltaTime = unscaledDt;
    s.deltaTime = s.held ? 0 : unscaledDt * s.timeScale;
    s.unscaledTime += unscaledDt;
    s.time += s.deltaTime;
    ++s.frameCount;
}

void Time::Reset() { s = detail::TimeState{}; }

} // namespace eng
