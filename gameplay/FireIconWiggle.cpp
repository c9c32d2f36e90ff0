/*
 * Runs a timer through a rest and a wiggle and turns the icon about z to match. Update feeds the
 * icon's present angle into AngleAt, which eases it to upright during the rest and ignores it
 * during the wiggle.
 */
#include "gameplay/FireIconWiggle.h"

#include "framework/Math.h"
#include "platform/core/Ambient.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace game
{

void FireIconWiggle::OnEnable()
{
    m_timer = 0;
    transform()->SetLocalEulerAngles({0, 0, 0});
}

float FireIconWiggle::AngleAt(float timer, float z, float dt)
{
    // The two wiggling seconds map to k from 0 to 1; at timer 11, k is 0.5 and the swing can reach
    // 5 degrees at most.
    float k = (timer - REST) * 0.5f;
    if (k > 0)
    {
        k = std::min(k, 1.0f);
        return (1 - k) * 10 * std::sin(k * eng::kPi * 12.5f);
    }
    // An angle read back as 350 becomes -10, so the icon eases the short way to upright.
    if (z > 180)
        z -= 360;
    return z + 0.15f * fw::Math::StepToDesiredValue(z, 0, dt * 180);
}

void FireIconWiggle::Update()
{
    const float dt = eng::Time::deltaTime();
    // A wiggle under way finishes; while nobody is there to see it, the next one waits.
    if (!eng::Ambient::resting() || m_timer > REST)
        m_timer += dt;
    eng::Vector3 e = transform()->localEulerAngles();
    e.z = AngleAt(m_timer, e.z, dt);
    transform()->SetLocalEulerAngles(e);
    if (m_timer >= PERIOD)
        m_timer = 0;
}

} // namespace game
