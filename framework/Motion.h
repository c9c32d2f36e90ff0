// Easing curves for motions and menu slides: the standard Penner families (each with In, Out
// and InOut over k in 0 .. 1) and the dispatcher H::Get that picks one by type and direction.
#pragma once

namespace fw::Motion
{

enum class MotionType
{
    In = 0,
    Out = 1,
    InOut = 2,
    Invalid = 3,
};

namespace Easing
{

enum class EasingType
{
    Linear = 0,
    Quadratic = 1,
    Cubic = 2,
    Quartic = 3,
    Quintic = 4,
    Sinusoidal = 5,
    Exponential = 6,
    Circular = 7,
    Elastic = 8,
    Back = 9,
    Bounce = 10,
};

float Linear(float k);

// Every family has In, Out and InOut, and Get(movType, k), which is k for any other movType.
namespace Quadratic
{
float In(float k);
float Out(float k);
float InOut(float k);
float Get(MotionType movType, float k);
} // namespace Quadratic

namespace Cubic
{
float In(float k);
float Out(float k);
float InOut(float k);
float Get(MotionType movType, float k);
} // namespace Cubic

namespace Quartic
{
float In(float k);
float Out(float k);
float InOut(float k);
float Get(MotionType movType, float k);
} // namespace Quartic

namespace Quintic
{
float In(float k);
float Out(float k);
float InOut(float k);
float Get(MotionType movType, float k);
} // namespace Quintic

namespace Sinusoidal
{
float In(float k);
float Out(float k);
float InOut(float k);
float Get(MotionType movType, float k);
} // namespace Sinusoidal

namespace Exponential
{
float In(float k);
float Out(float k);
float InOut(float k);
float Get(MotionType movType, float k);
} // namespace Exponential

namespace Circular
{
float In(float k);
float Out(float k);
float InOut(float k);
float Get(MotionType movType, float k);
} // namespace Circular

// amplitude 1, period 0.4
namespace Elastic
{
float In(float k);
float Out(float k);
float InOut(float k);
float Get(MotionType movType, float k);
} // namespace Elastic

// overshoot s = 1.70158; InOut uses s * 1.525
namespace Back
{
float In(float k);
float Out(float k);
float InOut(float k);
float Get(MotionType movType, float k);
} // namespace Back

namespace Bounce
{
float In(float k);
float Out(float k);
float InOut(float k);
float Get(MotionType movType, float k);
} // namespace Bounce

} // namespace Easing

namespace H
{
// The family's Get for Quadratic .. Bounce; k itself for Linear and any other value.
float Get(Easing::EasingType easingType, MotionType movType, float k);
} // namespace H

// An authored choice of easing for a motion.
struct MotionSettings
{
    Easing::EasingType m_type = Easing::EasingType::Linear;
    MotionType m_movType = MotionType::In;
    float m_speedFactor = 1.0f;
};

} // namespace fw::Motion
