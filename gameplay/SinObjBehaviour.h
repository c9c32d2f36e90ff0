// A motion that sways the object along a direction on a sine wave.
#pragma once

#include "gameplay/ObjectBehaviour.h"
#include "platform/core/Math.h"

namespace game
{

class SinObjBehaviour : public ObjectBehaviour
{
  public:
    struct Parts
    {
        eng::Vector3 direction;
        eng::Vector2 speed; // per axis
    };
    void Assemble(const Parts& parts);

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    eng::Vector3 m_direction;
    eng::Vector2 m_speed;
};

} // namespace game
