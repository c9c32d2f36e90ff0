/*
 * Swings the object about its parent's origin: x and y are overwritten each frame, so an authored
 * offset there is lost; z is kept.
 */
#include "gameplay/SinObjBehaviour.h"

#include "platform/core/Time.h"

namespace game
{

using eng::Time;
using eng::Vector3;

void SinObjBehaviour::OnEnable()
{
    if (m_randomDir)
        m_dir *= RandomSign();
}

void SinObjBehaviour::Update()
{
    const float t = Time::time(), f = ExtraSpeedFactor();
    transform()->SetLocalPosition(
        {std::sin(t * m_speed.x * f) * m_dir.x, std::sin(t * m_speed.y * f) * m_dir.y, transform()->localPosition().z});
}

} // namespace game
