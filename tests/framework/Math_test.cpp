// Tests for the maker's numeric helpers: smoothing curves, capped steps, the pop-in wobble
// and the segment crossing test.
#include "framework/Math.h"

#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{

using eng::Vector3;
using namespace fw;

TEST(MathSmooth, CurvesAtKnownPointsAndClamped)
{
    struct Case
    {
        const char* what;
        std::function<float(float)> f;
        float t, expected;
    };
    // SmoothStep follows 6t^5 - 15t^4 + 10t^3, which at 0.25 is 0.005859375 - 0.05859375 + 0.15625
    // = 0.103515625. SmoothStepFast is the cheaper 3t^2 - 2t^3, giving 0.1875 - 0.03125 = 0.15625.
    // SmoothOut is one minus the first curve, so it ends at 0, not 1.
    const Case cases[] = {
        {"SmoothStep below", Math::SmoothStep, -1.0f, 0.0f},
        {"SmoothStep quarter", Math::SmoothStep, 0.25f, 0.103515625f},
        {"SmoothStep half", Math::SmoothStep, 0.5f, 0.5f},
        {"SmoothStep above", Math::SmoothStep, 3.0f, 1.0f},
        {"SmoothStepFast quarter", Math::SmoothStepFast, 0.25f, 0.15625f},
        {"SmoothStepFast above", Math::SmoothStepFast, 2.0f, 1.0f},
        {"SmoothIn quarter", Math::SmoothIn, 0.25f, 0.103515625f},
        {"SmoothOut quarter", Math::SmoothOut, 0.25f, 0.896484375f},
        {"SmoothOut past the end", Math::SmoothOut, 1.5f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.f(c.t), c.expected, 1e-6f) << c.what;
}

TEST(MathSmooth, InOutFactorFadesInHoldsAndFadesOut)
{
    // Fade in over 1 .. 3, hold, fade out over 5 .. 7.
    struct Case
    {
        float time, expected;
    };
    // Time 2 is halfway through the fade in, (2 - 1) / 2 = 0.5, and time 6 is halfway through the
    // fade out, (6 - 5) / 2 = 0.5; the smoothing curve maps 0.5 to itself. The arguments after the
    // time are start and length of the fade in, then start and length of the fade out.
    const Case cases[] = {
        {0.5f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.5f}, {3.0f, 1.0f}, {4.0f, 1.0f}, {6.0f, 0.5f}, {7.0f, 0.0f}, {9.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Math::SmoothInOutFactor(c.time, 1.0f, 2.0f, 5.0f, 2.0f), c.expected, 1e-6f) << "t=" << c.time;

    // Zero-length fades switch at once and never divide by zero.
    EXPECT_EQ(Math::SmoothInOutFactor(1.5f, 1.0f, 0.0f, 4.0f, 0.0f), 1.0f);
    // The start of a zero-length fade out already counts as faded, so the moment 4.0 itself gives
    // 0.
    EXPECT_EQ(Math::SmoothInOutFactor(4.0f, 1.0f, 0.0f, 4.0f, 0.0f), 0.0f);
}

TEST(MathStep, ValueStepIsCappedBothWays)
{
    struct Case
    {
        float curr, desired, maxStep, expected;
    };
    // The result is the step to add, not the new value: going from 5 to 6 with a cap of 3 gives 1,
    // and from 0 to 10 gives 3.
    const Case cases[] = {
        {0.0f, 10.0f, 3.0f, 3.0f}, {0.0f, -10.0f, 3.0f, -3.0f}, {5.0f, 6.0f, 3.0f, 1.0f}, {5.0f, 5.0f, 3.0f, 0.0f},
        {2.0f, 1.0f, 0.0f, 0.0f},  {0.0f, 10.0f, -3.0f, 0.0f}, // a negative cap allows no step rather than a reversed
                                                               // one
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Math::StepToDesiredValue(c.curr, c.desired, c.maxStep), c.expected)
            << c.curr << " -> " << c.desired << " by " << c.maxStep;
}

// Compares axis by axis within a small tolerance, since scaling a direction to a length rounds. A
// NaN fails the comparison as well, which the zero-length cases rely on.
void ExpectVec(Vector3 got, Vector3 want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

TEST(MathStep, VectorStepIsCappedAlongTheDirection)
{
    // The difference is (3, 4, 0) with length 5, so a cap of 2 scales it by 2 / 5 to (1.2, 1.6,
    // 0). A cap of 10 exceeds the length and the whole difference comes back, again as a step and
    // not as the target point.
    ExpectVec(Math::StepToDesiredVector3({1, 1, 0}, {4, 5, 0}, 2.0f), {1.2f, 1.6f, 0}, "capped");
    ExpectVec(Math::StepToDesiredVector3({1, 1, 0}, {4, 5, 0}, 10.0f), {3, 4, 0}, "reaches the target");
    ExpectVec(Math::StepToDesiredVector3({0, 0, 0}, {0, 0, -2}, 0.5f), {0, 0, -0.5f}, "along z");
    // A zero difference has no direction; normalising it without a check would divide by zero.
    ExpectVec(Math::StepToDesiredVector3({2, 2, 2}, {2, 2, 2}, 1.0f), {0, 0, 0}, "already there");
}

TEST(MathStep, ColourStepTreatsAlphaAsAFourthAxis)
{
    // The difference has length sqrt(4) = 2 over four axes, so a cap of 1 halves it. With alpha
    // left out, the length would be sqrt(3) and the red step about 0.577.
    const eng::Color s = Math::StepToDesiredColor({0, 0, 0, 0}, {1, 1, 1, 1}, 1.0f);
    EXPECT_NEAR(s.r, 0.5f, 1e-6f);
    EXPECT_NEAR(s.a, 0.5f, 1e-6f);
    const eng::Color none = Math::StepToDesiredColor({0.2f, 0.3f, 0.4f, 1}, {0.2f, 0.3f, 0.4f, 1}, 1.0f);
    // Alpha must be 0 too: the result is a difference to add, so an opaque alpha here would change
    // the colour it is added to.
    EXPECT_EQ(none, (eng::Color{0, 0, 0, 0}));
}

TEST(MathScale, PopInWobble)
{
    // The wobble is over at a third of a second; from there on the zoom-out curve has to return 1
    // itself.
    const float third = 1.0f / 3.0f;
    struct Case
    {
        bool zoomOut;
        float speed, t, amp, expected, tol;
    };
    const Case cases[] = {
        {true, 1.0f, -0.1f, 0.4f, 0.0f, 0.0f},      // not started yet
        {true, 1.0f, 0.0f, 0.4f, 0.717157f, 1e-5f}, // 1 - 0.707 * amp
        {true, 9.0f, 0.0f, 0.4f, 0.717157f, 1e-5f}, // the speed factor changes nothing
        {true, 1.0f, third, 0.4f, 1.0f, 0.0f},      // settled exactly
        {true, 1.0f, 2.0f, 0.4f, 1.0f, 0.0f},         {false, 1.0f, 0.0f, 0.4f, 1.282843f, 1e-5f}, // mirrored above 1
        {false, 1.0f, -0.1f, 0.4f, 0.878608f, 1e-5f}, // no cut-off before 0 without zoom-out
    };
    for (const Case& c : cases)
    {
        const float got = Math::ScaleHandler2(c.zoomOut, c.speed, c.t, c.amp);
        // A tolerance of zero asks for the exact value. The pop-in scalers multiply their authored
        // scale by this result, so a settled value slightly off 1 would leave objects slightly off
        // their size.
        if (c.tol == 0.0f)
            EXPECT_EQ(got, c.expected) << "t=" << c.t << " zoomOut=" << c.zoomOut;
        else
            EXPECT_NEAR(got, c.expected, c.tol) << "t=" << c.t << " zoomOut=" << c.zoomOut;
    }
}

TEST(MathRandom, StaysInRangeAndFollowsTheSeed)
{
    eng::Random::Seed(7);
    float first[50];
    for (float& v : first)
    {
        v = Math::Random01();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    EXPECT_NE(first[0], first[1]);
    // Seeding again with the same value must replay all fifty draws bit for bit, so Random01 has
    // to take its numbers from the engine's seeded generator alone.
    eng::Random::Seed(7);
    for (float v : first)
        EXPECT_EQ(Math::Random01(), v);
}

TEST(MathSegments, CrossingCases)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        Vector3 p1, p2, p3, p4;
        bool crosses;
        Vector3 at;
    };
    // End points belong to a segment, so touching counts as crossing, except between collinear
    // segments, which are rejected as parallel even when they share a point. In the two "beyond"
    // cases the lines meet at (2, 2), which lies past the end of one segment. The point segment
    // (1, 1) lies on the other segment and still gives no crossing.
    const Case cases[] = {
        {"an X", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, true, {1, 1, 0}},
        {"shared end point", {0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 0, 0}, true, {1, 1, 0}},
        {"first end touches second", {0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {3, 3.5f, 0}, true, {1, 1, 0}},
        {"end on the other's middle", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 5, 0}, true, {1, 0, 0}},
        {"z is ignored and dropped", {0, 0, 5}, {2, 2, 5}, {0, 2, -3}, {2, 0, -3}, true, {1, 1, 0}},
        {"parallel", {0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, false, {}},
        {"collinear overlapping", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, false, {}},
        {"collinear touching", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}, false, {}},
        {"lines cross beyond the first", {0, 0, 0}, {1, 1, 0}, {0, 4, 0}, {4, 0, 0}, false, {}},
        {"lines cross beyond the second", {0, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 3, 0}, false, {}},
        {"degenerate point segment", {1, 1, 0}, {1, 1, 0}, {0, 2, 0}, {2, 0, 0}, false, {}},
        {"NaN input", {nan, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, false, {}},
    };
    for (const Case& c : cases)
    {
        // Without a crossing the output is set to zero, so a caller can't find an old point in it;
        // the nines would show if it were left alone.
        Vector3 at{9, 9, 9}; // must be overwritten either way
        EXPECT_EQ(Math::LineSegmentsIntersection(c.p1, c.p2, c.p3, c.p4, at), c.crosses) << c.what;
        ExpectVec(at, c.at, c.what);
    }
}

} // namespace
