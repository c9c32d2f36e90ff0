// The menu icon wiggle.
#pragma once

#include "framework/Motion.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

#include <vector>

namespace game
{

class MenuIconBehaviour : public eng::Component
{
  public:
    static constexpr float TIMER = 3.0f;
    float m_timer = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

} // namespace game
