#include "gameplay/CuttableObject.h"
#include "gameplay/LevelController.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace game;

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
        {44.6f, 45, true, 1}, {44.5f, 44, false, 0}, {55.5f, 56, false, 0}, {54.5f, 54, true, 1},
        {49.5f, 50, true, 3}, {50.5f, 50, true, 3},  {49.4f, 49, true, 2},  {47.5f, 48, true, 2},
        {45.5f, 46, true, 1}, {0.2f, 0, false, 0},   {100, 100, false, 0},  {51.9f, 52, true, 2},
    };
    for (const Case& c : cases)
    {
        const float p1 = CuttableObject::RoundShare(c.raw);
        EXPECT_EQ(p1, c.part1) << c.raw;
        const float cut = std::min(p1, 100 - p1);
        EXPECT_EQ(cut >= LevelController::ONE_STAR_MARKER, c.win) << c.raw;
        EXPECT_EQ(LevelController::GetStar(cut), c.stars) << c.raw;
    }
}

TEST(Verdict, GetStarBands)
{
    EXPECT_EQ(LevelController::GetStar(49.5f), 3);
    EXPECT_EQ(LevelController::GetStar(49.49f), 2);
    EXPECT_EQ(LevelController::GetStar(48), 2);
    EXPECT_EQ(LevelController::GetStar(47.99f), 1);
    EXPECT_EQ(LevelController::GetStar(45), 1);
    EXPECT_EQ(LevelController::GetStar(44.99f), 0);
}

TEST(LevelIdentity, BlocksAndEndOfBlock)
{
    EXPECT_EQ(CuttableObject::GetBlockID(15), 0);
    EXPECT_EQ(CuttableObject::GetBlockID(16), 1);
    EXPECT_TRUE(CuttableObject::IsEndOfBlock(15));
    EXPECT_TRUE(CuttableObject::IsEndOfBlock(127));
    EXPECT_FALSE(CuttableObject::IsEndOfBlock(16));
}

// Each label sits beyond the top or bottom of its piece, on the side away from the other piece.
TEST(LabelPlacement, SignsFollowThePiecesRelativePlaces)
{
    const eng::Vector3 size{2, 1, 0};
    struct Case
    {
        const char* what;
        eng::Vector3 c1, c2;
        float l1x, l1y, l2x, l2y;
    };
    const Case cases[] = {
        // side by side at the same height: sy = +1, label 1 above piece 1 and label 2 below piece 2
        {"left, same height", {-1, 0, 0}, {1, 0, 0}, -1 - 0.45f, 0.9f, 1 + 0.45f, -0.9f},
        {"right, same height", {1, 0, 0}, {-1, 0, 0}, 1 + 0.45f, 0.9f, -1 - 0.45f, -0.9f},
        {"left and lower", {-1, -1, 0}, {1, 1, 0}, -1 - 0.45f, -1 - 0.9f, 1 + 0.45f, 1 + 0.9f},
        {"same place: both signs +1", {0, 0, 0}, {0, 0, 0}, 0.45f, 0.9f, -0.45f, -0.9f},
    };
    for (const Case& c : cases)
    {
        const auto [l1, l2] = LevelController::LabelPlaces(c.c1, size, c.c2, size);
        EXPECT_NEAR(l1.x, c.l1x, 1e-5) << c.what;
        EXPECT_NEAR(l1.y, c.l1y, 1e-5) << c.what;
        EXPECT_NEAR(l2.x, c.l2x, 1e-5) << c.what;
        EXPECT_NEAR(l2.y, c.l2y, 1e-5) << c.what;
    }
}
