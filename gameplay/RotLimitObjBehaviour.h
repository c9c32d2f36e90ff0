// A motion that rocks the object to and fro about a centre angle.
#pragma once

#include "gameplay/ObjectBehaviour.h"
#include "platform/core/Math.h"

namespace game
{

class RotLimitObjBehaviour : public ObjectBehaviour
{
  public:
    struct Parts
    {
        eng::Vector2 angle; // x: centre angle, y: amplitude
        float speed = 1;
    };
    void Assemble(const Parts& parts);

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    eng::Vector2 m_angle;
    float m_speed = 1;
};

} // namespace game
