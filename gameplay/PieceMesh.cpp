// Piece mesh: vertices straight from the outline, texture coordinates from the sprite's
// rectangle in its texture, triangles from TriangulateOutline.
#include "gameplay/PieceMesh.h"

#include "gameplay/SliceGeometry.h"

#include "platform/geometry/PlaneGeometry.h"
#include "platform/geometry/Triangulate.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>
#include <type_traits>

namespace game
{

using eng::Vector2;

namespace
{
// The texture mapping of a point: the sprite's bounds are centred on its local origin, and its
// rectangle in the texture may be flipped or turned. Each texture coordinate is a linear function
// of one of the point's coordinates, worked out once for a whole mesh.
struct UvMap
{
    float ux = 0, uy = 0, uc = 0; // u = ux * x + uy * y + uc
    float vx = 0, vy = 0, vc = 0;

    UvMap(Vector2 minCoords, Vector2 maxCoords, Vector2 boundsSize, bool rotated, bool hFlipped, bool vFlipped)
    {
        const Vector2 d = maxCoords - minCoords;
        // Within the bounds, 0..1: a = sa * x + ca (along x), b = sb * y + cb (along y).
        float sa = boundsSize.x != 0.0f ? 1.0f / boundsSize.x : 0.0f, ca = 0.5f;
        float sb = boundsSize.y != 0.0f ? 1.0f / boundsSize.y : 0.0f, cb = 0.5f;
        if (hFlipped)
            sa = -sa, ca = 1.0f - ca;
        if (vFlipped)
            sb = -sb, cb = 1.0f - cb;
        if (rotated)
        {
            // u from b, v = max.y - d.y * (1 - a)
            uy = d.x * sb, uc = minCoords.x + d.x * cb;
            vx = d.y * sa, vc = maxCoords.y - d.y * (1.0f - ca);
        }
        else
        {
            ux = d.x * sa, uc = minCoords.x + d.x * ca;
            vy = d.y * sb, vc = minCoords.y + d.y * cb;
        }
    }
    Vector2 operator()(Vector2 p) const { return {ux * p.x + uy * p.y + uc, vx * p.x + vy * p.y + vc}; }
};
} // namespace

PieceMesh BuildPieceMesh(std::span<const Vector2> polygon, Vector2 minCoords, Vector2 maxCoords, Vector2 boundsSize,
                         bool rotated, bool hFlipped, bool vFlipped)
{
    PieceMesh mesh;
    const size_t n = polygon.size();
    mesh.vertices.reserve(n);
    mesh.uvs.reserve(n);
    mesh.colors.assign(n, eng::Color::White());
    const UvMap map(minCoords, maxCoords, boundsSize, rotated, hFlipped, vFlipped);
    for (const Vector2 p : polygon)
    {
        mesh.vertices.push_back({p.x, p.y, 0.0f});
        mesh.uvs.push_back(map(p));
    }
    mesh.triangles = eng::TriangulateOutline(polygon);
    return mesh;
}

namespace
{
// Whether the outline is convex: it never turns against its winding, and it turns once round
// in all (not twice, as a star drawn in one stroke does).
bool IsConvex(std::span<const Vector2> p, int winding)
{
    const size_t n = p.size();
    double turned = 0;
    for (size_t k = 0; k < n; ++k)
    {
        const Vector2 a = p[k], b = p[(k + 1) % n], c = p[(k + 2) % n];
        if (eng::plane::SideOf(a, b, c).side * winding < 0)
            return false;
        const double ux = double(b.x) - a.x, uy = double(b.y) - a.y, vx = double(c.x) - b.x, vy = double(c.y) - b.y;
        turned += std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    }
    return std::fabs(turned) < 3 * eng::kPi;
}

// The convex outline's points i..j closed by the chord j -> i, triangulated by halving: the
// triangle on the chord reaches the middle point, and each side of it is done the same way. A
// line then crosses only a few triangles, where a fan makes it cross up to half of them.
void Halve(int i, int j, std::vector<int>& out)
{
    while (j - i >= 2)
    {
        const int m = i + (j - i) / 2;
        out.insert(out.end(), {i, j, m}); // against the outline's winding, as TriangulateOutline
        Halve(i, m, out);
        i = m;
    }
}
} // namespace

TriangleList TrianglesOf(std::span<const Vector2> polygon)
{
    TriangleList t;
    t.points.assign(polygon.begin(), polygon.end());
    const double area = eng::plane::SignedArea(polygon);
    const size_t n = polygon.size();
    bool finite = true;
    for (const Vector2 p : polygon)
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
    if (n >= 4 && finite && area != 0.0 && IsConvex(polygon, area > 0 ? 1 : -1))
    {
        t.corners.reserve(3 * (n - 2));
        Halve(0, static_cast<int>(n) - 1, t.corners);
    }
    else
    {
        t.corners = eng::TriangulateOutline(polygon);
    }
    return t;
}

namespace
{
// Where one piece's points and corners are written during a split: plain pointers into buffers
// sized for the most a cut can make (every parent point, and two new points and two triangles
// for each triangle the line crosses), so the walk never checks for room. A local value, so
// the compiler keeps it in registers.
struct PieceWriter
{
    int* index; // a parent point's index in the piece, -1 while unused
    Vector2* points;
    int* corners;
    int pointCount;

