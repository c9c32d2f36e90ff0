// Shows its image's sprite nine-sliced: the borders (left, bottom, right, top, in texture
// pixels) keep their size and the middle stretches with the box. Made once, when it starts,
// from the same texture and rectangle.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

namespace fw
{

class SlicedImage final : public eng::Component
{
  public:
    // The borders that keep their size; before it starts.
    void SetBorder(eng::SpriteBorder border) { m_border = border; }

  protected:
    void Start() override;

  private:
    eng::SpriteBorder m_border;
    bool m_started = false;
};

} // namespace fw
