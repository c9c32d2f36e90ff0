// A motion that carries the object round a circle.
#pragma once

#include "gameplay/ObjectBehaviour.h"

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
