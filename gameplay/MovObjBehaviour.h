// A motion that slides the object along a direction at a steady speed.
#pragma once

#include "gameplay/ObjectBehaviour.h"
#include "platform/core/Math.h"

namespace game
{

class MovObjBehaviour : public ObjectBehaviour
{
  public:
    eng::Vector3 m_dir;
    float m_speed = 0;

  protected:
    void OnEnable() override;
    void Update() override;
};

} // namespace game
