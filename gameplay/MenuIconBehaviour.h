// The menu icon wiggle.
#pragma once

#include "platform/core/Component.h"

namespace game
{

// Hooks enabling, disabling and the frame update, keeping one float per icon that starts at zero.
class MenuIconBehaviour : public eng::Component
{
  public:
    static constexpr float TIMER = 3.0f;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    float m_timer = 0;
};

} // namespace game
