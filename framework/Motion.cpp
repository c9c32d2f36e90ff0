// The easing families, in the form the tween libraries made common.
#include "framework/Motion.h"

#include <algorithm>
#include <cmath>

namespace fw::Motion
{

namespace
{

constexpr float kPi = 3.14159265358979323846f;

// The curves are template arguments, so each family gets its own Pick with its three functions
// fixed at compile time.
template <float (*FIn)(float), float (*FOut)(float), float (*FInOut)(float)> float Pick(MotionType movType, float k)
{
    switch (movType)
    {
    case MotionType::In:
        return FIn(k);
    case MotionType::Out:
        return FOut(k);
    case MotionType::InOut:
        return FInOut(k);
    default:
        return k;
    }
}

} // namespace

namespace Easing
{

// No polynomial curve clamps k, so the caller keeps it in 0 .. 1: at k = 1.1 Linear gives 1.1 and
// Quadratic::In 1.21.
float Linear(float k) { return k; }

float Quadratic::In(float k) { return k * k; }
float Quadratic::Out(float k) { return k * (2.0f - k); }
// Both halves work on k doubled: the first is In at half size, the second Out at half size raised
// by 0.5, and they meet at 0.5. Cubic, Quartic and Quintic build InOut the same way.
float Quadratic::InOut(float k)
{
    k *= 2.0f;
    if (k < 1.0f)
        return 0.5f * k * k;
    k -= 1.0f;
    // k = 0.75 was doubled to 1.5 and shifted to 0.5, which gives -0.5 * (-0.75 - 1) = 0.875.
    return -0.5f * (k * (k - 2.0f) - 1.0f);
}
float Quadratic::Get(MotionType movType, float k) { return Pick<In, Out, InOut>(movType, k); }

float Cubic::In(float k) { return k * k * k; }
float Cubic::Out(float k)
{
    // Shifted to -1 .. 0, the cube runs from -1 to 0, and adding 1 lifts it to 0 .. 1: k = 0.5
    // gives -0.125 + 1 = 0.875.
    k -= 1.0f;
    return k * k * k + 1.0f;
}
float Cubic::InOut(float k)
{
    k *= 2.0f;
    if (k < 1.0f)
        return 0.5f * k * k * k;
    // The doubled k is in 1 .. 2 here, so the shift is 2 to land in -1 .. 0: k = 0.75 gives 0.5 *
    // (-0.125 + 2) = 0.9375.
    k -= 2.0f;
    return 0.5f * (k * k * k + 2.0f);
}
float Cubic::Get(MotionType movType, float k) { return Pick<In, Out, InOut>(movType, k); }

float Quartic::In(float k) { return k * k * k * k; }
float Quartic::Out(float k)
{
    k -= 1.0f;
    // An even power of the shifted k is positive, so it is subtracted from 1 where the odd powers
    // are added: k = 0.5 gives 1 - 0.0625 = 0.9375.
    return 1.0f - k * k * k * k;
}
float Quartic::InOut(float k)
{
    k *= 2.0f;
    if (k < 1.0f)
        return 0.5f * k * k * k * k;
    k -= 2.0f;
    // The even power flips the signs here too: k = 0.75 gives -0.5 * (0.0625 - 2) = 0.96875.
    return -0.5f * (k * k * k * k - 2.0f);
}
float Quartic::Get(MotionType movType, float k) { return Pick<In, Out, InOut>(movType, k); }

float Quintic::In(float k) { return k * k * k * k * k; }
float Quintic::Out(float k)
{
    k -= 1.0f;
    return k * k * k * k * k + 1.0f;
}
float Quintic::InOut(float k)
{
    k *= 2.0f;
    if (k < 1.0f)
        return 0.5f * k * k * k * k * k;
    k -= 2.0f;
    return 0.5f * (k * k * k * k * k + 2.0f);
}
float Quintic::Get(MotionType movType, float k) { return Pick<In, Out, InOut>(movType, k); }

float Sinusoidal::In(float k) { return 1.0f - std::cos(k * kPi / 2.0f); }
float Sinusoidal::Out(float k) { return std::sin(k * kPi / 2.0f); }
// Half a cosine wave is already slow at both ends, so this InOut needs no split at the middle.
float Sinusoidal::InOut(float k) { return 0.5f * (1.0f - std::cos(kPi * k)); }
float Sinusoidal::Get(MotionType movType, float k) { return Pick<In, Out, InOut>(movType, k); }

// At k = 0 the power would be 1/1024, not 0, so that end is returned exactly. k = 0.5 gives
// 0.03125.
float Exponential::In(float k) { return k == 0.0f ? 0.0f : std::pow(1024.0f, k - 1.0f); }
float Exponential::Out(float k) { return k == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * k); }
// Without the two exact tests the curve would start and end about 0.0005 away from 0 and 1.
float Exponential::InOut(float k)
{
    if (k == 0.0f)
        return 0.0f;
    if (k == 1.0f)
        return 1.0f;
    k *= 2.0f;
    if (k < 1.0f)
        return 0.5f * std::pow(1024.0f, k - 1.0f);
    return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (k - 1.0f)));
}
float Exponential::Get(MotionType movType, float k) { return Pick<In, Out, InOut>(movType, k); }

// The square roots are kept off negative arguments, so a k a hair outside 0 .. 1 (float
// drift in a caller) gives the end value instead of NaN.
float Circular::In(float k) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - k * k)); }
float Circular::Out(float k)
{
    k -= 1.0f;
    return std::sqrt(std::max(0.0f, 1.0f - k * k));
}
float Circular::InOut(float k)
{
    k *= 2.0f;
    if (k < 1.0f)
        return -0.5f * (std::sqrt(std::max(0.0f, 1.0f - k * k)) - 1.0f);
    // k = 0.75 becomes -0.5 here and gives 0.5 * (0.866 + 1) = 0.933.
    k -= 2.0f;
    return 0.5f * (std::sqrt(std::max(0.0f, 1.0f - k * k)) + 1.0f);
}
float Circular::Get(MotionType movType, float k) { return Pick<In, Out, InOut>(movType, k); }

