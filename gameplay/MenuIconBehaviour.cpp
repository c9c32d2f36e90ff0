/*
 * Rocks the icon in a repeating six-second cycle run by one timer: a wait, a fading wiggle, then a
 * drift back to upright.
 */
#include "gameplay/MenuIconBehaviour.h"

#include "platform/core/Ambient.h"
#include "platform/core/Time.h"

namespace game
{

using eng::Time;
using eng::Vector3;

void MenuIconBehaviour::OnEnable()
{
    // Starting at 2 brings the first wiggle after one second instead of three.
    m_timer = 2;
    transform()->SetLocalEulerAngles({0, 0, 0});
}

void MenuIconBehaviour::OnDisable()
{
    m_timer = 2;
    transform()->SetLocalEulerAngles({0, 0, 0});
}

void MenuIconBehaviour::Update()
{
    const float dt = Time::deltaTime();
    // A wiggle under way finishes; while nobody is there to see it, the next one waits.
    if (!eng::Ambient::resting() || m_timer > TIMER)
        m_timer += dt;
    float k = (m_timer - TIMER) * 0.5f;
    Vector3 e = transform()->localEulerAngles();
    if (k > 0)
    {
        k = std::min(k, 1.0f);
        // Five swings fading from 30 degrees: at 3.5 s, k is 0.25 and the angle 22.5.
        e.z = (1 - k) * 30 * std::sin(k * eng::kPi * 10);
    }
    else
    {
        // Reads 350 as -10, so the icon turns back the short way.
        float z = e.z > 180 ? e.z - 360 : e.z;
        const float d = std::clamp(0 - z, -dt * 180, dt * 180);
        e.z = z + d * 0.15f;
    }
    transform()->SetLocalEulerAngles(e);
    if (m_timer >= 6)
        m_timer = 0;
}

} // namespace game
