// A motion that sways the object along a direction on a sine wave.
#pragma once

#include "gameplay/ObjectBehaviour.h"
#include "platform/core/Math.h"

namespace game
{

class SinObjBehaviour : public ObjectBehaviour
{
  public:
    eng::Vector3 m_dir;
    eng::Vector2 m_speed;

  protected:
    void OnEnable() override;
    void Update() override;
};

} // namespace game
