// A motion that slides the object along a direction at a steady speed.
#pragma once

#include "gameplay/ObjectBehaviour.h"
#include "platform/core/Math.h"

namespace game
{

class MovObjBehaviour : public ObjectBehaviour
{
  public:
    struct Parts
    {
        eng::Vector3 direction;
        float speed = 0;
    };
    void Assemble(const Parts& parts);

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    eng::Vector3 m_direction;
    float m_speed = 0;
};

} // namespace game
