// Plane geometry of the cutting screen: the nearest point of a segment (used to snap a swipe onto
// the hint line), segment orientation and crossing tests, and the signed angle the guide lines
// are turned by.
#pragma once

#include "platform/core/Math.h"

namespace game
{

namespace LineMath
{

// The point of segment a-b nearest to point; a when the segment has no length.
eng::Vector3 ClosestPointOnLine(eng::Vector3 a, eng::Vector3 b, eng::Vector3 point);

// 0 collinear, 1 clockwise, 2 counter-clockwise. The cross term is truncated toward zero, so
// anything below 1 in size counts as collinear.
int orientation(eng::Vector2 p, eng::Vector2 q, eng::Vector2 r);
// Whether segments p1-q1 and p2-q2 meet (touching and collinear overlap count).
bool doIntersect(eng::Vector2 p1, eng::Vector2 q1, eng::Vector2 p2, eng::Vector2 q2);

// Signed angle in degrees, about z, from forwardDir (a unit vector) to the direction from fromPos
// to toPos: positive turning counter-clockwise. Equal points give 90.
float GetAngle(eng::Vector3 fromPos, eng::Vector3 toPos, eng::Vector3 forwardDir);

} // namespace LineMath

} // namespace game
