// An item of a snapping list: the list scales the items by their distance from its centre.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace game
{

class SnapItem : public eng::Component
{
  public:
    // The item's size as a factor of its own scale; drawn so from the next frame step on.
    void SetScaleFactor(float factor) { m_scaleFactor = factor; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    float m_scaleFactor = 1;
    eng::Vector3 m_originalScale{1, 1, 1};
    float m_appliedFactor = 1;
};

// Marks the items of a circular scroll list.
class CircularScrollItem : public eng::Component
{
};

} // namespace game
