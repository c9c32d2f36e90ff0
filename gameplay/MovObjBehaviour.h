// A motion that slides the object along a direction at a steady speed.
#pragma once

#include "framework/Motion.h"
#include "gameplay/ObjectBehaviour.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

#include <vector>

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
