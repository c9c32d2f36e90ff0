#include "gameplay/LineMath.h"

#include "platform/geometry/PlaneGeometry.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace LineMath
{

using eng::Vector2;
using eng::Vector3;

Vector3 ClosestPointOnLine(Vector3 a, Vector3 b, Vector3 point)
{
    const Vector3 u = (b - a).Normalized();
    const float d = Vector3::Distance(a, b);
    const float t = Vector3::Dot(u, point - a);
    if (t <= 0)
        return a;
    if (t >= d)
        return b;
    return a + u * t;
}

int orientation(Vector2 p, Vector2 q, Vector2 r)
{
    // Truncated as a float rather than cast to int, so far-off points cannot overflow.
    const float v = std::trunc((q.y - p.y) * (r.x - q.x) - (q.x - p.x) * (r.y - q.y));
    if (v > 0)
        return 1;
    if (v < 0)
        return 2;
    return 0;
}

bool doIntersect(Vector2 p1, Vector2 q1, Vector2 p2, Vector2 q2)
{
    // Passing our own orientation makes its truncation apply to crossings as well.
    return eng::plane::SegmentsTouch(p1, q1, p2, q2, orientation);
}

float GetAngle(Vector3 fromPos, Vector3 toPos, Vector3 forwardDir)
{
    const Vector3 d = (toPos - fromPos).Normalized();
    const Vector3 right{forwardDir.y, -forwardDir.x, 0}; // forwardDir turned by -90 degrees about z
    // Rounding can push the dot product just past 1, where acos gives NaN, hence the clamp.
    const float a = std::acos(std::clamp(Vector3::Dot(d, forwardDir), -1.0f, 1.0f));
    // With forward pointing up, a target straight to the right gives -90.
    return (Vector3::Dot(d, right) > 0 ? -a : a) * 57.29578f;
}

} // namespace LineMath

} // namespace game
