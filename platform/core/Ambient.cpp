#include "platform/core/Ambient.h"

#include <algorithm>

namespace eng
{

namespace
{

struct AmbientState
{
    float idle = 0; // real seconds since the player's last sign
    float ramp = 1; // 1 at full speed, 0 at rest, moving linearly over kEase seconds
    bool seen = false;
};

AmbientState& S()
{
    static AmbientState s;
    return s;
}

} // namespace

void Ambient::NoteActivity() { S().seen = true; }

void Ambient::Update(float unscaledDt)
{
    AmbientState& s = S();
    const float dt = std::max(0.0f, unscaledDt);
    if (s.seen)
        s.idle = 0;
    else
        s.idle += dt;
    s.seen = false;
    const float target = s.idle < kRestAfter ? 1.0f : 0.0f;
    const float step = dt / kEase;
    s.ramp = target > s.ramp ? std::min(target, s.ramp + step) : std::max(target, s.ramp - step);
}

float Ambient::pace()
{
    const float r = S().ramp;
    return r * r * (3 - 2 * r); // eases out of and into the stop
}

bool Ambient::resting() { return S().ramp <= 0; }

float Ambient::idleSeconds() { return S().idle; }

void Ambient::Reset() { S() = {}; }

} // namespace eng
