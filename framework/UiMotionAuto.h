// The slide helper that steps itself every frame (see UiMotion).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace fw
{

class UiMotionAuto : public eng::Component
{
  public:
    void Show(bool show) { m_hidden = !show; }
    bool IsShowing() const { return !m_hidden; }
    // Jumps to the hidden place, at rest.
    void Reset();
    void SetUp();
    // 0 fully hidden, 1 fully shown.
    float TransitionFactor() const { return m_transitionFactor; }
    float Velocity() const { return m_velocity; }
    eng::Vector3 OriginalPosition() const { return m_originalPosition; }

  protected:
    void Awake() override { SetUp(); }
    void Update() override;

  private:
    bool m_hidden = false;
    float m_transitionFactor = 0;
    float m_velocity = 0;
    float m_smoothDampTime = 0.25f;
    eng::Vector3 m_originalPosition;
    eng::Vector3 m_originalHidePosition;
    bool m_isSetUp = false;
};

} // namespace fw
