#include "gameplay/LineMath.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace LineMath
{

using eng::Vector2;
using eng::Vector3;

Vector3 ClosestPointOnLine(Vector3 vA, Vector3 vB, Vector3 vPoint)
{
    const Vector3 u = (vB - vA).Normalized();
    const float d = Vector3::Distance(vA, vB);
    const float t = Vector3::Dot(u, vPoint - vA);
    if (t <= 0)
        return vA;
    if (t >= d)
        return vB;
    return vA + u * t;
}

bool onSegment(Vector2 p, Vector2 q, Vector2 r)
{
    return q.x <= std::max(p.x, r.x) && q.x >= std::min(p.x, r.x) && q.y <= std::max(p.y, r.y) &&
           q.y >= std::min(p.y, r.y);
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
    const int o1 = orientation(p1, q1, p2);
    const int o2 = orientation(p1, q1, q2);
    const int o3 = orientation(p2, q2, p1);
    const int o4 = orientation(p2, q2, q1);
    if (o1 != o2 && o3 != o4)
        return true;
    return (o1 == 0 && onSegment(p1, p2, q1)) || (o2 == 0 && onSegment(p1, q2, q1)) ||
           (o3 == 0 && onSegment(p2, p1, q2)) || (o4 == 0 && onSegment(p2, q1, q2));
}

float GetAngle(Vector3 fromPos, Vector3 toPos, Vector3 forwardDir)
{
    const Vector3 d = (toPos - fromPos).Normalized();
    const Vector3 right{forwardDir.y, -forwardDir.x, 0}; // forwardDir turned by -90 degrees about z
    const float a = std::acos(std::clamp(Vector3::Dot(d, forwardDir), -1.0f, 1.0f));
    return (Vector3::Dot(d, right) > 0 ? -a : a) * 57.29578f;
}

} // namespace LineMath

} // namespace game