    // The piece's index of parent point i, adding the point on its first use. Without a branch:
    // first uses come in no order a predictor could learn. The point is written before it is
    // known to be new, so the buffer has one spare place.
    int Use(const Vector2* parent, int i)
    {
        const int k = index[i];
        points[pointCount] = parent[i];
        const bool fresh = k < 0;
        const int at = fresh ? pointCount : k;
        index[i] = at;
        pointCount += fresh;
        return at;
    }

    void Whole(const Vector2* parent, int a, int b, int c)
    {
        const int ia = Use(parent, a), ib = Use(parent, b), ic = Use(parent, c);
        corners[0] = ia;
        corners[1] = ib;
        corners[2] = ic;
        corners += 3;
    }

    // One pass of polygon clipping against the half-plane: a triangle or a quad remains. `sign`
    // is +1 for the left side (which keeps corners on or left of the line), -1 for the right;
    // crossing[k] is where edge c[k] -> c[k + 1] meets the line, if its ends' sides differ.
    void Clip(const Vector2* parent, const signed char* side, const int (&c)[3], const Vector2 (&crossing)[3], int sign)
    {
        const bool keep[3] = {side[c[0]] * sign >= 0, side[c[1]] * sign >= 0, side[c[2]] * sign >= 0};
        int poly[4];
        int n = 0;
        for (int k = 0; k < 3; ++k)
        {
            if (keep[k])
                poly[n++] = Use(parent, c[k]);
            if (keep[k] != keep[k == 2 ? 0 : k + 1])
            {
                poly[n++] = pointCount;
                points[pointCount++] = crossing[k];
            }
        }
        for (int k = 1; k + 1 < n; ++k) // convex: a fan keeps the triangle's winding
        {
            corners[0] = poly[0];
            corners[1] = poly[k];
            corners[2] = poly[k + 1];
            corners += 3;
        }
    }
};

// One piece's buffers, kept between cuts so a cut allocates only its results.
struct PieceRoom
{
    std::vector<int> index;
    std::vector<Vector2> points;
    std::vector<int> corners;

    PieceWriter Begin(size_t parentPoints, size_t triangles)
    {
        index.assign(parentPoints, -1);
        if (points.size() < parentPoints + 2 * triangles + 1)
            points.resize(parentPoints + 2 * triangles + 1);
        if (corners.size() < 6 * triangles)
            corners.resize(6 * triangles);
        return {index.data(), points.data(), corners.data(), 0};
    }

