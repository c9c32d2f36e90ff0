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
    factor = Math::SmoothDamp(factor, hide ? 0.0f : 1.0f, velocity, smoothTime, dt);
    t.SetLocalPosition(org + (hidden - org) * (1.0f - factor));
}

} // namespace

void UiMotion::SetUp()
{
    if (m_bSetUp)
        return;
    m_bSetUp = true;
    const Places p = ReadPlaces(*transform());
    m_vOrgPosition = p.org;
    m_vOrgHidePosition = p.hide;
}

void UiMotion::OnUpdate()
{
    SetUp();
    Slide(*transform(), m_bHide, m_fTransitionFactor, m_fVelocity, m_fSmoothDampTime, m_vOrgPosition,
          eng::Vector3::Scale(m_vOrgHidePosition, m_dir),
          m_realTime ? eng::Time::unscaledDeltaTime() : eng::Time::deltaTime());
}

void UiMotion::ResetMe()
{
    SetUp();
    m_fTransitionFactor = 0;
    m_fVelocity = 0;
    transform()->SetLocalPosition(eng::Vector3::Scale(m_vOrgHidePosition, m_dir));
}

void UiMotionAuto::SetUp()
{
    if (m_bSetUp)
        return;
    m_bSetUp = true;
    const Places p = ReadPlaces(*transform());
    m_vOrgPosition = p.org;
    m_vOrgHidePosition = p.hide;
}

void UiMotionAuto::Update()
{
    Slide(*transform(), m_bHide, m_fTransitionFactor, m_fVelocity, m_fSmoothDampTime, m_vOrgPosition,
          m_vOrgHidePosition, eng::Time::deltaTime());
}

void UiMotionAuto::Reset()
{
    SetUp();
    m_fTransitionFactor = 0;
    m_fVelocity = 0;
    transform()->SetLocalPosition(m_vOrgHidePosition);
}

} // namespace fw
