// Plain 2D geometry behind the colliders' physics shapes: outlines cleaned so the physics engine
// accepts them, triangles for a body's mass, and point-in-outline tests. No physics engine types.
#pragma once

#include "platform/core/Math.h"

#include <array>
#include <vector>

namespace eng
{

// The physics engine's linear slop: points closer than this are one point to it.
constexpr float kPhysicsLinearSlop = 0.005f;

// A 2D affine map: p -> (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2D
{
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The longer of the two mapped unit axes: how a circle's radius scales.
    float MaxAxisScale() const;
    bool IsFinite() const;
};

// The shapes of one collider in its body's frame.
struct ShapeGeometry
{
    struct Circle
    {
        Vector2 center;
        float radius = 0;
    };
    std::vector<std::vector<Vector2>> loops;  // closed outlines, counter-clockwise, cleaned (CleanLoop)
    std::vector<std::vector<Vector2>> convex; // convex polygons of 3 to 8 points, counter-clockwise
    std::vector<Circle> circles;

    bool empty() const { return loops.empty() && convex.empty() && circles.empty(); }
    // Equal within a small tolerance, so float noise on a moving body does not rebuild its shapes.
    bool NearlyEquals(const ShapeGeometry& o) const;
};

namespace shape2d
{

// Signed area by the shoelace sum; positive for counter-clockwise outlines.
float SignedArea(const std::vector<Vector2>& pts);

// The outline as the physics engine can take it: a point closer than minSpacing to the last kept
// one is dropped (so is a closing point that repeats the first), and the result runs
// counter-clockwise. Empty when a point is not finite, fewer than 3 points remain or the area is
// at most minArea.
std::vector<Vector2> CleanLoop(const std::vector<Vector2>& points, float minSpacing, float minArea);

// The outline's triangles (TriangulateOutline), as counter-clockwise triangles for a
// counter-clockwise outline. Triangles with an edge shorter than minEdge or an area below minArea
// are left out. A self-crossing outline still ends, with a rough cover.
std::vector<std::array<Vector2, 3>> Triangulate(const std::vector<Vector2>& ccwLoop, float minEdge, float minArea);

// Winding-number test against a closed outline (either winding).
bool InsideLoop(Vector2 p, const std::vector<Vector2>& loop);

} // namespace shape2d
} // namespace eng
