/*
 * Places the object from the clock on each update, around its parent's origin rather than where it
 * stood.
 */
#include "gameplay/SinObjBehaviour.h"

#include "platform/core/Time.h"

namespace game
{

void SinObjBehaviour::Assemble(const Parts& parts)
{
    m_direction = parts.direction;
    m_speed = parts.speed;
}

using eng::Time;
using eng::Vector3;

void SinObjBehaviour::OnEnable()
{
    if (m_randomDirection)
        m_direction *= RandomSign();
}

void SinObjBehaviour::Update()
{
    const float t = Time::time(), f = ExtraSpeedFactor();
    // Different speeds for x and y bend the straight sway into a curve; z is kept.
    transform()->SetLocalPosition({std::sin(t * m_speed.x * f) * m_direction.x,
                                   std::sin(t * m_speed.y * f) * m_direction.y, transform()->localPosition().z});
}

} // namespace game
