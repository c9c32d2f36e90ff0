/*
 * Places the object each frame at its rest position plus a share of the hide offset, which easing
 * shrinks on the way in and grows on the way out. Awake records the rest pose and OnEnable
 * restarts the slide from it. MoveOut switches Update to the exit, which ends by deactivating the
 * object.
 */
#include "gameplay/ObjectHolder.h"

#include "framework/Math.h"
#include "platform/core/Time.h"

namespace game
{

using eng::Time;
using eng::Vector3;

void ObjectHolder::Assemble(const Parts& parts)
{
    m_hideOffset = parts.hideOffset;
    m_moveSettings = parts.moveSettings;
}

void ObjectHolder::Awake()
{
    m_originalPosition = transform()->localPosition();
    m_originalScale = transform()->localScale();
}

void ObjectHolder::OnEnable()
{
    m_stateTimer = 0;
    m_moveStarted = false;
    transform()->SetLocalPosition(m_originalPosition + m_hideOffset);
    transform()->SetLocalScale(m_originalScale);
    m_out = false;
    m_outTimer = 0;
    m_moveStarted = true;
}

void ObjectHolder::MoveOut(float delayTimer)
{
    if (m_out)
        return;
    m_out = true;
    // The negative start keeps the clamped exit time at 0 until the delay has run. Update advances
    // this timer five times as fast, so at speed factor 1 a delay of 1 lasts 0.2 seconds.
    m_outTimer = -delayTimer;
}

void ObjectHolder::Update()
{
    if (!m_moveStarted)
        return;
    using namespace fw::Motion;
    Vector3 o = m_hideOffset;
    float a = H::Get(m_moveSettings.m_type, m_moveSettings.m_movType, eng::mathf::Clamp01(m_stateTimer));
    bool hide = false;
    if (m_out)
    {
        a = 1 - H::Get(Easing::EasingType::Back, MotionType::In, eng::mathf::Clamp01(m_outTimer));
        // Leaves on the opposite x side: a hide offset of (10, 2) enters from x +10 and exits
        // towards -10, with y still +2.
        o.x = -o.x;
        hide = a <= 0.001f;
    }
    transform()->SetLocalPosition(m_originalPosition + o * (1 - a) + m_offset);
    m_stateTimer += Time::deltaTime() * m_moveSettings.m_speedFactor;
    m_outTimer += Time::deltaTime() * m_moveSettings.m_speedFactor * 5;
    if (hide)
        gameObject()->SetActive(false);
}

void ObjectHolder::EaseSinkTowards(float depth)
{
    m_offset.y += fw::Math::StepToDesiredValue(m_offset.y, depth, 1.5f) * 0.175f;
}

} // namespace game
