// A motion that rocks the object to and fro about a centre angle.
#pragma once

#include "gameplay/ObjectBehaviour.h"
#include "platform/core/Math.h"

namespace game
{

class RotLimitObjBehaviour : public ObjectBehaviour
{
  public:
    eng::Vector2 m_angle; // x: centre angle, y: amplitude
    float m_speed = 1;

  protected:
    void OnEnable() override;
    void Update() override;
};

} // namespace game
