// Piece mesh: vertices straight from the outline, texture coordinates from the sprite's
// rectangle in its texture, triangles from TriangulateOutline.
#include "gameplay/PieceMesh.h"

#include "platform/geometry/PlaneGeometry.h"
#include "platform/geometry/Triangulate.h"

#include <algorithm>
#include <cmath>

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
// The work space of a split, kept between cuts so a cut allocates only its results.
struct SplitScratch
{
    std::vector<eng::plane::SideAndDet> sides; // of every point
    std::vector<int> leftIndex, rightIndex;    // a point's index in each piece, -1 while unused
};

// Builds one piece: whole triangles are copied, crossed ones clipped. `sign` is +1 for the left
// side (which keeps corners on or left of the line), -1 for the right. False when a corner is
// not one of the points.
bool BuildSide(const TriangleList& tris, const std::vector<eng::plane::SideAndDet>& sides, int sign,
               std::vector<int>& index, TriangleList& out)
{
    const size_t np = tris.points.size(), nc = tris.corners.size() - tris.corners.size() % 3;
    index.assign(np, -1);
    out.points.clear();
    out.points.reserve(np / 2 + 16);
    out.corners.clear();
    out.corners.reserve(nc + 12);
    std::vector<int>& corner = out.corners;
    const Vector2* pts = tris.points.data();
    auto use = [&](int i)
    {
        int& k = index[static_cast<size_t>(i)];
        if (k < 0)
        {
            k = static_cast<int>(out.points.size());
            out.points.push_back(pts[i]);
        }
        return k;
    };
    for (size_t t = 0; t < nc; t += 3)
    {
        const int c[3] = {tris.corners[t], tris.corners[t + 1], tris.corners[t + 2]};
        if (static_cast<size_t>(c[0]) >= np || static_cast<size_t>(c[1]) >= np || static_cast<size_t>(c[2]) >= np)
        {
            out.clear();
            return false;
        }
        const bool keep[3] = {sides[static_cast<size_t>(c[0])].side * sign >= 0,
                              sides[static_cast<size_t>(c[1])].side * sign >= 0,
                              sides[static_cast<size_t>(c[2])].side * sign >= 0};
        const int kept = keep[0] + keep[1] + keep[2];
        if (kept == 0)
            continue;
        if (kept == 3)
        {
            const int a = use(c[0]), b = use(c[1]), d = use(c[2]);
            corner.push_back(a);
            corner.push_back(b);
            corner.push_back(d);
            continue;
        }
        // One pass of polygon clipping against the half-plane: a triangle or a quad remains.
        int poly[4];
        int n = 0;
        for (int k = 0; k < 3; ++k)
        {
            const int j = k == 2 ? 0 : k + 1;
            if (keep[k])
                poly[n++] = use(c[k]);
            if (keep[k] != keep[j])
            {
                // From the lower-numbered end, so the two triangles on this edge make the same
                // point and meet without a crack.
                const int lo = std::min(c[k], c[j]), hi = std::max(c[k], c[j]);
                const double dl = sides[static_cast<size_t>(lo)].det, dh = sides[static_cast<size_t>(hi)].det;
                const double f = dl == dh ? 0.0 : std::clamp(dl / (dl - dh), 0.0, 1.0);
                const Vector2 a = pts[lo], b = pts[hi];
                poly[n++] = static_cast<int>(out.points.size());
                out.points.push_back({static_cast<float>(a.x + (double(b.x) - a.x) * f),
                                      static_cast<float>(a.y + (double(b.y) - a.y) * f)});
            }
        }
        for (int k = 1; k + 1 < n; ++k) // convex: a fan keeps the triangle's winding
        {
            corner.push_back(poly[0]);
            corner.push_back(poly[k]);
            corner.push_back(poly[k + 1]);
        }
    }
    return true;
}
} // namespace

void SplitTriangles(const TriangleList& tris, Vector2 s, Vector2 e, TriangleList* left, TriangleList* right)
{
    static thread_local SplitScratch scratch;
    const size_t np = tris.points.size();
    // Which corners stay is decided by the exact side, as the outline's split decides it.
    scratch.sides.resize(np);
    for (size_t i = 0; i < np; ++i)
        scratch.sides[i] = eng::plane::SideOf(s, e, tris.points[i]);
    // Corners that are not among the points make no piece on either side.
    const bool ok = (!left || BuildSide(tris, scratch.sides, 1, scratch.leftIndex, *left)) &&
                    (!right || BuildSide(tris, scratch.sides, -1, scratch.rightIndex, *right));
    if (!ok)
    {
        if (left)
            left->clear();
        if (right)
            right->clear();
    }
}

TriangleList ClipTriangles(const TriangleList& tris, Vector2 s, Vector2 e, bool left)
{
    TriangleList out;
    SplitTriangles(tris, s, e, left ? &out : nullptr, left ? nullptr : &out);
    return out;
}

PieceMesh BuildPieceMeshFromTriangles(const TriangleList& tris, Vector2 minCoords, Vector2 maxCoords,
                                      Vector2 boundsSize, bool rotated, bool hFlipped, bool vFlipped)
{
    PieceMesh mesh;
    const size_t n = tris.points.size();
    mesh.vertices.resize(n);
    mesh.uvs.resize(n);
    mesh.colors.assign(n, eng::Color::White());
    const UvMap map(minCoords, maxCoords, boundsSize, rotated, hFlipped, vFlipped);
    eng::Vector3* v = mesh.vertices.data();
    Vector2* uv = mesh.uvs.data();
    for (size_t i = 0; i < n; ++i)
    {
        const Vector2 p = tris.points[i];
        v[i] = {p.x, p.y, 0.0f};
        uv[i] = map(p);
    }
    mesh.triangles.assign(tris.corners.begin(),
                          tris.corners.end() - static_cast<std::ptrdiff_t>(tris.corners.size() % 3));
    return mesh;
}

} // namespace game
