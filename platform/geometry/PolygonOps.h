// Plain geometry on closed polygons (double precision): area, simplicity, distance,
// Douglas-Peucker simplification and convex hull. Used by the outline tracer and the level tools.
#pragma once

#include "platform/geometry/PlaneGeometry.h"

#include <vector>

namespace eng
{

// Shoelace sum: positive for counter-clockwise points (y up).
double SignedArea(const PolygonD& poly);
double Perimeter(const PolygonD& poly);

double DistanceToSegment(PointD p, PointD a, PointD b);
// Distance from p to the polygon's boundary.
double DistanceToBoundary(PointD p, const PolygonD& poly);
bool PointInPolygon(PointD p, const PolygonD& poly);

// True when the polygon has at least three points, no zero-length edge, and no two edges touch
// or cross other than consecutive edges at their shared corner.
bool IsSimplePolygon(const PolygonD& poly);

// Douglas-Peucker on a closed ring: every dropped point stays within `tolerance` of the result.
PolygonD SimplifyClosed(const PolygonD& ring, double tolerance);

// Drops points closer than `minSpacing` to the point kept before them (including across the
// seam between the last and the first point).
PolygonD DropClosePoints(const PolygonD& poly, double minSpacing);

// Counter-clockwise convex hull without collinear points.
PolygonD ConvexHull(PolygonD points);

} // namespace eng
