// A motion that carries the object round a circle.
#pragma once

#include "framework/Motion.h"
#include "gameplay/ObjectBehaviour.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

#include <vector>

namespace game
{

class CircleObjBehaviour : public ObjectBehaviour
{
  public:
    float m_speed = 1;
    float m_radius = 0.5f;

  protected:
    void Update() override;
};

} // namespace game
