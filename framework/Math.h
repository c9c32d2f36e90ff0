// Numeric helpers of the maker's library: smoothing curves, capped steps towards a target,
// the pop-in wobble curve and the crossing test for two segments in the x-y plane.
#pragma once

#include "platform/core/Math.h"

namespace fw::Math
{

// t clamped to 0 .. 1, then 6t^5 - 15t^4 + 10t^3.
float SmoothStep(float t);
// t clamped to 0 .. 1, then 3t^2 - 2t^3.
float SmoothStepFast(float t);
float SmoothIn(float t);  // SmoothStep(t)
float SmoothOut(float t); // SmoothStep(1 - t)

// 0 outside [startIn, startOut + outDelta]; rises smoothly over inDelta after startIn,
// holds 1, and falls smoothly over outDelta from startOut on.
float SmoothInOutFactor(float time, float startIn, float inDelta, float startOut, float outDelta);

// The step towards the target (not the new value), at most maxStep either way.
// A negative cap allows no step.
float StepToDesiredValue(float current, float desired, float maxStep);
// The step vector towards the target, at most maxStep long; zero once the target is reached.
eng::Vector3 StepToDesiredVector3(eng::Vector3 current, eng::Vector3 desired, float maxStep);
// The same for a colour taken as a 4-vector (r, g, b, a).
eng::Color StepToDesiredColor(eng::Color current, eng::Color desired, float maxStep);

// Uniform in 0 .. 1 from the game's one random source.
float Random01();

// Pop-in wobble: starts near 1 - 0.707 * scaleAmp, overshoots and settles at exactly 1 from
// timer = 1/3 on. With zoomOut the curve is 0 before timer reaches 0 and dips below 1;
// without it the wobble is mirrored above 1. speedFactor has no effect.
float ScaleHandler2(bool zoomOut, float speedFactor, float timer, float scaleAmp);

// Whether segments p1-p2 and p3-p4 cross in the x-y plane (z ignored). Touching end points
// count, decided exactly: a segment through an end point of the other always meets it there.
// Parallel and collinear segments never cross. `intersection` gets the crossing point (z = 0),
// or zero when they do not cross.
bool LineSegmentsIntersection(eng::Vector3 p1, eng::Vector3 p2, eng::Vector3 p3, eng::Vector3 p4,
                              eng::Vector3& intersection);

} // namespace fw::Math
