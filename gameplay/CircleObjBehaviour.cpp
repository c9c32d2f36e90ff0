/*
 * Sets the local position to a point on a circle of m_radius, with the angle computed afresh from
 * the clock.
 */
#include "gameplay/CircleObjBehaviour.h"

#include "platform/core/Time.h"

namespace game
{

void CircleObjBehaviour::Assemble(const Parts& parts)
{
    m_speed = parts.speed;
    m_radius = parts.radius;
}

using eng::Time;
using eng::Vector3;

void CircleObjBehaviour::Update()
{
    // With speed and factor at 1 a turn takes one unit of time: 0.25 gives 90 degrees.
    const float a = Time::time() * 360.0f * m_speed * ExtraSpeedFactor() * eng::kDeg2Rad;
    transform()->SetLocalPosition(Vector3{std::cos(a), std::sin(a), 0} * m_radius);
}

} // namespace game
