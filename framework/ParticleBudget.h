// Trims the particle budget of an effect: once, when the object first wakes, every emitter on
// it and below it keeps PARTICLE_DETAILS of its maximum particle count.
#pragma once

#include "platform/core/Component.h"

namespace fw
{

class ParticleBudget : public eng::Component
{
  public:
    static constexpr float PARTICLE_DETAILS = 0.85f;

  protected:
    void Awake() override;

  private:
    bool m_awoken = false;
};

} // namespace fw
