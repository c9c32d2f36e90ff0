/*
 * Reduces a circle to a centre and one radius, scaled by the larger axis: in world space for the
 * bounds, in the host body's frame for the fixtures.
 */
#include "platform/physics/CircleCollider2D.h"

#include "platform/core/GameObject.h"
#include "platform/physics/ShapeGeometry.h"

#include <cmath>

namespace eng
{

namespace
{
float WorldRadius(const Transform& t, float r)
{
    const Vector3 s = t.lossyScale();
    return std::fabs(r) * std::max(std::fabs(s.x), std::fabs(s.y));
}
} // namespace

Bounds CircleCollider2D::bounds() const
{
    const Transform* t = transform();
    Vector3 c = t->TransformPoint(offset);
    c.z = t->position().z;
    const float r = WorldRadius(*t, radius);
    return {c, {r, r, 0}};
}

void CircleCollider2D::CollectShape(const Affine2D& toHost, ShapeGeometry& out) const
{
    const float r = std::fabs(radius) * toHost.MaxAxisScale();
    const Vector2 c = toHost.Apply(offset);
    // Written as !(r > 0) so that a NaN radius is rejected along with zero; nothing is added then,
    // and the collider has no shape.
    if (!(r > 0) || !std::isfinite(r) || !std::isfinite(c.x) || !std::isfinite(c.y))
        return;
    out.circles.push_back({c, r});
}

void CircleCollider2D::ShapeKey(float& p0, float& p1, uint64_t& revision) const
{
    p0 = radius;
    p1 = 0;
    revision = 0;
}

} // namespace eng
