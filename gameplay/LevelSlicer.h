// The level's cut: one cut per swipe, and the two pieces launched apart. Also the centroid marker.
#pragma once

#include "gameplay/SliceEngine.h"
#include "platform/core/Component.h"

#include <vector>

namespace game
{

class LevelSlicer : public eng::Component
{
  public:
    struct MousePosition
    {
        eng::Vector3 m_WorldPosition;
        float m_Time = 0;
    };

    std::vector<SliceInfo> m_SlicedSpriteInfo;
    std::vector<MousePosition> m_MousePositions;

    // True when at least one object was cut.
    bool Slice(eng::Vector3 startPos, eng::Vector3 endPos);
};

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
