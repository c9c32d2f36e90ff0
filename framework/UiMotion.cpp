/*
 * Slides an element by easing one factor between 0 (hidden) and 1 (shown) and placing it on the
 * straight line between two recorded positions. Both components share that step and the reading of
 * the places, and SetUp has to record them before the element first moves.
 */
#include "framework/UiMotion.h"

#include "framework/UiMotionAuto.h"

#include "framework/SmoothDamp.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace fw
{

namespace
{

struct Places
{
    eng::Vector3 org, hide;
};

Places ReadPlaces(const eng::Transform& t)
{
    Places p{t.localPosition(), t.localPosition()};
    if (const eng::Transform* marker = t.Find("markerOut"))
        p.hide = p.org + marker->localPosition();
    return p;
}

// One slide step: the factor eases towards its goal, and the position follows it.
void Slide(eng::Transform& t, bool hide, float& factor, float& velocity, float smoothTime, eng::Vector3 org,
           eng::Vector3 hidden, float dt)
{
    // With org x 100, hidden x 400 and a factor of 0.25, x becomes 100 + 300 * 0.75 = 325.
    factor = Math::SmoothDamp(factor, hide ? 0.0f : 1.0f, velocity, smoothTime, dt);
    t.SetLocalPosition(org + (hidden - org) * (1.0f - factor));
}

} // namespace

void UiMotion::SetUp()
{
    // A second reading would take a position in mid-slide for the authored one.
    if (m_isSetUp)
        return;
    m_isSetUp = true;
    const Places p = ReadPlaces(*transform());
    m_originalPosition = p.org;
    m_originalHidePosition = p.hide;
}

void UiMotion::OnUpdate()
{
    SetUp();
    // The direction scales the whole hidden position, not just the marker's offset: 100 + 300 =
    // 400 becomes -400 under -1.
    Slide(*transform(), m_hidden, m_transitionFactor, m_velocity, m_smoothDampTime, m_originalPosition,
          eng::Vector3::Scale(m_originalHidePosition, m_dir),
          m_realTime ? eng::Time::unscaledDeltaTime() : eng::Time::deltaTime());
}

void UiMotion::ResetMe()
{
    // m_hidden stays as it was, so an element set to show slides in again from here.
    SetUp();
    m_transitionFactor = 0;
    m_velocity = 0;
    transform()->SetLocalPosition(eng::Vector3::Scale(m_originalHidePosition, m_dir));
}

void UiMotionAuto::SetUp()
{
    if (m_isSetUp)
        return;
    m_isSetUp = true;
    const Places p = ReadPlaces(*transform());
    m_originalPosition = p.org;
    m_originalHidePosition = p.hide;
}

void UiMotionAuto::Update()
{
    Slide(*transform(), m_hidden, m_transitionFactor, m_velocity, m_smoothDampTime, m_originalPosition,
          m_originalHidePosition, eng::Time::deltaTime());
}

void UiMotionAuto::Reset()
{
    SetUp();
    m_transitionFactor = 0;
    m_velocity = 0;
    transform()->SetLocalPosition(m_originalHidePosition);
}

} // namespace fw
