// Tests for the easing families and their dispatcher.
#include "framework/Motion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace fw::Motion;
using Easing::EasingType;

// Linear is left out because its pass-through is checked separately below. A new family has to be
// added here to get the end-point checks.
constexpr EasingType kFamilies[] = {
    EasingType::Quadratic,   EasingType::Cubic,    EasingType::Quartic, EasingType::Quintic, EasingType::Sinusoidal,
    EasingType::Exponential, EasingType::Circular, EasingType::Elastic, EasingType::Back,    EasingType::Bounce,
};

TEST(MotionEasing, EveryCurveRunsFromZeroToOneAndInOutPassesTheMiddle)
{
    for (EasingType type : kFamilies)
    {
        for (MotionType mov : {MotionType::In, MotionType::Out, MotionType::InOut})
        {
            EXPECT_NEAR(H::Get(type, mov, 0.0f), 0.0f, 1e-5f) << int(type) << "/" << int(mov);
            EXPECT_NEAR(H::Get(type, mov, 1.0f), 1.0f, 1e-5f) << int(type) << "/" << int(mov);
        }
        EXPECT_NEAR(H::Get(type, MotionType::InOut, 0.5f), 0.5f, 1e-5f) << int(type);
    }
}

TEST(MotionEasing, KnownPoints)
{
    struct Case
    {
        EasingType type;
        MotionType mov;
        float k, expected;
    };
    using E = EasingType;
    using M = MotionType;
    // Mostly Out(k) is 1 - In(1 - k), and InOut runs In at double speed and half height, then Out:
    // quadratic InOut at 0.25 is In(0.5) / 2 = 0.125. Back is different: its InOut at 0.25 is
    // -0.0997, not half of -0.0877, because it overshoots further. Elastic and Back leave the
    // range 0 to 1 on purpose, so callers must not assume a clamped result.
    const Case cases[] = {
        {E::Quadratic, M::In, 0.5f, 0.25f},
        {E::Quadratic, M::Out, 0.5f, 0.75f},
        {E::Quadratic, M::InOut, 0.25f, 0.125f},
        {E::Quadratic, M::InOut, 0.75f, 0.875f},
        {E::Cubic, M::In, 0.5f, 0.125f},
        {E::Cubic, M::Out, 0.5f, 0.875f},
        {E::Cubic, M::InOut, 0.75f, 0.9375f},
        {E::Quartic, M::In, 0.5f, 0.0625f},
        {E::Quartic, M::Out, 0.5f, 0.9375f},
        {E::Quartic, M::InOut, 0.75f, 0.96875f},
        {E::Quintic, M::In, 0.5f, 0.03125f},
        {E::Quintic, M::Out, 0.5f, 0.96875f},
        {E::Quintic, M::InOut, 0.25f, 0.015625f},
        {E::Sinusoidal, M::In, 0.5f, 0.2928932f},
        {E::Sinusoidal, M::Out, 0.5f, 0.7071068f},
        {E::Sinusoidal, M::InOut, 0.25f, 0.1464466f},
        {E::Exponential, M::In, 0.5f, 0.03125f},
        {E::Exponential, M::Out, 0.5f, 0.96875f},
        {E::Exponential, M::InOut, 0.25f, 0.015625f},
        {E::Exponential, M::InOut, 0.75f, 0.984375f},
        {E::Circular, M::In, 0.5f, 0.1339746f},
        {E::Circular, M::Out, 0.5f, 0.8660254f},
        {E::Circular, M::InOut, 0.25f, 0.0669873f},
        {E::Elastic, M::In, 0.25f, 0.00390625f},
        {E::Elastic, M::Out, 0.25f, 1.125f},
        {E::Elastic, M::InOut, 0.625f, 1.0625f},
        {E::Back, M::In, 0.5f, -0.0876975f},
        {E::Back, M::Out, 0.5f, 1.0876975f},
        {E::Back, M::InOut, 0.25f, -0.0996818f},
        {E::Bounce, M::Out, 0.2f, 0.3025f},
        {E::Bounce, M::Out, 0.5f, 0.765625f},
        {E::Bounce, M::Out, 0.8f, 0.94f},
        {E::Bounce, M::Out, 0.95f, 0.98453125f},
        {E::Bounce, M::Out, 1.0f / 2.75f, 1.0f}, // every bounce lands on 1
        {E::Bounce, M::Out, 2.0f / 2.75f, 1.0f},
        {E::Bounce, M::Out, 2.5f / 2.75f, 1.0f},
        {E::Bounce, M::In, 0.5f, 0.234375f},
        {E::Bounce, M::InOut, 0.25f, 0.1171875f},
        {E::Bounce, M::InOut, 0.75f, 0.8828125f},
    };
    // The irrational values in the table are rounded to seven decimals, so the tolerance has to
    // cover that rounding as well as float error.
    for (const Case& c : cases)
        EXPECT_NEAR(H::Get(c.type, c.mov, c.k), c.expected, 2e-6f)
            << "type " << int(c.type) << " mov " << int(c.mov) << " k " << c.k;
}

TEST(MotionEasing, LinearAndUnknownSelectorsPassKThrough)
{
    struct Case
    {
        EasingType type;
        MotionType mov;
    };
    // Both selectors can hold values outside their enumerators through a cast, here 7, 42 and -1.
    // Each such pair must reach a defined return that hands k back unchanged, hence the exact
    // comparison; a known family with an unknown motion does not fall back to one of its curves.
    const Case cases[] = {
        {EasingType::Linear, MotionType::Out},         {EasingType::Linear, MotionType::InOut},
        {EasingType::Bounce, MotionType::Invalid},     {EasingType::Back, static_cast<MotionType>(7)},
        {static_cast<EasingType>(42), MotionType::In}, {static_cast<EasingType>(-1), MotionType::Out},
    };
    for (const Case& c : cases)
        EXPECT_EQ(H::Get(c.type, c.mov, 0.3f), 0.3f) << int(c.type) << "/" << int(c.mov);
    EXPECT_EQ(Easing::Linear(0.7f), 0.7f);
}

// The circular curves take the square root of one minus a square. A timer that overshoots by a
// rounding step makes that slightly negative, and the square root would then be NaN, which spreads
// into whatever is being animated.
TEST(MotionEasing, CircularStaysFiniteJustOutsideTheRange)
{
    for (MotionType mov : {MotionType::In, MotionType::Out, MotionType::InOut})
    {
        EXPECT_FALSE(std::isnan(H::Get(EasingType::Circular, mov, 1.0000001f))) << int(mov);
        // Below zero it is the Out form that is at risk, since it squares k - 1, whose size is
        // then just above 1.
        EXPECT_FALSE(std::isnan(H::Get(EasingType::Circular, mov, -0.0000001f))) << int(mov);
    }
}

} // namespace
