// A collider given by one or more closed outlines of local points. The point lists are kept
// exactly as given (order, duplicates and all); only the physics shapes built from them drop
// points that are too close together, and an outline with fewer than 3 distinct points or no
// area gets no shape.
#pragma once

#include "platform/physics/Collider2D.h"

#include <vector>

namespace eng
{

class PolygonCollider2D final : public Collider2D
{
  public:
    PolygonCollider2D();

    // Path 0.
    const std::vector<Vector2>& points() const { return m_paths[0]; }
    void SetPoints(std::vector<Vector2> pts) { SetPath(0, std::move(pts)); }

    int pathCount() const { return static_cast<int>(m_paths.size()); }
    // At least 1; new paths start empty.
    void SetPathCount(int n);
    // An index out of range logs and gives an empty path.
    const std::vector<Vector2>& GetPath(int i) const;
    // An index out of range logs and changes nothing.
    void SetPath(int i, std::vector<Vector2> pts);
    int GetTotalPointCount() const;

    Bounds bounds() const override;

  protected:
    void CollectShape(const Affine2D& toHost, ShapeGeometry& out) const override;
    void ShapeKey(float& p0, float& p1, uint64_t& revision) const override;

  private:
    std::vector<std::vector<Vector2>> m_paths;
    uint64_t m_revision = 1;
};

} // namespace eng
