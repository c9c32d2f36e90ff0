// Triangles for a piece's outline. A piece of a concave object may hold several regions joined
// along the cut line by zero-width bridges, with collinear and repeated points.
#pragma once

#include "platform/core/Math.h"

#include <span>
#include <vector>

namespace eng
{

// Index triples into `polygon` that cover exactly the area it encloses. Every triangle winds
// opposite to the outline (clockwise, y up, for a counter-clockwise outline). When the fan around
// point 0 already covers the outline exactly (no fan triangle winds against the outline, decided
// exactly; always so for a convex outline) the fan (0, k+1, k), k = 1 .. n-2, is returned as it
// is, degenerate triangles included. Otherwise the outline is taken apart into simple loops (at
// points it passes twice and points lying on its edges, where bridges and touching regions
// meet), each loop is ear-clipped, and degenerate triangles are left out; an outline that crosses
// itself or holds a hole is ear-clipped whole. Fewer than three points, no area or non-finite
// coordinates give no triangles.
std::vector<int> TriangulateOutline(std::span<const eng::Vector2> polygon);

} // namespace eng
