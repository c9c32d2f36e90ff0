// The pop-in scaler on real time, for popups shown while game time is stopped (see
// ScaleOnEnable).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace fw
{

class CombineEffect;

class ScaleOnEnableUnscaled : public eng::Component
{
  public:
    float m_scaleAmp = 0.4f;
    float m_delayTimer = 0;
    eng::Ref<CombineEffect> m_effect;
    float m_timer = 0;
    eng::Vector3 m_orgScale{1, 1, 1};

  protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
};

} // namespace fw
