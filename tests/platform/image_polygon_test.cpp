// Closed-polygon geometry used by the outline tracer.
#include "platform/geometry/PolygonOps.h"

#include <gtest/gtest.h>

#include <cmath>

using eng::PointD;
using eng::PolygonD;

namespace
{

// Checks the closed-polygon helpers on small shapes whose answers can be worked out by hand.
// Points are listed once and the last joins the first, so a 2 by 2 square has four points,
// perimeter 8 and area 4, or -4 when reversed. The later tests cover self-contact, point reduction
// and the hull.
TEST(PolygonOps, AreaSignFollowsWinding)
{
    PolygonD square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    EXPECT_DOUBLE_EQ(eng::SignedArea(square), 4);
    PolygonD cw(square.rbegin(), square.rend());
    EXPECT_DOUBLE_EQ(eng::SignedArea(cw), -4);
    EXPECT_DOUBLE_EQ(eng::Perimeter(square), 8);
}

TEST(PolygonOps, SimplicityCases)
{
    struct Case
    {
        const char* what;
        PolygonD poly;
        bool simple;
    };
    // Any contact beyond neighbours sharing an end makes a polygon not simple. In the corner case,
    // (2, 0) lies inside the edge from (0, 0) to (4, 0); in the spike, the edge to (2, 1) runs
    // back over the one before.
    const Case cases[] = {
        {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true},
        {"concave L", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, true},
        {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, false},
        {"repeated point", {{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}}, false},
        {"spike folding back", {{0, 0}, {2, 0}, {2, 2}, {2, 1}, {0, 2}}, false},
        {"edge touching a corner", {{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}, false},
        {"two points", {{0, 0}, {1, 1}}, false},
        {"figure eight through one point", {{0, 0}, {1, 1}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eng::IsSimplePolygon(c.poly), c.simple) << c.what;
}

TEST(PolygonOps, SimplifyKeepsCornersAndTolerance)
{
    // A square sampled every 0.1 with a little wobble along its sides.
    PolygonD ring;
    // Each side stops 0.1 short of its end and the next side supplies the corner, so no point
    // repeats. Only this side wobbles, by at most 0.02: under the tolerance 0.05, over 0.005.
    for (int i = 0; i < 40; ++i)
        ring.push_back({i * 0.1, 0.02 * std::sin(i)});
    for (int i = 0; i < 40; ++i)
        ring.push_back({4, i * 0.1});
    for (int i = 0; i < 40; ++i)
        ring.push_back({4 - i * 0.1, 4});
    for (int i = 0; i < 40; ++i)
        ring.push_back({0, 4 - i * 0.1});
    PolygonD s = eng::SimplifyClosed(ring, 0.05);
    EXPECT_EQ(s.size(), 4u);
    for (const PointD& p : ring)
        EXPECT_LE(eng::DistanceToBoundary(p, s), 0.05);
    // A finer tolerance keeps the wobble.
    EXPECT_GT(eng::SimplifyClosed(ring, 0.005).size(), 4u);
}

TEST(PolygonOps, DropClosePointsAlsoAcrossTheSeam)
{
    // (0.05, 0) is too close to its predecessor, and (0, 0.04) is too close to the first point
    // across the closing edge.
    PolygonD p{{0, 0}, {0.05, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.04}};
    PolygonD d = eng::DropClosePoints(p, 0.1);
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0], (PointD{0, 0}));
    EXPECT_EQ(d[3], (PointD{0, 1}));
}

TEST(PolygonOps, ConvexHullOfConcaveShape)
{
    PolygonD l{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    PolygonD hull = eng::ConvexHull(l);
    EXPECT_EQ(hull.size(), 5u); // the inner corner goes
    // The 3 by 3 square has area 9, and the hull cuts off a corner triangle of 2 * 2 / 2 = 2.
    EXPECT_DOUBLE_EQ(eng::SignedArea(hull), 7);
    EXPECT_TRUE(eng::PointInPolygon({1.8, 1.8}, hull));
    EXPECT_FALSE(eng::PointInPolygon({1.8, 1.8}, l));
}

} // namespace
