// The shared plane geometry: exact sides of lines and the meeting points decided by them.
#include "platform/geometry/PlaneGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using eng::Vector2;
namespace plane = eng::plane;

namespace
{

Vector2 Nudged(Vector2 p, float towardsY) { return {p.x, std::nextafter(p.y, towardsY)}; }

TEST(PlaneGeometry, SideIsExactForFloatPoints)
{
    // A swipe from play whose line passes exactly through an outline point; one step of float
    // off it is off the line.
    const Vector2 s{3.7426405f, -16.3263836f}, e{-4.2426405f, 19.3263836f}, on{-0.25f, 1.5f};
    EXPECT_EQ(plane::Side(s, e, on), 0);
    EXPECT_EQ(plane::Side(s, e, Nudged(on, 10)), -1);
    EXPECT_EQ(plane::Side(s, e, Nudged(on, -10)), 1);
    // A long line far from the origin.
    const Vector2 a{1048576.125f, 0.375f}, b{1048577.125f, 1048576.375f};
    const Vector2 m{1048576.625f, 524288.375f}; // the midpoint, exact in float
    EXPECT_EQ(plane::Side(a, b, m), 0);
    EXPECT_EQ(plane::Side(a, b, Nudged(m, 1e9f)), 1);
    EXPECT_EQ(plane::Side(a, b, Nudged(m, -1e9f)), -1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(plane::Side(a, b, {nan, 0}), 0);
}

TEST(PlaneGeometry, ASegmentThroughACornerMeetsBothItsEdgesThere)
{
    const Vector2 prev{-0.75f, 1.5f}, corner{-0.75f, -1}, next{-2, -0.75f};
    const Vector2 from{0.5f, -6}, to{-1.5f, 2}; // passes exactly through the corner
    for (auto [p, q] : {std::pair{prev, corner}, std::pair{corner, next}})
    {
        const auto hit = plane::SegmentCrossing(from, to, p, q);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(*hit, corner);
    }
    // The same with the line's sides: the corner is the meeting point of both edges.
    const int sp = plane::Side(from, to, prev), sc = plane::Side(from, to, corner), sn = plane::Side(from, to, next);
    EXPECT_EQ(sc, 0);
    EXPECT_EQ(plane::EdgeMeetsLine(prev, corner, sp, sc, 0, 0), corner);
    EXPECT_EQ(plane::EdgeMeetsLine(corner, next, sc, sn, 0, 0), corner);
    EXPECT_FALSE(plane::EdgeMeetsLine(corner, corner, 0, 0, 0, 0)) << "an edge along the line meets it nowhere";
}

} // namespace
