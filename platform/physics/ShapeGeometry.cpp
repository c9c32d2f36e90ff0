#include "platform/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

namespace eng
{

namespace
{
float Cross(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f * (1.0f + std::max(std::fabs(a), std::fabs(b))); }
bool Near(Vector2 a, Vector2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }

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

float SignedArea(const std::vector<Vector2>& pts)
{
    const size_t n = pts.size();
    if (n < 3)
        return 0;
    // Relative to the first point, which keeps the sum accurate far from the origin.
    double sum = 0;
    const Vector2 o = pts[0];
    for (size_t i = 1; i + 1 < n; ++i)
    {
        const Vector2 p = pts[i] - o, q = pts[i + 1] - o;
        sum += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return static_cast<float>(sum * 0.5);
}

std::vector<Vector2> CleanLoop(const std::vector<Vector2>& points, float minSpacing, float minArea)
{
    std::vector<Vector2> out;
    out.reserve(points.size());
    const float min2 = minSpacing * minSpacing;
    for (Vector2 p : points)
    {
        if (!Finite(p))
            return {};
        if (out.empty() || (p - out.back()).SqrMagnitude() > min2)
            out.push_back(p);
    }
    while (out.size() > 1 && (out.back() - out.front()).SqrMagnitude() <= min2)
        out.pop_back();
    if (out.size() < 3)
        return {};
    const float area = SignedArea(out);
    if (!(std::fabs(area) > minArea))
        return {};
    if (area < 0)
        std::reverse(out.begin(), out.end());
    return out;
}

std::vector<std::array<Vector2, 3>> Triangulate(const std::vector<Vector2>& loop, float minEdge, float minArea)
{
    std::vector<std::array<Vector2, 3>> tris;
    if (loop.size() < 3)
        return tris;
    const float minEdge2 = minEdge * minEdge;
    auto emit = [&](Vector2 a, Vector2 b, Vector2 c)
    {
        if (Cross(a, b, c) * 0.5f < minArea)
            return;
        if ((b - a).SqrMagnitude() < minEdge2 || (c - b).SqrMagnitude() < minEdge2 || (a - c).SqrMagnitude() < minEdge2)
            return;
        tris.push_back({a, b, c});
    };
    auto inTriangle = [](Vector2 q, Vector2 a, Vector2 b, Vector2 c)
    { return Cross(a, b, q) >= 0 && Cross(b, c, q) >= 0 && Cross(c, a, q) >= 0; };

    std::vector<Vector2> ring(loop);
    tris.reserve(ring.size());
    while (ring.size() > 3)
    {
        const size_t m = ring.size();
        bool clipped = false;
        size_t flattest = 0;
        float flattestCross = INFINITY;
        for (size_t k = 0; k < m && !clipped; ++k)
        {
            const size_t ip = (k + m - 1) % m, in = (k + 1) % m;
            const Vector2 A = ring[ip], B = ring[k], C = ring[in];
            const float cr = Cross(A, B, C);
            if (std::fabs(cr) < flattestCross)
            {
                flattestCross = std::fabs(cr);
                flattest = k;
            }
            // A corner on a straight run (or a zero-width spike) goes without a triangle.
            if (std::fabs(cr) <= 1e-6f * (B - A).Magnitude() * (C - B).Magnitude())
            {
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
                clipped = true;
                break;
            }
            if (cr < 0)
                continue;
            bool blocked = false;
            for (size_t j = 0; j < m && !blocked; ++j)
            {
                if (j == ip || j == k || j == in)
                    continue;
                const Vector2 Q = ring[j];
                if (Q == A || Q == B || Q == C)
                    continue;
                blocked = inTriangle(Q, A, B, C);
            }
            if (blocked)
                continue;
            emit(A, B, C);
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
            clipped = true;
        }
        if (!clipped)
        {
            // No ear: the outline crosses itself. Cut off its flattest corner so the loop ends.
            const size_t k = flattest, ip = (k + m - 1) % m, in = (k + 1) % m;
            emit(ring[ip], ring[k], ring[in]);
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
    emit(ring[0], ring[1], ring[2]);
    return tris;
}

bool InsideLoop(Vector2 p, const std::vector<Vector2>& loop)
{
    int wn = 0;
    const size_t n = loop.size();
    for (size_t i = 0; i < n; ++i)
    {
        const Vector2 a = loop[i], b = loop[(i + 1) % n];
        const float isLeft = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        if (a.y <= p.y)
        {
            if (b.y > p.y && isLeft > 0)
                ++wn;
        }
        else if (b.y <= p.y && isLeft < 0)
            --wn;
    }
    return wn != 0;
}

} // namespace shape2d
} // namespace eng
