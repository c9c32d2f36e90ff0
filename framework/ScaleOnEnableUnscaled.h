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
    // How far past its size it swells as it pops in (0.4: 40 %).
    void SetAmplitude(float amp) { m_amplitude = amp; }
    // Seconds from being enabled to the pop.
    void SetDelay(float seconds) { m_delayTimer = seconds; }
    // Played as the object appears.
    void SetEffect(CombineEffect* effect);

  protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

  private:
    float m_amplitude = 0.4f;
    float m_delayTimer = 0;
    eng::Ref<CombineEffect> m_effect;
    float m_timer = 0;
    eng::Vector3 m_originalScale{1, 1, 1};
};

} // namespace fw
