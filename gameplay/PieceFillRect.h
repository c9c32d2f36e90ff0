#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace eng
{
class SpriteRenderer;
} // namespace eng

namespace game
{

// A rectangle that fills up during a piece's count-up.
class PieceFillRect : public eng::Component
{
  public:
    // The authored parts; without them the frame is the object's own renderer and the fill
    // its first child's.
    struct Parts
    {
        int direction = 1; // 1: the fill grows from the top, -1: from the bottom
        eng::SpriteRenderer* frame = nullptr;
        eng::SpriteRenderer* fill = nullptr;
    };
    void Assemble(const Parts& parts);

    void SetSize(eng::Vector2 size);
    float SetSizeFactor(float f);

  protected:
    void Awake() override;

  private:
    int m_direction = 1;
    eng::Ref<eng::SpriteRenderer> m_frame;
    eng::Ref<eng::SpriteRenderer> m_fill;
};

} // namespace game
