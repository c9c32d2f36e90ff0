// Outline split, piece acceptance, areas, point in polygon and centroid. Sums run in double so
// that the percentages shown to the player do not drift on long outlines.
#include "gameplay/SliceGeometry.h"

#include "platform/core/Log.h"
#include "platform/geometry/PlaneGeometry.h"

#include <algorithm>
#include <cmath>

namespace game
{

using eng::Vector2;
using eng::Vector3;

float SliceGeometry::CalculateDeterminant2x3(Vector2 start, Vector2 end, Vector2 point)
{
    return static_cast<float>(eng::plane::Det(start, end, point));
}

namespace
{
// Adds p to a piece's points as the split writes them, into a buffer kept between cuts (room
// for every point and a crossing on every edge, so the walk never checks for room), and grows
// the piece's shoelace sum: taken from its first point, in the order eng::plane::SignedArea
// takes it, so the area is the same to the last bit.
inline void AddToPiece(Vector2* points, size_t& count, double& sum, Vector2 p)
{
    points[count] = p;
    if (count >= 2)
    {
        const double ox = points[0].x, oy = points[0].y;
        const Vector2 last = points[count - 1];
        const double px = static_cast<double>(last.x) - ox, py = static_cast<double>(last.y) - oy;
        const double qx = static_cast<double>(p.x) - ox, qy = static_cast<double>(p.y) - oy;
        sum += px * qy - qx * py;
    }
    ++count;
}

// As SliceGeometry::GetArea of a list of `count` points with shoelace sum `sum`.
float UnsignedArea(size_t count, double sum) { return count < 3 ? 0.0f : static_cast<float>(std::fabs(sum * 0.5)); }
} // namespace

SliceSplit SliceGeometry::SplitOutline(std::span<const Vector2> outline, Vector2 localStart, Vector2 localEnd)
{
    static thread_local OutlineSides unused; // scratch room reused by each cut on this thread, no state
    return SplitOutline(outline, localStart, localEnd, unused);
}

SliceSplit SliceGeometry::SplitOutline(std::span<const Vector2> outline, Vector2 localStart, Vector2 localEnd,
                                       OutlineSides& sides)
{
    SliceSplit out;
    const size_t n = outline.size();
    sides.side.resize(n);
    sides.det.resize(n);
    if (n == 0)
        return out;
    signed char* const side = sides.side.data();
    double* const det = sides.det.data();
    static thread_local std::vector<Vector2> roomA, roomB; // scratch room reused by each cut on this thread, no state
    if (roomA.size() < 2 * n)
    {
        roomA.resize(2 * n);
        roomB.resize(2 * n);
    }
    Vector2* const a = roomA.data();
    Vector2* const b = roomB.data();
    size_t na = 0, nb = 0;
    double sumA = 0, sumB = 0, whole = 0;

    // One rule decides both the sides and the crossings: the exact side of each point. A point
    // on the line is a crossing of both its edges, and no rounding can drop it. The areas are
    // summed on the way, the whole outline's as eng::plane::SignedArea sums it.
    const double ox = outline[0].x, oy = outline[0].y;
    const eng::plane::SideAndDet first = eng::plane::SideOf(localStart, localEnd, outline[0]);
    int sv = first.side;
    double dv = first.det;
    for (size_t k = 0; k < n; ++k)
    {
        side[k] = static_cast<signed char>(sv);
        det[k] = dv;
        const Vector2 v = outline[k];
        const Vector2 w = outline[k + 1 < n ? k + 1 : 0];
        if (k >= 1 && k + 1 < n)
        {
            const double px = static_cast<double>(v.x) - ox, py = static_cast<double>(v.y) - oy;
            const double qx = static_cast<double>(w.x) - ox, qy = static_cast<double>(w.y) - oy;
            whole += px * qy - qx * py;
        }
        const eng::plane::SideAndDet at = eng::plane::SideOf(localStart, localEnd, w);
        const int sw = at.side;
        const double dw = at.det;
        if (sv > 0)
            AddToPiece(a, na, sumA, v);
        else
            AddToPiece(b, nb, sumB, v);
        // Most edges stay on one side; only the others can meet the line.
        if (sv * sw <= 0)
            if (const std::optional<Vector2> p = eng::plane::EdgeMeetsLine(v, w, sv, sw, dv, dw))
            {
                AddToPiece(a, na, sumA, *p);
                AddToPiece(b, nb, sumB, *p);
            }
        sv = sw;
        dv = dw;
    }
    out.a.assign(a, a + na);
    out.b.assign(b, b + nb);
    out.areaA = UnsignedArea(na, sumA);
    out.areaB = UnsignedArea(nb, sumB);
    out.outlineArea = UnsignedArea(n, whole);
    return out;
}

bool SliceGeometry::AreVerticesAcceptable(std::span<const Vector2> vertices, bool logWarnings)
{
    return IsPieceAcceptable(vertices.size(), vertices.size() < 3 ? 0.0f : GetArea(vertices), logWarnings);
}

bool SliceGeometry::IsPieceAcceptable(size_t count, float area, bool logWarnings)
{
    if (count < 3)
    {
        if (logWarnings)
            eng::LogWarning(kWarnInsufficientVertices);
        return false;
    }
    if (area < kMinimumArea)
    {
        if (logWarnings)
            eng::LogWarning(kWarnBelowMinimumArea);
        return false;
    }
    return true;
}

float SliceGeometry::GetArea(std::span<const Vector2> vertices)
{
    return static_cast<float>(std::fabs(eng::plane::SignedArea(vertices)));
}

float SliceGeometry::GetArea(std::span<const Vector2> vertices, int length)
{
    const size_t n = vertices.size();
    if (n < 2 || length == 0 || length == 1 || length < -1)
        return 0.0f;
    if (length == -1 || static_cast<size_t>(length) >= n)
        return GetArea(vertices);
    const size_t m = static_cast<size_t>(length);
    double sum = 0.0;
    for (size_t i = 0; i < m; ++i)
    {
        const Vector2 before = vertices[i == 0 ? m - 1 : i - 1];
        // With only a prefix counted, its last point looks at the next element of the array.
        const Vector2 after = vertices[i + 1];
        sum += static_cast<double>(vertices[i].y) * (static_cast<double>(before.x) - after.x);
    }
    return static_cast<float>(std::fabs(sum) * 0.5);
}

float SliceGeometry::Area(std::span<const Vector2> points)
{
    return static_cast<float>(eng::plane::SignedArea(points));
}

bool SliceGeometry::IsPointInsidePolygon(Vector2 pos, std::span<const Vector2> polygon)
{
    return eng::plane::InsideByWinding(pos, polygon);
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
