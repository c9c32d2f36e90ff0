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
    // Slope and curvature are both zero at the two ends, so joined motions show no jerk; 0.5 gives
    // 0.125 * 4 = 0.5.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float SmoothStepFast(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float SmoothIn(float t) { return SmoothStep(t); }

float SmoothOut(float t) { return SmoothStep(1.0f - t); }

float SmoothInOutFactor(float time, float startIn, float inDelta, float startOut, float outDelta)
{
    if (time <= startIn || time >= startOut + outDelta)
        return 0.0f;
    // A zero-length fade never reaches its division: the range checks above exclude it.
    float f = time <= startIn + inDelta ? SmoothStep((time - startIn) / inDelta) : 1.0f;
    // Multiplied, so a fade-out that begins before the fade-in has ended lowers the partly risen
    // value instead of jumping from 1.
    if (time >= startOut)
        f *= SmoothStep(1.0f - (time - startOut) / outDelta);
    return f;
}

float StepToDesiredValue(float current, float desired, float maxStep)
{
    // Keeps the lower bound from passing the upper one, which clamp does not allow. From 2 to 10
    // with a cap of 3 the step is 3; from 9 it is 1.
    const float cap = std::max(0.0f, maxStep);
    return std::clamp(desired - current, -cap, cap);
}

eng::Vector3 StepToDesiredVector3(eng::Vector3 current, eng::Vector3 desired, float maxStep)
{
    const eng::Vector3 diff = desired - current;
    const float dist = diff.Magnitude();
    // Avoids dividing by a distance near zero; written as a negated test, it also catches NaN.
    if (!(dist > eng::kEpsilon))
        return {};
    // The factor never exceeds 1, so the step cannot overshoot: distance 5 with maxStep 2 scales
    // by 0.4.
    return diff * (std::clamp(maxStep, 0.0f, dist) / dist);
}

eng::Color StepToDesiredColor(eng::Color current, eng::Color desired, float maxStep)
{
    const float dr = desired.r - current.r, dg = desired.g - current.g;
    const float db = desired.b - current.b, da = desired.a - current.a;
    const float dist = std::sqrt(dr * dr + dg * dg + db * db + da * da);
    if (!(dist > eng::kEpsilon))
        return {0.0f, 0.0f, 0.0f, 0.0f};
    // One factor for all four channels, so they reach the target together.
    const float s = std::clamp(maxStep, 0.0f, dist) / dist;
    return {dr * s, dg * s, db * s, da * s};
}

float Random01() { return eng::Random::Value(); }

float ScaleHandler2(bool zoomOut, [[maybe_unused]] float speedFactor, float timer, float scaleAmp)
{
    // The strength a falls from 1 at timer 0 to 0 at 1/3 and also drives the angle, from 2.75 pi
    // to 5.5 pi. At timer 1/6, a is 0.5 and the sine about 0.38, so scaleAmp 0.2 with zoomOut
    // gives about 0.96.
    const float a = std::max(0.0f, 1.0f - 3.0f * timer);
    const float angle = (1.0f - a * 0.5f) * eng::kPi * 5.5f;
    if (zoomOut)
        return timer < 0.0f ? 0.0f : 1.0f - a * scaleAmp * std::sin(angle);
    return 1.0f + a * scaleAmp * std::sin(angle);
}

bool LineSegmentsIntersection(eng::Vector3 p1, eng::Vector3 p2, eng::Vector3 p3, eng::Vector3 p4,
                              eng::Vector3& intersection)
{
    const std::optional<eng::Vector2> hit = eng::plane::SegmentCrossing(p1.xy(), p2.xy(), p3.xy(), p4.xy());
    intersection = hit ? eng::Vector3{hit->x, hit->y, 0.0f} : eng::Vector3{};
    return hit.has_value();
}

} // namespace fw::Math
