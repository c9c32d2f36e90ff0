// The plane geometry every part of the game shares: which side of a line a point lies on,
// where segments and lines meet, the shoelace area and the winding-number test. The cut, the
// physics outlines, the outline tracer and the level tools all decide with these, so a point
// that one of them finds on a line, every other one finds there too.
#pragma once

#include "platform/core/Math.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

namespace eng
{

// A point of the double-precision polygons the outline tracer and the level tools work on.
struct PointD
{
    double x = 0, y = 0;
    bool operator==(const PointD&) const = default;
};

using PolygonD = std::vector<PointD>; // closed: the last point joins the first

namespace plane
{

// Twice the signed area of the triangle a, b, p in double: positive when p lies left of the
// directed line a -> b. Use it for distances and interpolation; decide sides with Side.
double Det(Vector2 a, Vector2 b, Vector2 p);
double Det(PointD a, PointD b, PointD p);

// Which side of the directed line a -> b the point p lies on: +1 left, -1 right, 0 on the line.
// Exact for float points: every product of two floats is exact in double, and the sum of the
// six is signed without rounding, so a point on a line is found on it however long the line.
// Points that are not finite give 0.
int Side(Vector2 a, Vector2 b, Vector2 p);
// The sign of Det for double points (the tools' polygons; rounding may hide a near-zero sign).
int Side(PointD a, PointD b, PointD p);

// Side and Det of one point at once, for loops over many points: the side is read from the
// determinant wherever rounding cannot have turned its sign (nearly everywhere), and decided by
// Side otherwise, so it is always the exact side.
struct SideAndDet
{
    int side = 0;
    double det = 0;
};
inline SideAndDet SideOf(Vector2 a, Vector2 b, Vector2 p)
{
    const double ax = a.x, ay = a.y;
    const double l = (double(b.x) - ax) * (double(p.y) - ay), r = (double(b.y) - ay) * (double(p.x) - ax);
    const double d = l - r;
    // The rounding of the two differences, the two products and the difference stays below this
    // share of |l| + |r| (the usual bound of the orientation test).
    constexpr double kBound = (3.0 + 16.0 * DBL_EPSILON) * DBL_EPSILON;
    const double bound = kBound * (std::fabs(l) + std::fabs(r));
    if (d > bound)
        return {1, d};
    if (-d > bound)
        return {-1, d};
    return {Side(a, b, p), d};
}

// Where the edge v -> w meets a line, from the sides of its ends (sv, sw from Side) and their
// determinants (dv, dw from Det): the end itself when it lies on the line, else the point in
// between. None when both ends lie strictly on one side, or both on the line (an edge along the
// line does not meet it).
std::optional<Vector2> EdgeMeetsLine(Vector2 v, Vector2 w, int sv, int sw, double dv, double dw);

// Segments p1-p2 and p3-p4, end points included, decided by Side: they meet when neither lies
// strictly on one side of the other's line. Collinear segments (a segment of no length among
// them) never meet. The meeting point is an end point when one lies on the other segment's
// line, else the point along p1-p2. None for points that are not finite.
std::optional<Vector2> SegmentCrossing(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4);

// Whether q lies in the box spanned by p and r (for q on the line through p and r).
template <class P> bool InBox(P p, P q, P r)
{
    return q.x <= std::max(p.x, r.x) && q.x >= std::min(p.x, r.x) && q.y <= std::max(p.y, r.y) &&
           q.y >= std::min(p.y, r.y);
}

// Whether closed segments a-b and c-d share a point, with `side(p, q, r)` the side of r from the
// line p -> q (any encoding that gives 0 for collinear and distinct values for the two sides).
// Collinear overlaps count.
template <class P, class SideOf> bool SegmentsTouch(P a, P b, P c, P d, SideOf side)
{
    const int o1 = side(a, b, c), o2 = side(a, b, d), o3 = side(c, d, a), o4 = side(c, d, b);
    if (o1 != o2 && o3 != o4)
        return true;
    return (o1 == 0 && InBox(a, c, b)) || (o2 == 0 && InBox(a, d, b)) || (o3 == 0 && InBox(c, a, d)) ||
           (o4 == 0 && InBox(c, b, d));
}

// The shoelace sum over the closed list, in double, taken from the first point so that outlines
// far from the origin keep their precision: positive for counter-clockwise points (y up).
// Fewer than three points give 0.
template <class P> double SignedArea(std::span<const P> pts)
{
    const size_t n = pts.size();
    if (n < 3)
        return 0.0;
    const double ox = pts[0].x, oy = pts[0].y;
    double sum = 0.0;
    for (size_t i = 1; i + 1 < n; ++i)
    {
        const double px = static_cast<double>(pts[i].x) - ox, py = static_cast<double>(pts[i].y) - oy;
        const double qx = static_cast<double>(pts[i + 1].x) - ox, qy = static_cast<double>(pts[i + 1].y) - oy;
        sum += px * qy - qx * py;
    }
    return sum * 0.5;
}
template <class P> double SignedArea(const std::vector<P>& pts) { return SignedArea(std::span<const P>(pts)); }

// Winding-number test against a closed outline of either winding; points on the boundary may
// fall either way. An empty outline holds nothing.
template <class P, class Q> bool InsideByWinding(Q pos, std::span<const P> polygon)
{
    const size_t n = polygon.size();
    const double x = pos.x, y = pos.y;
    int wn = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const double ax = polygon[i].x, ay = polygon[i].y;
        const double bx = polygon[i + 1 < n ? i + 1 : 0].x, by = polygon[i + 1 < n ? i + 1 : 0].y;
        const double isLeft = (bx - ax) * (y - ay) - (x - ax) * (by - ay);
        if (ay <= y)
        {
            if (by > y && isLeft > 0.0)
                ++wn;
        }
        else if (by <= y && isLeft < 0.0)
        {
            --wn;
        }
    }
    return wn != 0;
}

} // namespace plane
} // namespace eng
