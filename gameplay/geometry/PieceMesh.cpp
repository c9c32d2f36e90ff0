// Piece mesh: vertices straight from the outline, texture coordinates from the sprite's
// rectangle in its texture, triangles from TriangulatePiece.
#include "gameplay/geometry/PieceMesh.h"

#include "gameplay/geometry/Triangulate.h"

using eng::Vector2;

PieceMesh BuildPieceMesh(std::span<const Vector2> polygon, Vector2 minCoords, Vector2 maxCoords, Vector2 boundsSize,
                         bool rotated, bool hFlipped, bool vFlipped)
{
    PieceMesh mesh;
    const size_t n = polygon.size();
    mesh.vertices.reserve(n);
    mesh.uvs.reserve(n);
    mesh.colors.assign(n, eng::Color::White());

    const Vector2 d = maxCoords - minCoords;
    for (const Vector2 p : polygon)
    {
        mesh.vertices.push_back({p.x, p.y, 0.0f});
        // Positions centred on the origin become fractions of the uncut sprite: with a width of 4,
        // x = -2 gives 0 and x = 1 gives 0.75.
        float u = boundsSize.x != 0.0f ? p.x / boundsSize.x + 0.5f : 0.5f;
        float v = boundsSize.y != 0.0f ? p.y / boundsSize.y + 0.5f : 0.5f;
        // The flips come before the swap below, so they act on the sprite's own axes.
        if (hFlipped)
            u = 1.0f - u;
        if (vFlipped)
            v = 1.0f - v;
        // A rotated image runs v along the texture's x and u along its y, with u = 0 landing on
        // minCoords.y.
        if (rotated)
            mesh.uvs.push_back({minCoords.x + d.x * v, maxCoords.y - d.y * (1.0f - u)});
        else
            mesh.uvs.push_back({minCoords.x + d.x * u, minCoords.y + d.y * v});
    }
    // The indices refer to outline points, so vertices must keep the outline's order.
    mesh.triangles = TriangulatePiece(polygon);
    return mesh;
}
