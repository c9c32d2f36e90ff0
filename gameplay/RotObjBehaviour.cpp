/*
 * Adds a small turn to the z angle on each update, scaled by frame time.
 */
#include "gameplay/RotObjBehaviour.h"

#include "platform/core/Time.h"

namespace game
{

void RotObjBehaviour::Assemble(const Parts& parts) { m_speed = parts.speed; }

using eng::Time;
using eng::Vector3;

void RotObjBehaviour::OnEnable()
{
    if (m_randomDirection)
        m_speed = std::fabs(m_speed) * RandomSign();
}

void RotObjBehaviour::Update()
{
    Vector3 e = transform()->localEulerAngles();
    // At speed 0.5, a frame of 0.02 seconds adds 3.6 degrees.
    e.z += Time::deltaTime() * m_speed * ExtraSpeedFactor() * 360.0f;
    transform()->SetLocalEulerAngles(e);
}

} // namespace game
