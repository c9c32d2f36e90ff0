// The textured mesh of one cut piece, as plain data for the renderer.
#pragma once

#include "platform/core/Math.h"

#include <span>
#include <vector>

namespace game
{

struct OutlineSides;

struct PieceMesh
{
    std::vector<eng::Vector3> vertices; // one per outline point, z 0
    std::vector<eng::Vector2> uvs;      // 0..1 texture coordinates
    std::vector<eng::Color> colors;     // opaque white
    std::vector<int> triangles;         // index triples, see TriangulateOutline for the winding
};

// Builds the mesh for a piece outline (local space of the uncut sprite, whose bounds are centred
// on its origin). minCoords/maxCoords: the sprite's rectangle inside its texture, in 0..1;
// boundsSize: the size of the uncut sprite's bounds; the flags describe how the sprite's image
// lies in the texture. A zero bounds size maps that axis to the middle of the rectangle.
PieceMesh BuildPieceMesh(std::span<const eng::Vector2> polygon, eng::Vector2 minCoords, eng::Vector2 maxCoords,
                         eng::Vector2 boundsSize, bool rotated, bool hFlipped, bool vFlipped);

// Triangles over a list of points in the piece's local space: every three indices of `corners`
// make one triangle.
struct TriangleList
{
    std::vector<eng::Vector2> points;
    std::vector<int> corners;

    bool empty() const { return corners.empty(); }
    void clear()
    {
        points.clear();
        corners.clear();
    }
    bool operator==(const TriangleList&) const = default;
};

// The triangles of a whole outline, to cut it by: its points and their triangulation. A convex
// outline is triangulated so that any line crosses few of its triangles; any other as by
// BuildPieceMesh.
TriangleList TrianglesOf(std::span<const eng::Vector2> polygon);

// The parts of the triangles on either side of the line through s towards e: `left` (where the
// cut's first piece lies) and `right`; either may be null. Each triangle keeps its winding, and
// a corner on the line belongs to both sides. Triangles wholly on one side are copied; only
// those the line crosses are clipped. A piece cut from a triangulated parent is covered exactly
// by the clipped parent triangles, so a cut never has to triangulate a concave piece from
// scratch. Each piece keeps only the points its triangles use.
// `known`, when given, holds the sides of the triangles' points from this line as the outline's
// split found them (the triangles of an uncut object are over its outline's own points); it is
// used when it has one side a point.
void SplitTriangles(const TriangleList& tris, eng::Vector2 s, eng::Vector2 e, TriangleList* left, TriangleList* right,
                    const OutlineSides* known = nullptr);

// A piece mesh from ready triangles: a vertex per point, texture coordinates as for the
// outline's points (the mapping depends on position only, so the picture is the same).
PieceMesh BuildPieceMeshFromTriangles(const TriangleList& tris, eng::Vector2 minCoords, eng::Vector2 maxCoords,
                                      eng::Vector2 boundsSize, bool rotated, bool hFlipped, bool vFlipped);

} // namespace game