    // The piece's own lists, allocated once at their exact size.
    void Finish(const PieceWriter& w, TriangleList& out) const
    {
        out.points.assign(points.data(), points.data() + w.pointCount);
        out.corners.assign(corners.data(), static_cast<const int*>(w.corners));
    }
};

struct SplitScratch
{
    std::vector<signed char> side; // of every point: +1 left of the line, -1 right, 0 on it
    std::vector<double> det;       // and its distance, scaled
    PieceRoom piece[2];            // left, right
};
} // namespace

void SplitTriangles(const TriangleList& tris, Vector2 s, Vector2 e, TriangleList* left, TriangleList* right,
                    const OutlineSides* known)
{
    static thread_local SplitScratch scratch; // scratch room reused by each cut on this thread, no state
    const size_t np = tris.points.size(), nc = tris.corners.size() - tris.corners.size() % 3;
    const Vector2* const parent = tris.points.data();
    // Which corners stay is decided by the exact side, as the outline's split decides it.
    const signed char* side;
    const double* det;
    if (known && known->side.size() == np && known->det.size() == np)
    {
        side = known->side.data();
        det = known->det.data();
    }
    else
    {
        scratch.side.resize(np);
        scratch.det.resize(np);
        for (size_t i = 0; i < np; ++i)
        {
            const eng::plane::SideAndDet at = eng::plane::SideOf(s, e, parent[i]);
            scratch.side[i] = static_cast<signed char>(at.side);
            scratch.det[i] = at.det;
        }
        side = scratch.side.data();
        det = scratch.det.data();
    }
    PieceWriter l = scratch.piece[0].Begin(left ? np : 0, left ? nc / 3 : 0);
    PieceWriter r = scratch.piece[1].Begin(right ? np : 0, right ? nc / 3 : 0);
    // Both pieces in one walk over the triangles: a triangle wholly on a side is copied to it,
    // one the line crosses is clipped for each side it reaches.
    const int* const corner = tris.corners.data();
    bool ok = true;
    for (size_t t = 0; t < nc; t += 3)
    {
        const int c[3] = {corner[t], corner[t + 1], corner[t + 2]};
        if ((static_cast<size_t>(c[0]) >= np) | (static_cast<size_t>(c[1]) >= np) | (static_cast<size_t>(c[2]) >= np))
        {
            ok = false; // a corner that is not one of the points makes no piece on either side
            break;
        }
        const int s0 = side[c[0]], s1 = side[c[1]], s2 = side[c[2]];
        const int lowest = std::min({s0, s1, s2}), highest = std::max({s0, s1, s2});
        // Most triangles lie wholly on one side.
        if (lowest > 0)
        {
            if (left)
                l.Whole(parent, c[0], c[1], c[2]);
            continue;
        }
        if (highest < 0)
        {
            if (right)
                r.Whole(parent, c[0], c[1], c[2]);
            continue;
        }
        // The line touches or crosses it. A side that keeps every corner (those on the line
        // included) takes it whole, the other clips it. Each edge whose ends' sides differ meets
        // the line once, at the same point for both pieces: taken from the edge's lower-numbered
        // end, so the two triangles on an edge make the same point and meet without a crack.
        if (lowest == 0 && highest == 0)
        {
            if (left)
                l.Whole(parent, c[0], c[1], c[2]);
            if (right)
                r.Whole(parent, c[0], c[1], c[2]);
            continue;
        }
        Vector2 crossing[3];
        for (int k = 0; k < 3; ++k)
        {
            const int j = k == 2 ? 0 : k + 1;
            if (side[c[k]] == side[c[j]])
                continue;
            const int lo = std::min(c[k], c[j]), hi = std::max(c[k], c[j]);
            const double dl = det[lo], dh = det[hi];
            const double f = dl == dh ? 0.0 : std::clamp(dl / (dl - dh), 0.0, 1.0);
            const Vector2 a = parent[lo], b = parent[hi];
            crossing[k] = {static_cast<float>(a.x + (double(b.x) - a.x) * f),
                           static_cast<float>(a.y + (double(b.y) - a.y) * f)};
        }
        if (left)
        {
            if (lowest == 0)
                l.Whole(parent, c[0], c[1], c[2]);
            else
                l.Clip(parent, side, c, crossing, 1);
        }
        if (right)
        {
            if (highest == 0)
                r.Whole(parent, c[0], c[1], c[2]);
            else
                r.Clip(parent, side, c, crossing, -1);
        }
    }
    for (auto [out, w, room] : {std::tuple{left, &l, &scratch.piece[0]}, std::tuple{right, &r, &scratch.piece[1]}})
        if (out)
        {
            if (ok)
                room->Finish(*w, *out);
            else
                out->clear();
        }
}

namespace
{
// Walks a point list handing out f(point): a forward iterator, so a vector assigned from two of
// them is allocated once at its size and filled in one pass, with no clearing pass first.
template <class F> struct MappedPoints
{
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::invoke_result_t<const F&, Vector2>;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = value_type;

    const Vector2* at;
    const F* f;

    value_type operator*() const { return (*f)(*at); }
    MappedPoints& operator++()
    {
        ++at;
        return *this;
    }
    MappedPoints operator++(int)
    {
        MappedPoints old = *this;
        ++at;
        return old;
    }
    bool operator==(const MappedPoints& o) const { return at == o.at; }
};

template <class T, class F> void AssignMapped(std::vector<T>& out, const std::vector<Vector2>& points, const F& f)
{
    const Vector2* const begin = points.data();
    out.assign(MappedPoints<F>{begin, &f}, MappedPoints<F>{begin + points.size(), &f});
}
} // namespace

PieceMesh BuildPieceMeshFromTriangles(const TriangleList& tris, Vector2 minCoords, Vector2 maxCoords,
                                      Vector2 boundsSize, bool rotated, bool hFlipped, bool vFlipped)
{
    PieceMesh mesh;
    const UvMap map(minCoords, maxCoords, boundsSize, rotated, hFlipped, vFlipped);
    AssignMapped(mesh.vertices, tris.points, [](Vector2 p) { return eng::Vector3{p.x, p.y, 0.0f}; });
    AssignMapped(mesh.uvs, tris.points, map);
    mesh.colors.assign(tris.points.size(), eng::Color::White());
    mesh.triangles.assign(tris.corners.begin(),
                          tris.corners.end() - static_cast<std::ptrdiff_t>(tris.corners.size() % 3));
    return mesh;
}

} // namespace game
