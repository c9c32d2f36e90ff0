// Looping decorations ease to rest after a while without the player and back when they return.
#include "platform/core/Ambient.h"

#include <gtest/gtest.h>

namespace
{

using eng::Ambient;

// Runs `seconds` of 60 frames a second; returns the lowest and highest pace seen, and checks the
// pace only ever moves one way.
std::pair<float, float> Frames(float seconds, bool falling)
{
    float lo = Ambient::pace(), hi = lo, last = lo;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
    {
        Ambient::Update(1.0f / 60);
        const float p = Ambient::pace();
        EXPECT_TRUE(falling ? p <= last : p >= last) << "frame " << i << ": " << last << " -> " << p;
        lo = std::min(lo, p);
        hi = std::max(hi, p);
        last = p;
    }
    return {lo, hi};
}

TEST(AmbientTest, EasesToAnExactStopWithoutThePlayerAndBackWhenTheyReturn)
{
    Ambient::Reset();
    auto [lo, hi] = Frames(Ambient::kRestAfter - 0.1f, true);
    EXPECT_EQ(lo, 1.0f) << "full speed while the player may still be looking";
    EXPECT_FALSE(Ambient::resting());

    std::tie(lo, hi) = Frames(0.1f + Ambient::kEase + 0.05f, true);
    EXPECT_EQ(lo, 0.0f) << "at rest means not moving at all, or the page keeps being drawn";
    EXPECT_GT(hi, 0.0f);
    EXPECT_TRUE(Ambient::resting());
    EXPECT_GE(Ambient::idleSeconds(), Ambient::kRestAfter);

    Ambient::NoteActivity();
    std::tie(lo, hi) = Frames(Ambient::kEase + 0.05f, false);
    EXPECT_EQ(hi, 1.0f);
    EXPECT_FALSE(Ambient::resting());
    EXPECT_LT(Ambient::idleSeconds(), 1.0f);

    // Activity now and then keeps the decorations going however long the page is up.
    for (int i = 0; i < 5; ++i)
    {
        Ambient::NoteActivity();
        EXPECT_EQ(Frames(Ambient::kRestAfter - 1, true).first, 1.0f);
    }
    Ambient::Reset();
}

} // namespace
