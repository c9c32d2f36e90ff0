// A motion that turns the object steadily.
#pragma once

#include "framework/Motion.h"
#include "gameplay/ObjectBehaviour.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

#include <vector>

namespace game
{

class RotObjBehaviour : public ObjectBehaviour
{
  public:
    float m_speed = 1; // turns per second

  protected:
    void OnEnable() override;
    void Update() override;
};

} // namespace game
