/*
 * Recomputes the centroid of the collider's points on every update and moves its own object there;
 * without a collider the object stays where it is.
 */
#include "gameplay/FollowCentroid.h"

#include "gameplay/SliceGeometry.h"
#include "platform/physics/PolygonCollider2D.h"

namespace game
{

using eng::Vector3;

Vector3 FollowCentroid::GetCentroidPoint(const std::vector<eng::Vector2>& nodes, int count)
{
    return SliceGeometry::GetCentroidPoint(nodes, count);
}

void FollowCentroid::Update()
{
    eng::PolygonCollider2D* col = m_polygonCollider.Get();
    if (!col)
        return;
    const auto& pts = col->points();
    const Vector3 c = GetCentroidPoint(pts, static_cast<int>(pts.size()));
    // The centroid is added as a plain offset to the collider's position.
    transform()->SetPosition(col->transform()->position() + Vector3{c.x, c.y, 0});
}

} // namespace game
