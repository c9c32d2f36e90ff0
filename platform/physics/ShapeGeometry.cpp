/*
 * Cleans outlines, cuts them into triangles, tests points against them and compares finished
 * shapes with a tolerance. CleanLoop comes first for a raw outline: it drops near-repeated points
 * and turns the loop counter-clockwise, the winding that Triangulate needs for its area test. The
 * functions keep no state, and an outline that cannot be used gives an empty list instead of an
 * error.
 */
#include "platform/physics/ShapeGeometry.h"

#include "platform/geometry/PlaneGeometry.h"
#include "platform/geometry/Triangulate.h"

#include <algorithm>
#include <cmath>

namespace eng
{

namespace
{
// Twice the signed area of triangle abc, positive when it runs counter-clockwise.
float Cross(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// The tolerance grows with the values: about 0.00001 near 0, but about 0.001 near 100.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f * (1.0f + std::max(std::fabs(a), std::fabs(b))); }
bool Near(Vector2 a, Vector2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }

// Points are compared in order, so the same outline begun at another corner counts as different.
bool NearLists(const std::vector<std::vector<Vector2>>& a, const std::vector<std::vector<Vector2>>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (a[i].size() != b[i].size())
            return false;
        for (size_t k = 0; k < a[i].size(); ++k)
            if (!Near(a[i][k], b[i][k]))
                return false;
    }
    return true;
}

bool Finite(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }
} // namespace

float Affine2D::MaxAxisScale() const { return std::max(std::hypot(a, b), std::hypot(c, d)); }

bool Affine2D::IsFinite() const
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(tx) &&
           std::isfinite(ty);
}

bool ShapeGeometry::NearlyEquals(const ShapeGeometry& o) const
{
    if (!NearLists(loops, o.loops) || !NearLists(convex, o.convex) || circles.size() != o.circles.size())
        return false;
    for (size_t i = 0; i < circles.size(); ++i)
        if (!Near(circles[i].center, o.circles[i].center) || !Near(circles[i].radius, o.circles[i].radius))
            return false;
    return true;
}

namespace shape2d
{

float SignedArea(const std::vector<Vector2>& pts) { return static_cast<float>(plane::SignedArea(pts)); }

std::vector<Vector2> CleanLoop(const std::vector<Vector2>& points, float minSpacing, float minArea)
{
    std::vector<Vector2> out;
    out.reserve(points.size());
    const float min2 = minSpacing * minSpacing;
    for (Vector2 p : points)
    {
        if (!Finite(p))
            return {};
        // The distance is taken from the last kept point, not the last input point, so many tiny
        // steps still add up. With a spacing of 0.005 and x at 0, 0.003 and 0.006, the middle
        // point goes and the third stays.
        if (out.empty() || (p - out.back()).SqrMagnitude() > min2)
            out.push_back(p);
    }
    // Several points at the end may lie close to the first one, hence a loop and not a single
    // test.
    while (out.size() > 1 && (out.back() - out.front()).SqrMagnitude() <= min2)
        out.pop_back();
    if (out.size() < 3)
        return {};
    const float area = SignedArea(out);
    // The negated test also refuses an area that is NaN.
    if (!(std::fabs(area) > minArea))
        return {};
    if (area < 0)
        std::reverse(out.begin(), out.end());
    return out;
}

std::vector<std::array<Vector2, 3>> Triangulate(const std::vector<Vector2>& loop, float minEdge, float minArea)
{
    std::vector<std::array<Vector2, 3>> tris;
    const std::vector<int> idx = TriangulateOutline(loop);
    tris.reserve(idx.size() / 3);
    const float minEdge2 = minEdge * minEdge;
    for (size_t t = 0; t + 2 < idx.size(); t += 3)
    {
        // The triangles wind against the outline: (a, c, b) runs counter-clockwise again.
        const Vector2 a = loop[static_cast<size_t>(idx[t])], b = loop[static_cast<size_t>(idx[t + 2])],
                      c = loop[static_cast<size_t>(idx[t + 1])];
        // Half the cross product is the signed area, so with a positive minArea a clockwise
        // triangle is left out as well.
        if (Cross(a, b, c) * 0.5f < minArea)
            continue;
        if ((b - a).SqrMagnitude() < minEdge2 || (c - b).SqrMagnitude() < minEdge2 || (a - c).SqrMagnitude() < minEdge2)
            continue;
        tris.push_back({a, b, c});
    }
    return tris;
}

bool InsideLoop(Vector2 p, const std::vector<Vector2>& loop) { return plane::InsideByWinding(p, std::span(loop)); }

} // namespace shape2d
} // namespace eng
