// Closed-polygon geometry in double precision.
#include "platform/geometry/PolygonOps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace eng
{

namespace
{

double Cross(PointD o, PointD a, PointD b) { return plane::Det(o, a, b); }

// Zero and NaN both give 0, so IsSimplePolygon reads a 0 as "on one line".
int Sign(double v) { return (v > 0) - (v < 0); }

// Closed segments a-b and c-d share at least one point.
bool SegmentsTouch(PointD a, PointD b, PointD c, PointD d)
{
    return plane::SegmentsTouch(a, b, c, d, [](PointD p, PointD q, PointD r) { return plane::Side(p, q, r); });
}

} // namespace

double SignedArea(const PolygonD& poly) { return plane::SignedArea(poly); }

double Perimeter(const PolygonD& poly)
{
    // The index wraps with % n, so the closing edge from the last point to the first is included.
    // An empty polygon gives 0, and two points count their distance twice.
    double sum = 0;
    for (size_t i = 0, n = poly.size(); i < n; ++i)
        sum += std::hypot(poly[(i + 1) % n].x - poly[i].x, poly[(i + 1) % n].y - poly[i].y);
    return sum;
}

// Projects p onto the line through a and b, clamps the position to the segment and measures from
// there. For p (5, 3), a (0, 0), b (4, 0), t is 20 / 16 = 1.25, clamped to 1, so the distance is
// taken from b: hypot(1, 3).
double DistanceToSegment(PointD p, PointD a, PointD b)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    // A zero-length segment would divide by zero; t = 0 measures to a instead.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double DistanceToBoundary(PointD p, const PolygonD& poly)
{
    // Stays infinite for a polygon without points.
    double best = INFINITY;
    for (size_t i = 0, n = poly.size(); i < n; ++i)
        best = std::min(best, DistanceToSegment(p, poly[i], poly[(i + 1) % n]));
    return best;
}

// Even-odd test: a ray from p towards +x flips the state at each edge it crosses, so the winding
// direction doesn't matter.
bool PointInPolygon(PointD p, const PolygonD& poly)
{
    bool inside = false;
    for (size_t i = 0, n = poly.size(), j = n - 1; i < n; j = i++)
    {
        const PointD& a = poly[i];
        const PointD& b = poly[j];
        // The two strict comparisons differ only when the edge spans p's height, so a horizontal
        // edge never reaches the division, and a ray through a corner between a rising and another
        // rising edge counts once.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool IsSimplePolygon(const PolygonD& poly)
{
    const size_t n = poly.size();
    if (n < 3)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (poly[i] == poly[(i + 1) % n])
            return false;
    for (size_t i = 0; i < n; ++i)
    {
        PointD a = poly[i], b = poly[(i + 1) % n];
        for (size_t j = i + 1; j < n; ++j)
        {
            PointD c = poly[j], d = poly[(j + 1) % n];
            bool nextTo = j == i + 1;
            // The last edge ends at point 0, where edge 0 starts. In a triangle every pair of
            // edges is therefore a neighbour pair.
            bool wrapNextTo = i == 0 && j == n - 1;
            if (nextTo || wrapNextTo)
            {
                // Neighbours share one corner; they must not fold back over each other.
                PointD shared = nextTo ? b : a;
                PointD p = nextTo ? a : b; // far end of edge i
                PointD q = nextTo ? d : c; // far end of edge j
                // Collinear far ends with a positive dot product lie on the same side of the
                // shared corner, which is a fold. A negative one is a straight continuation and is
                // allowed.
                if (Sign(Cross(shared, p, q)) == 0 &&
                    (p.x - shared.x) * (q.x - shared.x) + (p.y - shared.y) * (q.y - shared.y) > 0)
                    return false;
                continue;
            }
            if (SegmentsTouch(a, b, c, d))
                return false;
        }
    }
    return true;
}

PolygonD SimplifyClosed(const PolygonD& ring, double tolerance)
{
    const size_t n = ring.size();
    if (n <= 3)
        return ring;
    // Split the ring at two far-apart points and simplify both chains.
    size_t i0 = 0;
    for (size_t i = 1; i < n; ++i)
        if (ring[i].x < ring[i0].x || (ring[i].x == ring[i0].x && ring[i].y < ring[i0].y))
            i0 = i;
    size_t i1 = i0;
    double far = -1;
    for (size_t i = 0; i < n; ++i)
    {
        double d = std::hypot(ring[i].x - ring[i0].x, ring[i].y - ring[i0].y);
        if (d > far)
            far = d, i1 = i;
    }
    std::vector<char> keep(n, 0);
    keep[i0] = keep[i1] = 1;
    // Ranges over unwrapped indices: [a, b] with b > a, point k is ring[k % n].
    std::vector<std::pair<size_t, size_t>> stack;
    // With n = 6, i0 = 4 and i1 = 1, j1 is 7 and the ranges are [4, 7] and [7, 10]: points 4, 5,
    // 0, 1 and then 1, 2, 3, 4.
    size_t j1 = i1 > i0 ? i1 : i1 + n;
    stack.push_back({i0, j1});
    stack.push_back({j1, i0 + n});
    while (!stack.empty())
    {
        auto [a, b] = stack.back();
        stack.pop_back();
        if (b <= a + 1)
            continue;
        const PointD& pa = ring[a % n];
        const PointD& pb = ring[b % n];
        double worst = -1;
        size_t at = a;
        for (size_t k = a + 1; k < b; ++k)
        {
            double d = DistanceToSegment(ring[k % n], pa, pb);
            if (d > worst)
                worst = d, at = k;
        }
        // The farthest point splits the range. When it is within the tolerance all points between
        // are dropped, so a thin ring can shrink to its two split points; callers must check the
        // size.
        if (worst > tolerance)
        {
            keep[at % n] = 1;
            stack.push_back({a, at});
            stack.push_back({at, b});
        }
    }
    PolygonD out;
    // Kept points are copied unchanged in index order, whatever order the stack was worked in. The
    // outline tracer's Simplify relies on both to map them back to ring indices.
    for (size_t i = 0; i < n; ++i)
        if (keep[i])
            out.push_back(ring[i]);
    return out;
}

PolygonD DropClosePoints(const PolygonD& poly, double minSpacing)
{
    PolygonD out;
    for (const PointD& p : poly)
        if (out.empty() || std::hypot(p.x - out.back().x, p.y - out.back().y) >= minSpacing)
            out.push_back(p);
    // Trims from the end, so the first point always survives.
    while (out.size() > 1 && std::hypot(out.back().x - out.front().x, out.back().y - out.front().y) < minSpacing)
        out.pop_back();
    return out;
}

// Monotone chain: sorted points build the lower chain left to right, then the upper chain back
// again.
PolygonD ConvexHull(PolygonD pts)
{
    std::sort(pts.begin(), pts.end(), [](PointD a, PointD b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3)
        return pts;
    PolygonD hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i)
    {
        // A cross product of zero pops too, which removes collinear points.
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // The walk back starts at the second-to-last point, since the last already ends the lower
    // chain. The bound t keeps the pops from eating into that chain.
    for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;)
    {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // The upper chain ends on pts[0] again, so that repeat is cut off. Points all on one line
    // leave just the two ends.
    hull.resize(k - 1);
    return hull;
}

} // namespace eng
