// Key sampling and eases of animation clips.
#include "platform/anim/AnimationClip.h"

#include <gtest/gtest.h>

using namespace eng;

TEST(AnimationKeys, SampleAtKnownTimes)
{
    // An ease governs the span from its own key to the next one, so the last key needs none.
    const std::vector<FloatKey> keys = {
        {.time = 1, .value = 10, .ease = Ease::Linear},
        {.time = 2, .value = 20, .ease = Ease::Step},
        {.time = 3, .value = 40, .ease = Ease::QuadOut},
        {.time = 4, .value = 80},
    };
    struct Case
    {
        float t, expected;
    } cases[] = {
        {0.0f, 10},              // before the first key: its value
        {1.0f, 10},              // on a key
        {1.5f, 15},              // halfway, linear
        {2.0f, 20},              // on the step key
        {2.99f, 20},             // a step holds until the next key
        {3.0f, 40},  {3.5f, 70}, // quad out at half: 40 + 40 * 0.75
        {4.0f, 80},  {9.0f, 80}, // after the last key: its value
    };
    // The fallback of -1 is no expected value, so it would show up if returned although keys
    // exist.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SampleKeys(keys, c.t, -1), c.expected) << "t = " << c.t;

    EXPECT_FLOAT_EQ(SampleKeys(std::vector<FloatKey>{}, 0.5f, 7), 7) << "no keys: the fallback";
    const std::vector<Vector2Key> v = {{.time = 0, .value = {0, 0}}, {.time = 2, .value = {4, -2}}};
    // A quarter of the way with the default ease: 4 * 0.25 = 1 and -2 * 0.25 = -0.5.
    const Vector2 mid = SampleKeys(v, 0.5f, {});
    EXPECT_FLOAT_EQ(mid.x, 1);
    EXPECT_FLOAT_EQ(mid.y, -0.5f);
}

TEST(AnimationKeys, KeysAtTheSameTimeJumpWithoutDividingByZero)
{
    // The span between the twin keys has no length. Before it the value runs towards the first
    // twin, 0.5 at half way; at time 1 the later twin already counts.
    const std::vector<FloatKey> keys = {
        {.time = 0, .value = 0}, {.time = 1, .value = 1}, {.time = 1, .value = 5}, {.time = 2, .value = 5}};
    EXPECT_FLOAT_EQ(SampleKeys(keys, 0.5f, -1), 0.5f);
    EXPECT_FLOAT_EQ(SampleKeys(keys, 1.0f, -1), 5);
    EXPECT_FLOAT_EQ(SampleKeys(keys, 1.5f, -1), 5);
}

TEST(AnimationEase, EveryEaseRunsFromStartToEndAndClampsProgress)
{
    for (Ease e : {Ease::Linear, Ease::Step, Ease::QuadIn, Ease::QuadOut, Ease::QuadInOut, Ease::CubicOut,
                   Ease::BackOut, Ease::SineInOut})
    {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_NEAR(EaseValue(e, 0), 0, 1e-6f);
        EXPECT_NEAR(EaseValue(e, 1), 1, 1e-6f);
        // Unclamped, a square of -3 would give 9.
        EXPECT_NEAR(EaseValue(e, -3), 0, 1e-6f);
        EXPECT_NEAR(EaseValue(e, 4), 1, 1e-6f);
    }
    EXPECT_FLOAT_EQ(EaseValue(Ease::QuadIn, 0.5f), 0.25f);
    // The two halves mirror each other: 2 * 0.25 * 0.25 = 0.125, and 1 - 0.125 = 0.875.
    EXPECT_FLOAT_EQ(EaseValue(Ease::QuadInOut, 0.25f), 0.125f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::QuadInOut, 0.75f), 0.875f);
    // Clamping applies to progress, not to the eased value.
    EXPECT_GT(EaseValue(Ease::BackOut, 0.6f), 1.0f) << "back out overshoots before it settles";
}
