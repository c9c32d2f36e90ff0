// Piece mesh: vertices straight from the outline, texture coordinates from the sprite's
// rectangle in its texture, triangles from TriangulateOutline.
#include "gameplay/PieceMesh.h"

#include "platform/geometry/PlaneGeometry.h"
#include "platform/geometry/Triangulate.h"

#include <algorithm>

namespace game
{

using eng::Vector2;

namespace
{
// The texture mapping of one point: the sprite's bounds are centred on its local origin.
Vector2 MapUv(Vector2 p, Vector2 minCoords, Vector2 maxCoords, Vector2 boundsSize, bool rotated, bool hFlipped,
              bool vFlipped)
{
    const Vector2 d = maxCoords - minCoords;
    float u = boundsSize.x != 0.0f ? p.x / boundsSize.x + 0.5f : 0.5f;
    float v = boundsSize.y != 0.0f ? p.y / boundsSize.y + 0.5f : 0.5f;
    if (hFlipped)
        u = 1.0f - u;
    if (vFlipped)
        v = 1.0f - v;
    if (rotated)
        return {minCoords.x + d.x * v, maxCoords.y - d.y * (1.0f - u)};
    return {minCoords.x + d.x * u, minCoords.y + d.y * v};
}
} // namespace

PieceMesh BuildPieceMesh(std::span<const Vector2> polygon, Vector2 minCoords, Vector2 maxCoords, Vector2 boundsSize,
                         bool rotated, bool hFlipped, bool vFlipped)
{
    PieceMesh mesh;
    const size_t n = polygon.size();
    mesh.vertices.reserve(n);
    mesh.uvs.reserve(n);
    mesh.colors.assign(n, eng::Color::White());
    for (const Vector2 p : polygon)
    {
        mesh.vertices.push_back({p.x, p.y, 0.0f});
        mesh.uvs.push_back(MapUv(p, minCoords, maxCoords, boundsSize, rotated, hFlipped, vFlipped));
    }
    mesh.triangles = eng::TriangulateOutline(polygon);
    return mesh;
}

TriangleList TrianglesOf(std::span<const Vector2> polygon)
{
    TriangleList out;
    const std::vector<int> idx = eng::TriangulateOutline(polygon);
    out.reserve(idx.size());
    for (int i : idx)
        out.push_back(polygon[static_cast<size_t>(i)]);
    return out;
}

TriangleList ClipTriangles(const TriangleList& tris, Vector2 s, Vector2 e, bool left)
{
    TriangleList out;
    out.reserve(tris.size() + tris.size() / 2);
    const double sign = left ? 1.0 : -1.0;
    for (size_t t = 0; t + 2 < tris.size(); t += 3)
    {
        const Vector2 in[3] = {tris[t], tris[t + 1], tris[t + 2]};
        // Which corners stay is decided by the exact side, as the outline's split decides it.
        double d[3];
        bool keep[3];
        int kept = 0;
        for (int k = 0; k < 3; ++k)
        {
            d[k] = eng::plane::Det(s, e, in[k]) * sign;
            keep[k] = eng::plane::Side(s, e, in[k]) * sign >= 0;
            kept += keep[k] ? 1 : 0;
        }
        if (kept == 3)
        {
            out.insert(out.end(), in, in + 3);
            continue;
        }
        if (kept == 0)
            continue;
        // One pass of polygon clipping against the half-plane: a triangle or a quad remains.
        Vector2 poly[4];
        int n = 0;
        for (int k = 0; k < 3; ++k)
        {
            const int j = (k + 1) % 3;
            if (keep[k])
                poly[n++] = in[k];
            if (keep[k] != keep[j])
            {
                const double f = d[k] == d[j] ? 0.0 : std::clamp(d[k] / (d[k] - d[j]), 0.0, 1.0);
                poly[n++] = {static_cast<float>(in[k].x + (double(in[j].x) - in[k].x) * f),
                             static_cast<float>(in[k].y + (double(in[j].y) - in[k].y) * f)};
            }
        }
        for (int k = 1; k + 1 < n; ++k) // convex: a fan keeps the triangle's winding
            out.insert(out.end(), {poly[0], poly[k], poly[k + 1]});
    }
    return out;
}

PieceMesh BuildPieceMeshFromTriangles(const TriangleList& tris, Vector2 minCoords, Vector2 maxCoords,
                                      Vector2 boundsSize, bool rotated, bool hFlipped, bool vFlipped)
{
    PieceMesh mesh;
    const size_t n = tris.size() - tris.size() % 3;
    mesh.vertices.reserve(n);
    mesh.uvs.reserve(n);
    mesh.colors.assign(n, eng::Color::White());
    mesh.triangles.reserve(n);
    for (size_t i = 0; i < n; ++i)
    {
        mesh.vertices.push_back({tris[i].x, tris[i].y, 0.0f});
        mesh.uvs.push_back(MapUv(tris[i], minCoords, maxCoords, boundsSize, rotated, hFlipped, vFlipped));
        mesh.triangles.push_back(static_cast<int>(i));
    }
    return mesh;
}

} // namespace game
