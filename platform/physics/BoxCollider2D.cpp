/*
 * Places the box's four corners through a transform, for the world bounds and for the convex
 * polygon given to physics, so rotation and scale are taken in. Corners lists them in order around
 * the box, which the area and edge tests in CollectShape depend on.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/core/GameObject.h"
#include "platform/physics/ShapeGeometry.h"

#include <cmath>

namespace eng
{

namespace
{
std::vector<Vector2> Corners(Vector2 size, Vector2 offset)
{
    const float w = size.x * 0.5f, h = size.y * 0.5f;
    return {offset + Vector2{-w, -h}, offset + Vector2{w, -h}, offset + Vector2{w, h}, offset + Vector2{-w, h}};
}
} // namespace

Bounds BoxCollider2D::bounds() const
{
    const Transform* t = transform();
    const float z = t->position().z;
    Bounds b{};
    bool first = true;
    for (Vector2 p : Corners(size, offset))
    {
        Vector3 w = t->TransformPoint(p);
        w.z = z;
        // Starting from the first corner keeps the world origin out of the bounds.
        if (first)
            b = {w, {}};
        else
            b.Encapsulate(w);
        first = false;
    }
    return b;
}

void BoxCollider2D::CollectShape(const Affine2D& toHost, ShapeGeometry& out) const
{
    constexpr float slop = kPhysicsLinearSlop;
    std::vector<Vector2> pts;
    for (Vector2 p : Corners(size, offset))
        pts.push_back(toHost.Apply(p));
    float area = shape2d::SignedArea(pts);
    // NaN would pass the size tests below, since its comparisons are false.
    if (!std::isfinite(area))
        return;
    if (area < 0)
    {
        // A mirroring transform reverses the winding; swapping corners 1 and 3 restores it.
        std::swap(pts[1], pts[3]);
        area = -area;
    }
    // Too thin or too small for a solid shape.
    if (area <= slop * slop || (pts[1] - pts[0]).Magnitude() <= slop || (pts[3] - pts[0]).Magnitude() <= slop)
        return;
    out.convex.push_back(std::move(pts));
}

void BoxCollider2D::ShapeKey(float& p0, float& p1, uint64_t& revision) const
{
    p0 = size.x;
    p1 = size.y;
    revision = 0;
}

} // namespace eng
