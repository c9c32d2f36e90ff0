// Outline split, piece acceptance, areas, point in polygon and centroid. Sums run in double so
// that the percentages shown to the player do not drift on long outlines.
#include "gameplay/SliceGeometry.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace game
{

using eng::Vector2;
using eng::Vector3;

namespace
{

// Half the length of the dividing line, on either side of the cut's start point.
constexpr double kDividingHalfLength = 1000.0;

struct D2
{
    double x, y;
};

// Segments p1-p2 and p3-p4, end points included; parallel segments never meet; the meeting point
// is taken along p1-p2. The rule of fw::Math::LineSegmentsIntersection, but in double: the
// dividing line ends 1000 units out, where float steps are 6e-5, and a float test puts cut
// points up to 1e-4 off the line, more than the perfect-cut test allows on a unit-sized object.
bool SegmentsMeet(D2 p1, D2 p2, D2 p3, D2 p4, D2& hit)
{
    const double rx = p2.x - p1.x, ry = p2.y - p1.y;
    const double sx = p4.x - p3.x, sy = p4.y - p3.y;
    const double d = rx * sy - ry * sx;
    if (d == 0.0)
        return false;
    const double qx = p3.x - p1.x, qy = p3.y - p1.y;
    const double u = (qx * ry - qy * rx) / d;
    if (!(u >= 0.0 && u <= 1.0)) // NaN from bad input: no meeting
        return false;
    const double t = (qx * sy - qy * sx) / d;
    if (!(t >= 0.0 && t <= 1.0))
        return false;
    hit = {p1.x + rx * t, p1.y + ry * t};
    return true;
}

double Determinant(D2 s, D2 e, D2 v) { return s.x * e.y + e.x * v.y + v.x * s.y - s.y * e.x - e.y * v.x - v.y * s.x; }

} // namespace

float SliceGeometry::CalculateDeterminant2x3(Vector2 start, Vector2 end, Vector2 point)
{
    return static_cast<float>(Determinant({start.x, start.y}, {end.x, end.y}, {point.x, point.y}));
}

SliceSplit SliceGeometry::SplitOutline(std::span<const Vector2> outline, Vector2 localStart, Vector2 localEnd)
{
    SliceSplit out;
    const size_t n = outline.size();
    // Room for every point plus a few crossings, so neither list grows during the walk.
    out.a.reserve(n + 8);
    out.b.reserve(n + 8);

    const D2 s{localStart.x, localStart.y};
    const D2 e{localEnd.x, localEnd.y};
    D2 u{e.x - s.x, e.y - s.y};
    const double len = std::sqrt(u.x * u.x + u.y * u.y);
    u = len > 0.0 ? D2{u.x / len, u.y / len} : D2{0.0, 0.0};
    const D2 lineFrom{s.x - kDividingHalfLength * u.x, s.y - kDividingHalfLength * u.y};
    const D2 lineTo{s.x + kDividingHalfLength * u.x, s.y + kDividingHalfLength * u.y};

    for (size_t k = 0; k < n; ++k)
    {
        const Vector2 v = outline[k];
        const Vector2 w = outline[k + 1 < n ? k + 1 : 0];
        const D2 dv{v.x, v.y};
        if (Determinant(s, e, dv) > 0.0)
            out.a.push_back(v);
        else
            out.b.push_back(v);
        D2 hit;
        if (SegmentsMeet(dv, {w.x, w.y}, lineFrom, lineTo, hit))
        {
            const Vector2 p{static_cast<float>(hit.x), static_cast<float>(hit.y)};
            out.a.push_back(p);
            out.b.push_back(p);
        }
    }
    return out;
}

bool SliceGeometry::AreVerticesAcceptable(std::span<const Vector2> vertices, bool logWarnings)
{
    if (vertices.size() < 3)
    {
        if (logWarnings)
            eng::LogWarning(kWarnInsufficientVertices);
        return false;
    }
    if (GetArea(vertices) < kMinimumArea)
    {
        if (logWarnings)
            eng::LogWarning(kWarnBelowMinimumArea);
        return false;
    }
    return true;
}

float SliceGeometry::GetArea(std::span<const Vector2> vertices) { return GetArea(vertices, -1); }

float SliceGeometry::GetArea(std::span<const Vector2> vertices, int length)
{
    const size_t n = vertices.size();
    if (n < 2 || length == 0 || length == 1 || length < -1)
        return 0.0f;
    const size_t m = length == -1 ? n : std::min(static_cast<size_t>(length), n);
    double sum = 0.0;
    for (size_t i = 0; i < m; ++i)
    {
        const Vector2 before = vertices[i == 0 ? m - 1 : i - 1];
        // With only a prefix counted, its last point looks at the next element of the array.
        const Vector2 after = vertices[i + 1 < n ? i + 1 : 0];
        sum += static_cast<double>(vertices[i].y) * (static_cast<double>(before.x) - after.x);
    }
    return static_cast<float>(std::fabs(sum) * 0.5);
}

float SliceGeometry::Area(std::span<const Vector2> points)
{
    const size_t n = points.size();
    if (n == 0)
        return 0.0f;
    double sum = 0.0;
    Vector2 p = points[n - 1];
    for (const Vector2 q : points)
    {
        sum += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
        p = q;
    }
    return static_cast<float>(sum * 0.5);
}

bool SliceGeometry::IsPointInsidePolygon(Vector2 pos, std::span<const Vector2> polygon)
{
    const size_t n = polygon.size();
    int wn = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const Vector2 a = polygon[i];
        const Vector2 b = polygon[i + 1 < n ? i + 1 : 0];
        const double isLeft = (static_cast<double>(b.x) - a.x) * (static_cast<double>(pos.y) - a.y) -
                              (static_cast<double>(pos.x) - a.x) * (static_cast<double>(b.y) - a.y);
        if (a.y <= pos.y)
        {
            if (b.y > pos.y && isLeft > 0.0)
                ++wn;
        }
        else if (b.y <= pos.y && isLeft < 0.0)
        {
            --wn;
        }
    }
    return wn != 0;
}

Vector3 SliceGeometry::GetCentroidPoint(std::span<const Vector2> nodes, int count)
{
    if (count <= 0 || nodes.empty())
        return {0, 0, 0};
    const size_t m = std::min(static_cast<size_t>(count), nodes.size());
    double sx = 0.0, sy = 0.0, s = 0.0;
    Vector2 prev = nodes[m - 1];
    for (size_t i = 0; i < m; ++i)
    {
        const Vector2 c = nodes[i];
        const double e = static_cast<double>(prev.x) * c.y - static_cast<double>(prev.y) * c.x;
        sx += (static_cast<double>(prev.x) + c.x) * e;
        sy += (static_cast<double>(prev.y) + c.y) * e;
        s += e;
        prev = c;
    }
    const double d = 3.0 * s;
    if (d == 0.0)
        return {0, 0, 0};
    return {static_cast<float>(sx / d), static_cast<float>(sy / d), 0.0f};
}

} // namespace game
