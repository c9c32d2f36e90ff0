// The slide helper that steps itself every frame (see UiMotion).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace fw
{

class UiMotionAuto : public eng::Component
{
  public:
    bool m_bHide = false;
    float m_fTransitionFactor = 0;
    float m_fVelocity = 0;
    float m_fSmoothDampTime = 0.25f;
    float m_fMaxSpeed = 1000;
    eng::Vector3 m_vOrgPosition;
    eng::Vector3 m_vOrgHidePosition;
    bool m_bSetUp = false;

    void Show(bool bShow) { m_bHide = !bShow; }
    bool IsShowing() const { return !m_bHide; }
    // Jumps to the hidden place, at rest.
    void Reset();
    void SetUp();

  protected:
    void Awake() override { SetUp(); }
    void Update() override;
};

} // namespace fw
