// A motion that turns the object steadily.
#pragma once

#include "gameplay/ObjectBehaviour.h"

namespace game
{

class RotObjBehaviour : public ObjectBehaviour
{
  public:
    struct Parts
    {
        float speed = 1; // turns per second
    };
    void Assemble(const Parts& parts);

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    float m_speed = 1;
};

} // namespace game
