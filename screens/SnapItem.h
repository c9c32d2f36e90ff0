// An item of a snapping list: the list marks the item that sits at its centre as the current
// one and scales the items by their distance from it. The item keeps how long it has been the
// current one.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace eng
{
class RectTransform;
class Transform;
} // namespace eng

namespace game
{

class SnapItem : public eng::Component
{
  public:
    int m_nID = -1;
    eng::Ref<eng::RectTransform> m_rectTM;
    eng::Ref<eng::Transform> m_TM;
    bool m_isCurrItem = false;
    float m_scaleFactor = 1;
    eng::Vector3 m_orgScale{1, 1, 1};

    float GetTimeSinceSelected() const { return m_timeSinceSelected; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    float m_timeSinceSelected = 0;
    float m_appliedFactor = 1;
};

// Marks the items of a circular scroll list.
class CircularScrollItem : public eng::Component
{
};

} // namespace game
