// A badge that pops up over a cut ("WOW!") and shrinks away: each time it is shown it starts
// at its authored size, holds it for 0.8 s, then loses 30 % of its size every frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game
{

class WowPopup : public eng::Component
{
  public:
    static constexpr float kHoldSeconds = 0.8f;
    static constexpr float kShrinkPerFrame = 0.7f;

    // How long it has shown since it was last enabled.
    float shownFor() const { return m_timer; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    float m_timer = 0;
    eng::Vector3 m_originalScale{1, 1, 1}; // the size it was authored at
};

} // namespace game
