/*
 * Sets the z angle from the clock on each update, so no error builds up.
 */
#include "gameplay/RotLimitObjBehaviour.h"

#include "platform/core/Time.h"

namespace game
{

void RotLimitObjBehaviour::Assemble(const Parts& parts)
{
    m_angle = parts.angle;
    m_speed = parts.speed;
}

using eng::Time;
using eng::Vector3;

void RotLimitObjBehaviour::OnEnable()
{
    if (m_randomDirection)
        m_speed = std::fabs(m_speed) * RandomSign();
}

void RotLimitObjBehaviour::Update()
{
    Vector3 e = transform()->localEulerAngles();
    // A centre of 10 with amplitude 30 swings between -20 and 40 degrees.
    e.z = m_angle.x + m_angle.y * std::sin(Time::time() * m_speed * ExtraSpeedFactor());
    transform()->SetLocalEulerAngles(e);
}

} // namespace game
