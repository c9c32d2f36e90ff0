// The plane geometry of a cut: splitting an outline along a line, the acceptance of a piece,
// areas, point in polygon and the area centroid. Pure functions on point lists; the slicer
// component calls them in the local space of the object it cuts.
#pragma once

#include "platform/core/Math.h"

#include <span>
#include <string_view>
#include <vector>

namespace game
{

// The two point lists of a split outline, both in the outline's order and winding, and the
// areas the cut needs, summed during the split exactly as GetArea sums them.
struct SliceSplit
{
    std::vector<eng::Vector2> a; // left of the cut direction
    std::vector<eng::Vector2> b; // right of it, or on the line
    float areaA = 0;             // GetArea(a)
    float areaB = 0;             // GetArea(b)
    float outlineArea = 0;       // GetArea of the whole outline
};

// The exact side of each outline point from a cut's line (+1 left, -1 right, 0 on it) and its
// determinant (eng::plane::SideOf), as a split found them: the outline's triangles are then cut
// by the same decisions without working them out again.
struct OutlineSides
{
    std::vector<signed char> side;
    std::vector<double> det;
};

struct SliceGeometry
{
    // A piece with less area than this (square units of the object's local space) is refused.
    static constexpr float kMinimumArea = 0.0001f;
    static constexpr std::string_view kWarnInsufficientVertices = "Vertices rejected - insufficient vertices";
    static constexpr std::string_view kWarnBelowMinimumArea = "Vertices rejected - below minimum area";

    // Positive when point lies left of the directed line start->end, negative right, 0 on it.
    static float CalculateDeterminant2x3(eng::Vector2 start, eng::Vector2 end, eng::Vector2 point);

    // Splits the outline along the line through localStart and localEnd. Every point left of it
    // (by the exact side test) goes to a, the others to b; where an edge meets the line the
    // meeting point is appended to a and then to b. A point on the line is the meeting point of
    // both its edges; an edge along the line meets it nowhere.
    static SliceSplit SplitOutline(std::span<const eng::Vector2> outline, eng::Vector2 localStart,
                                   eng::Vector2 localEnd);
    // The same, also keeping the side of every point in `sides`.
    static SliceSplit SplitOutline(std::span<const eng::Vector2> outline, eng::Vector2 localStart,
                                   eng::Vector2 localEnd, OutlineSides& sides);

    // At least three points and at least kMinimumArea. A refusal writes its warning to the log
    // when logWarnings is set.
    static bool AreVerticesAcceptable(std::span<const eng::Vector2> vertices, bool logWarnings);
    // The same for a piece of `count` points whose area is already known.
    static bool IsPieceAcceptable(size_t count, float area, bool logWarnings);

    // Unsigned shoelace area of the closed list; 0 for fewer than two points.
    static float GetArea(std::span<const eng::Vector2> vertices);
    // The same over the first `length` points (-1: all; 0 or 1: none). When only a prefix is
    // counted, the point after its last one is the next element of the array, as the old
    // measuring code did.
    static float GetArea(std::span<const eng::Vector2> vertices, int length);
    // Signed area: positive for a counter-clockwise outline.
    static float Area(std::span<const eng::Vector2> points);

    // Winding-number test; points on the boundary may fall either way.
    static bool IsPointInsidePolygon(eng::Vector2 pos, std::span<const eng::Vector2> polygon);

    // Area centroid of the first `count` nodes (z 0); (0, 0, 0) for count <= 0 or no area.
    static eng::Vector3 GetCentroidPoint(std::span<const eng::Vector2> nodes, int count);
};

} // namespace game
