// A pop-in scaler: each time the object is shown it starts at zero size, waits its delay, then
// wobbles up to its authored scale (the ScaleHandler2 curve) and fires an effect and a sound as
// it appears. It runs on game time; ScaleOnEnableUnscaled is its real-time twin.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <string>
#include <utility>

namespace fw
{

class CombineEffect;

class ScaleOnEnable : public eng::Component
{
  public:
    // How far past its size it swells as it pops in (0.4: 40 %).
    void SetAmplitude(float amp) { m_amplitude = amp; }
    // Seconds from being enabled to the pop.
    void SetDelay(float seconds) { m_delayTimer = seconds; }
    // Played as the object appears.
    void SetEffect(CombineEffect* effect);
    // The sound played as the object appears; empty for none.
    void SetSound(std::string sound) { m_sound = std::move(sound); }

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    float m_amplitude = 0.4f;
    float m_delayTimer = 0;
    eng::Ref<CombineEffect> m_effect;
    float m_timer = 0;
    eng::Vector3 m_originalScale{1, 1, 1};
    std::string m_sound;
};

} // namespace fw
