// Numeric helpers of the maker's library.
#include "framework/Math.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace fw::Math
{

float SmoothStep(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float SmoothStepFast(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float SmoothIn(float t) { return SmoothStep(t); }

float SmoothOut(float t) { return SmoothStep(1.0f - t); }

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

float StepToDesiredValue(float fCurr, float fDesired, float fMaxStep)
{
    const float cap = std::max(0.0f, fMaxStep);
    return std::clamp(fDesired - fCurr, -cap, cap);
}

eng::Vector3 StepToDesiredVector3(eng::Vector3 vCurr, eng::Vector3 vDesired, float fMaxStep)
{
    const eng::Vector3 diff = vDesired - vCurr;
    const float dist = diff.Magnitude();
    if (!(dist > eng::kEpsilon))
        return {};
    return diff * (std::clamp(fMaxStep, 0.0f, dist) / dist);
}

eng::Color StepToDesiredColor(eng::Color cCurr, eng::Color cDesired, float fMaxStep)
{
    const float dr = cDesired.r - cCurr.r, dg = cDesired.g - cCurr.g;
    const float db = cDesired.b - cCurr.b, da = cDesired.a - cCurr.a;
    const float dist = std::sqrt(dr * dr + dg * dg + db * db + da * da);
    if (!(dist > eng::kEpsilon))
        return {0.0f, 0.0f, 0.0f, 0.0f};
    const float s = std::clamp(fMaxStep, 0.0f, dist) / dist;
    return {dr * s, dg * s, db * s, da * s};
}

float Random01() { return eng::Random::Value(); }

float ScaleHandler2(bool bZoomOut, [[maybe_unused]] float fSpeedFactor, float fTimer, float scaleAmp)
{
    const float a = std::max(0.0f, 1.0f - 3.0f * fTimer);
    const float angle = (1.0f - a * 0.5f) * eng::kPi * 5.5f;
    if (bZoomOut)
        return fTimer < 0.0f ? 0.0f : 1.0f - a * scaleAmp * std::sin(angle);
    return 1.0f + a * scaleAmp * std::sin(angle);
}

bool LineSegmentsIntersection(eng::Vector3 p1, eng::Vector3 p2, eng::Vector3 p3, eng::Vector3 p4,
                              eng::Vector3& intersection)
{
    intersection = {};
    const float rx = p2.x - p1.x, ry = p2.y - p1.y;
    const float sx = p4.x - p3.x, sy = p4.y - p3.y;
    const float d = rx * sy - ry * sx;
    if (d == 0.0f)
        return false;
    const float qx = p3.x - p1.x, qy = p3.y - p1.y;
    // Written as "not inside" so that a NaN from bad input counts as no crossing.
    const float u = (qx * ry - qy * rx) / d;
    if (!(u >= 0.0f && u <= 1.0f))
        return false;
    const float t = (qx * sy - qy * sx) / d;
    if (!(t >= 0.0f && t <= 1.0f))
        return false;
    intersection = {p1.x + rx * t, p1.y + ry * t, 0.0f};
    return true;
}

} // namespace fw::Math
