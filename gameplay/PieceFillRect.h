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
    int m_dir = 1;
    eng::Ref<eng::SpriteRenderer> m_renderer;      // the frame
    eng::Ref<eng::SpriteRenderer> m_childrenderer; // the fill

    void SetSize(eng::Vector2 size);
    float SetSizeFactor(float f);

  protected:
    void Awake() override;
};

} // namespace game
