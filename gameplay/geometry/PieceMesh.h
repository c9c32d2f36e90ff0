// The textured mesh of one cut piece, as plain data for the renderer.
#pragma once

#include "platform/core/Math.h"

#include <span>
#include <vector>

struct PieceMesh
{
    std::vector<eng::Vector3> vertices; // one per outline point, z 0
    std::vector<eng::Vector2> uvs;      // 0..1 texture coordinates
    std::vector<eng::Color> colors;     // opaque white
    std::vector<int> triangles;         // index triples, see TriangulatePiece for the winding
};

// Builds the mesh for a piece outline (local space of the uncut sprite, whose bounds are centred
// on its origin). minCoords/maxCoords: the sprite's rectangle inside its texture, in 0..1;
// boundsSize: the size of the uncut sprite's bounds; the flags describe how the sprite's image
// lies in the texture. A zero bounds size maps that axis to the middle of the rectangle.
PieceMesh BuildPieceMesh(std::span<const eng::Vector2> polygon, eng::Vector2 minCoords, eng::Vector2 maxCoords,
                         eng::Vector2 boundsSize, bool rotated, bool hFlipped, bool vFlipped);