namespace
{
constexpr float kElasticPeriod = 0.4f;
// A quarter-period shift puts the wave at -1 for k = 0, which lets Out start at 0 and In end at 1.
constexpr float kElasticShift = kElasticPeriod / 4.0f; // amplitude 1
float ElasticWave(float k) { return std::sin((k - kElasticShift) * (2.0f * kPi) / kElasticPeriod); }
} // namespace

float Elastic::In(float k)
{
    if (k == 0.0f)
        return 0.0f;
    if (k == 1.0f)
        return 1.0f;
    // k now runs from -1 to 0, so the power grows from 1/1024 to 1 and the swings widen towards
    // the end, some of them below 0.
    k -= 1.0f;
    return -std::pow(2.0f, 10.0f * k) * ElasticWave(k);
}
float Elastic::Out(float k)
{
    if (k == 0.0f)
        return 0.0f;
    if (k == 1.0f)
        return 1.0f;
    // k = 0.2 gives 0.25 * 1 + 1 = 1.25, so whoever uses the result must accept values outside 0
    // .. 1.
    return std::pow(2.0f, -10.0f * k) * ElasticWave(k) + 1.0f;
}
float Elastic::InOut(float k)
{
    if (k == 0.0f)
        return 0.0f;
    if (k == 1.0f)
        return 1.0f;
    k *= 2.0f;
    if (k < 1.0f)
    {
        k -= 1.0f;
        return -0.5f * std::pow(2.0f, 10.0f * k) * ElasticWave(k);
    }
    // At the middle k is 0 here and the result is 1 * -1 * 0.5 + 1 = 0.5, the value the first half
    // arrives at.
    k -= 1.0f;
    return std::pow(2.0f, -10.0f * k) * ElasticWave(k) * 0.5f + 1.0f;
}
float Elastic::Get(MotionType movType, float k) { return Pick<In, Out, InOut>(movType, k); }

namespace
{
constexpr float kBackS = 1.70158f;
constexpr float kBackS2 = kBackS * 1.525f;
} // namespace

// Negative while k is below s / (s + 1), about 0.63: k = 0.5 gives 0.25 * (1.35079 - 1.70158),
// about -0.088.
float Back::In(float k) { return k * k * ((kBackS + 1.0f) * k - kBackS); }
float Back::Out(float k)
{
    k -= 1.0f;
    return k * k * ((kBackS + 1.0f) * k + kBackS) + 1.0f;
}
float Back::InOut(float k)
{
    k *= 2.0f;
    if (k < 1.0f)
        return 0.5f * (k * k * ((kBackS2 + 1.0f) * k - kBackS2));
    k -= 2.0f;
    return 0.5f * (k * k * ((kBackS2 + 1.0f) * k + kBackS2) + 2.0f);
}
float Back::Get(MotionType movType, float k) { return Pick<In, Out, InOut>(movType, k); }

// Out run backwards and turned upside down, so a change to Out changes this curve and InOut as
// well.
float Bounce::In(float k) { return 1.0f - Out(1.0f - k); }
// Four parabolas share the factor 7.5625 = 2.75 * 2.75, which brings each one to 1 where it meets
// the next. The added constants are the low points of the bounces, so a border, its shift and its
// constant must change together.
float Bounce::Out(float k)
{
    if (k < 1.0f / 2.75f)
        return 7.5625f * k * k;
    if (k < 2.0f / 2.75f)
    {
        // k = 0.5 is about -0.045 after the shift and gives 0.0156 + 0.75 = 0.7656.
        k -= 1.5f / 2.75f;
        return 7.5625f * k * k + 0.75f;
    }
    if (k < 2.5f / 2.75f)
    {
        k -= 2.25f / 2.75f;
        return 7.5625f * k * k + 0.9375f;
    }
    k -= 2.625f / 2.75f;
    return 7.5625f * k * k + 0.984375f;
}
float Bounce::InOut(float k)
{
    // Each half rescales k to a full 0 .. 1 run: k = 0.25 gives In(0.5) * 0.5, about 0.117.
    if (k < 0.5f)
        return In(k * 2.0f) * 0.5f;
    return Out(k * 2.0f - 1.0f) * 0.5f + 0.5f;
}
float Bounce::Get(MotionType movType, float k) { return Pick<In, Out, InOut>(movType, k); }

} // namespace Easing

float H::Get(Easing::EasingType easingType, MotionType movType, float k)
{
    using Easing::EasingType;
    switch (easingType)
    {
    case EasingType::Quadratic:
        return Easing::Quadratic::Get(movType, k);
    case EasingType::Cubic:
        return Easing::Cubic::Get(movType, k);
    case EasingType::Quartic:
        return Easing::Quartic::Get(movType, k);
    case EasingType::Quintic:
        return Easing::Quintic::Get(movType, k);
    case EasingType::Sinusoidal:
        return Easing::Sinusoidal::Get(movType, k);
    case EasingType::Exponential:
        return Easing::Exponential::Get(movType, k);
    case EasingType::Circular:
        return Easing::Circular::Get(movType, k);
    case EasingType::Elastic:
        return Easing::Elastic::Get(movType, k);
    case EasingType::Back:
        return Easing::Back::Get(movType, k);
    case EasingType::Bounce:
        return Easing::Bounce::Get(movType, k);
    // Linear has no directions, so movType is ignored here.
    default:
        return Easing::Linear(k);
    }
}

} // namespace fw::Motion
