// The centroid marker: keeps its object on the centre of a piece.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <vector>

namespace eng
{
class PolygonCollider2D;
} // namespace eng

namespace game
{

// Keeps its object on the area centroid of a polygon collider.
class FollowCentroid : public eng::Component
{
  public:
    eng::Ref<eng::PolygonCollider2D> m_polygonCollider;
    static eng::Vector3 GetCentroidPoint(const std::vector<eng::Vector2>& nodes, int count);

  protected:
    void Update() override;
};

} // namespace game
