/*
 * Swings the object back and forth through its parent's origin along m_direction, following a sine
 * of game time, and overwrites its local position each frame.
 */
#include "gameplay/MovObjBehaviour.h"

#include "platform/core/Time.h"

namespace game
{

void MovObjBehaviour::Assemble(const Parts& parts)
{
    m_direction = parts.direction;
    m_speed = parts.speed;
}

using eng::Time;
using eng::Vector3;

void MovObjBehaviour::OnEnable()
{
    if (m_randomDirection)
        m_direction *= RandomSign();
}

void MovObjBehaviour::Update()
{
    transform()->SetLocalPosition(m_direction * std::sin(Time::time() * m_speed * ExtraSpeedFactor()));
}

} // namespace game
