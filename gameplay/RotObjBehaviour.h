// A motion that turns the object steadily.
#pragma once

#include "gameplay/ObjectBehaviour.h"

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
