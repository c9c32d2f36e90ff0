/*
 * Saves the authored scale once in Awake, so that OnEnable can undo the shrinking that Update
 * multiplies into the same transform.
 */
#include "gameplay/WowPopup.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace game
{

void WowPopup::Awake() { m_originalScale = transform()->localScale(); }

void WowPopup::OnEnable()
{
    transform()->SetLocalScale(m_originalScale);
    m_timer = 0;
}

void WowPopup::Update()
{
    if (m_timer > kHoldSeconds)
        transform()->SetLocalScale(transform()->localScale() * kShrinkPerFrame);
    m_timer += eng::Time::deltaTime();
}

} // namespace game
