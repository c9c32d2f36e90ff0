// The endless challenge's icon on the home page: it rests for ten seconds, then wiggles for
// two (six and a quarter swings, from 10 degrees down to none), every twelve seconds. The
// slower sister of the menu icons' wiggle.
#pragma once

#include "platform/core/Component.h"

namespace game
{

class FireIconWiggle : public eng::Component
{
  public:
    static constexpr float REST = 10.0f;
    static constexpr float PERIOD = 12.0f;

    // The icon's turn (degrees) at `timer` seconds into a period, coming from `z`, for a frame of `dt`.
    static float AngleAt(float timer, float z, float dt);

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    float m_timer = 0;
};

} // namespace game
