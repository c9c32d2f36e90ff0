#include "gameplay/TOVLevel.h"
#include "gameplay/TOVObject.h"

#include <gtest/gtest.h>

#include <algorithm>

// From the unrounded share of piece 1 to what the player is shown and judged on.
TEST(Verdict, RoundingStarsAndWinFollowTheSmallerShownShare)
{
    struct Case
    {
        float raw;
        float part1; // after rounding
        bool win;
        int stars;
    };
    const Case cases[] = {
        {44.6f, 45, true, 1},  {44.5f, 44, false, 0}, {55.5f, 56, false, 0}, {54.5f, 54, true, 1},
        {49.5f, 50, true, 3},  {50.5f, 50, true, 3},  {49.4f, 49, true, 2},  {47.5f, 48, true, 2},
        {45.5f, 46, true, 1},  {0.2f, 0, false, 0},   {100, 100, false, 0},  {51.9f, 52, true, 2},
    };
    for (const Case& c : cases)
    {
        const float p1 = TOVObject::RoundShare(c.raw);
        EXPECT_EQ(p1, c.part1) << c.raw;
        const float cut = std::min(p1, 100 - p1);
        EXPECT_EQ(cut >= TOVLevel::ONE_STAR_MARKER, c.win) << c.raw;
        EXPECT_EQ(TOVLevel::GetStar(cut), c.stars) << c.raw;
    }
}

TEST(Verdict, GetStarBands)
{
    EXPECT_EQ(TOVLevel::GetStar(49.5f), 3);
    EXPECT_EQ(TOVLevel::GetStar(49.49f), 2);
    EXPECT_EQ(TOVLevel::GetStar(48), 2);
    EXPECT_EQ(TOVLevel::GetStar(47.99f), 1);
    EXPECT_EQ(TOVLevel::GetStar(45), 1);
    EXPECT_EQ(TOVLevel::GetStar(44.99f), 0);
}

TEST(LevelIdentity, BlocksAndEndOfBlock)
{
    EXPECT_EQ(TOVObject::GetBlockID(15), 0);
    EXPECT_EQ(TOVObject::GetBlockID(16), 1);
    EXPECT_TRUE(TOVObject::IsEndOfBlock(15));
    EXPECT_TRUE(TOVObject::IsEndOfBlock(127));
    EXPECT_FALSE(TOVObject::IsEndOfBlock(16));
}
