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

// 0 outside [fStartIn, fStartOut + fOutDelta]; rises smoothly over fInDelta after fStartIn,
// holds 1, and falls smoothly over fOutDelta from fStartOut on.
float SmoothInOutFactor(float fTime, float fStartIn, float fInDelta, float fStartOut, float fOutDelta);

// The step towards the target (not the new value), at most fMaxStep either way.
// A negative cap allows no step.
float StepToDesiredValue(float fCurr, float fDesired, float fMaxStep);
// The step vector towards the target, at most fMaxStep long; zero once the target is reached.
eng::Vector3 StepToDesiredVector3(eng::Vector3 vCurr, eng::Vector3 vDesired, float fMaxStep);
// The same for a colour taken as a 4-vector (r, g, b, a).
eng::Color StepToDesiredColor(eng::Color cCurr, eng::Color cDesired, float fMaxStep);

// Uniform in 0 .. 1 from the game's one random source.
float Random01();

// Pop-in wobble: starts near 1 - 0.707 * scaleAmp, overshoots and settles at exactly 1 from
// fTimer = 1/3 on. With bZoomOut the curve is 0 before fTimer reaches 0 and dips below 1;
// without it the wobble is mirrored above 1. fSpeedFactor has no effect.
float ScaleHandler2(bool bZoomOut, float fSpeedFactor, float fTimer, float scaleAmp);

// Whether segments p1-p2 and p3-p4 cross in the x-y plane (z ignored). Touching end points
// count, decided exactly: a segment through an end point of the other always meets it there.
// Parallel and collinear segments never cross. `intersection` gets the crossing point (z = 0),
// or zero when they do not cross.
bool LineSegmentsIntersection(eng::Vector3 p1, eng::Vector3 p2, eng::Vector3 p3, eng::Vector3 p4,
                              eng::Vector3& intersection);

} // namespace fw::Math
