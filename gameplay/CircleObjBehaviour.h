// A motion that carries the object round a circle.
#pragma once

#include "gameplay/ObjectBehaviour.h"

namespace game
{

class CircleObjBehaviour : public ObjectBehaviour
{
  public:
    struct Parts
    {
        float speed = 1;
        float radius = 0.5f;
    };
    void Assemble(const Parts& parts);

  protected:
    void Update() override;

  private:
    float m_speed = 1;
    float m_radius = 0.5f;
};

} // namespace game
