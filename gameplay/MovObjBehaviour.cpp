/*
 * Swings the object back and forth about its parent's origin on a sine of game time, reaching
 * m_dir's length.
 */
#include "gameplay/MovObjBehaviour.h"

#include "platform/core/Time.h"

namespace game
{

using eng::Time;
using eng::Vector3;

void MovObjBehaviour::OnEnable()
{
    if (m_randomDir)
        m_dir *= RandomSign();
}

void MovObjBehaviour::Update()
{
    transform()->SetLocalPosition(m_dir * std::sin(Time::time() * m_speed * ExtraSpeedFactor()));
}

} // namespace game
