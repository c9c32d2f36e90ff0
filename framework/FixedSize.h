// Keeps a UI picture undistorted in its box: when the image shows a new sprite, the box's
// scale is narrowed on the sprite's shorter side (a 200 x 100 sprite in a box of scale 1 gets
// scale (1, 0.5)). The sprite the image was authored with is taken to fit its box already.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"

namespace eng
{
class UiImage;
}

namespace fw
{

class FixedSize final : public eng::Component
{
  public:
    // The scale that fits a w x h sprite into a box of scale org.
    static eng::Vector3 FittedScale(eng::Vector3 org, float w, float h);
    // Fits the box to the image's sprite if that changed.
    void Refresh();

  protected:
    void Awake() override;
    void OnEnable() override;
    // A sprite swapped while the picture is shown is fitted at the end of that frame.
    void LateUpdate() override;

  private:
    eng::Ref<eng::UiImage> m_image;
    eng::Vector3 m_originalScale{1, 1, 1};
    eng::SpritePtr m_overrideSprite; // the sprite last fitted
};

} // namespace fw
