// Triangulation of a line renderer's polyline: a quad per segment, round joins made of
// corner vertices and round caps made of cap vertices. A pure function over plain data.
//
// Triangle count for m distinct points, c corner vertices and k cap vertices:
//   open line:  2(m-1) + (m-2)(c+1) + 2(k+1) when k > 0, else without the caps
//   loop:       2m + m(c+1)
// A join with c = 0 is a bevel (one triangle); k = 0 gives flat ends.
#pragma once

#include "platform/core/Math.h"

#include <span>
#include <vector>

namespace eng
{

struct LineStyle
{
    float startWidth = 1, endWidth = 1;
    Color startColor = Color::White(), endColor = Color::White();
    int cornerVertices = 0;
    int capVertices = 0;
    bool loop = false;
    // When above 0, joins and caps use no more arc vertices than needed for arc steps of this
    // length (the renderer passes about a pixel and a half, in world units).
    float maxArcStep = 0;
    constexpr bool operator==(const LineStyle&) const = default;
};

// uv: u runs 0..1 along the line's length, v 0..1 across it (0.5 on the centre line); origin
// bottom-left as for all UVs here.
struct LineMesh
{
    std::vector<Vector2> positions;
    std::vector<Color> colors;
    std::vector<Vector2> uv;
    std::vector<int> indices;
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    void Clear()
    {
        positions.clear();
        colors.clear();
        uv.clear();
        indices.clear();
    }
};

// Builds the triangles of the polyline. Consecutive points closer than 1e-6 count as one; for
// a loop the last point equal to the first is dropped. Fewer than two distinct points draw
// nothing. Widths and colours are interpolated by the fraction of the length travelled.
void BuildLineMesh(std::span<const Vector2> points, const LineStyle& style, LineMesh& out);

} // namespace eng
