// Numeric helpers of the maker's library.
#include "framework/Math.h"

#include "platform/core/Random.h"
#include "platform/geometry/PlaneGeometry.h"

#include <algorithm>
#include <cmath>

namespace fw::Math
{

float SmoothStep(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// Cubic ease, also level at both ends but with curvature there; 0.25 gives about 0.156.
float SmoothStepFast(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float SmoothIn(float t) { return SmoothStep(t); }

float SmoothOut(float t) { return SmoothStep(1.0f - t); }

// With a fade in from 1 lasting 2 and a fade out from 5 lasting 2, times 2, 4 and 6 give 0.5, 1
// and 0.5. Where the fades overlap, their factors multiply.
float SmoothInOutFactor(float fTime, float fStartIn, float fInDelta, float fStartOut, float fOutDelta)
{
    if (fTime <= fStartIn || fTime >= fStartOut + fOutDelta)
        return 0.0f;
    // A zero-length fade never reaches its division: the range checks above exclude it.
    float f = fTime <= fStartIn + fInDelta ? SmoothStep((fTime - fStartIn) / fInDelta) : 1.0f;
    if (fTime >= fStartOut)
        f *= SmoothStep(1.0f - (fTime - fStartOut) / fOutDelta);
    return f;
}

// Returns the change to add, not the new value: from 2 towards 10 with step 3 it is 3, towards 1
// it is -1. A negative step counts as 0.
float StepToDesiredValue(float fCurr, float fDesired, float fMaxStep)
{
    const float cap = std::max(0.0f, fMaxStep);
    return std::clamp(fDesired - fCurr, -cap, cap);
}

eng::Vector3 StepToDesiredVector3(eng::Vector3 vCurr, eng::Vector3 vDesired, float fMaxStep)
{
    const eng::Vector3 diff = vDesired - vCurr;
    const float dist = diff.Magnitude();
    // Guards the division by dist; the negated test also catches a NaN distance.
    if (!(dist > eng::kEpsilon))
        return {};
    // A difference of (3, 4, 0) has length 5, so a step of 2 gives (1.2, 1.6, 0).
    return diff * (std::clamp(fMaxStep, 0.0f, dist) / dist);
}

eng::Color StepToDesiredColor(eng::Color cCurr, eng::Color cDesired, float fMaxStep)
{
    const float dr = cDesired.r - cCurr.r, dg = cDesired.g - cCurr.g;
    const float db = cDesired.b - cCurr.b, da = cDesired.a - cCurr.a;
    // Alpha counts as a fourth axis, so the step limits the combined change and all channels
    // arrive together.
    const float dist = std::sqrt(dr * dr + dg * dg + db * db + da * da);
    if (!(dist > eng::kEpsilon))
        return {0.0f, 0.0f, 0.0f, 0.0f};
    const float s = std::clamp(fMaxStep, 0.0f, dist) / dist;
    return {dr * s, dg * s, db * s, da * s};
}

float Random01() { return eng::Random::Value(); }

float ScaleHandler2(bool bZoomOut, [[maybe_unused]] float fSpeedFactor, float fTimer, float scaleAmp)
{
    // The swing's strength falls from 1 at time 0 to 0 at a third of a unit; from then on both
    // directions return exactly 1.
    const float a = std::max(0.0f, 1.0f - 3.0f * fTimer);
    const float angle = (1.0f - a * 0.5f) * eng::kPi * 5.5f;
    if (bZoomOut)
        return fTimer < 0.0f ? 0.0f : 1.0f - a * scaleAmp * std::sin(angle);
    return 1.0f + a * scaleAmp * std::sin(angle);
}

bool LineSegmentsIntersection(eng::Vector3 p1, eng::Vector3 p2, eng::Vector3 p3, eng::Vector3 p4,
                              eng::Vector3& intersection)
{
    const std::optional<eng::Vector2> hit = eng::plane::SegmentCrossing(p1.xy(), p2.xy(), p3.xy(), p4.xy());
    // A miss also writes the zero vector, so only the return value tells it from a crossing at the
    // origin.
    intersection = hit ? eng::Vector3{hit->x, hit->y, 0.0f} : eng::Vector3{};
    return hit.has_value();
}

} // namespace fw::Math
