// Segment helpers of the cutting screen: nearest point, orientation, crossings and the signed angle.
#include "gameplay/LineMath.h"

#include <gtest/gtest.h>

using namespace game;

using eng::Vector2;
using eng::Vector3;

// The foot of the perpendicular is limited to the segment, so points past either end give that
// end. For the slanted case the projection is (2*2 + 0*2) / 8 = 0.5, halfway along, hence (1, 1).
// A segment without length has a squared length of 0, so it must not reach that division.
TEST(LineMath, ClosestPointOnLineStaysOnTheSegment)
{
    struct Case
    {
        const char* name;
        Vector3 a, b, p, expected;
    };
    for (const Case& c : {
             Case{"a segment without length gives its point", {1, 1}, {1, 1}, {5, 5}, {1, 1}},
             Case{"before the start", {0, 0}, {4, 0}, {-2, 3}, {0, 0}},
             Case{"beyond the end", {0, 0}, {4, 0}, {9, -1}, {4, 0}},
             Case{"a foot inside", {0, 0}, {4, 0}, {1.5f, 2}, {1.5f, 0}},
             Case{"a slanted segment", {0, 0}, {2, 2}, {2, 0}, {1, 1}},
         })
    {
        SCOPED_TRACE(c.name);
        const Vector3 r = LineMath::ClosestPointOnLine(c.a, c.b, c.p);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-5f);
    }
}

// The result is a code: 2 when r lies left of the direction p to q, 1 when it lies right, and 0
// when the cross term truncates to zero.
TEST(LineMath, OrientationTruncatesTheCrossTerm)
{
    struct Case
    {
        Vector2 p, q, r;
        int expected;
    };
    // For r = (1, 2) the term is 4 * (1 - 4) - 4 * (2 - 4) = -4, which gives 2. The last case
    // overflows float to infinity, which has no int value, yet the sign must survive.
    for (Case c : {Case{{0, 0}, {4, 4}, {1, 2}, 2}, Case{{0, 0}, {4, 4}, {2, 1}, 1}, Case{{0, 0}, {1, 1}, {3, 3}, 0},
                   Case{{0, 0}, {0.5f, 0}, {0.5f, 0.9f}, 0}, // -0.45 truncates to 0
                   Case{{0, 0}, {1, 0}, {1, 1.5f}, 2}, Case{{0, 0}, {1e30f, 0}, {1e30f, 1e30f}, 2}})
    {
        SCOPED_TRACE(testing::Message() << c.r.x << "," << c.r.y);
        EXPECT_EQ(LineMath::orientation(c.p, c.q, c.r), c.expected);
    }
}

TEST(LineMath, SegmentsIntersect)
{
    struct Case
    {
        const char* name;
        Vector2 p1, q1, p2, q2;
        bool expected;
    };
    // Contact counts as crossing, even at a single shared end. Collinear segments need their
    // ranges compared as well, since orientation cannot tell overlapping from disjoint.
    for (const Case& c : {
             Case{"crossing", {0, 0}, {4, 4}, {0, 4}, {4, 0}, true},
             Case{"apart", {0, 0}, {1, 1}, {3, 0}, {4, -2}, false},
             Case{"parallel", {0, 0}, {4, 0}, {0, 2}, {4, 2}, false},
             Case{"touching at an end", {0, 0}, {2, 2}, {2, 2}, {4, 0}, true},
             Case{"collinear overlapping", {0, 0}, {4, 0}, {2, 0}, {6, 0}, true},
             Case{"collinear disjoint", {0, 0}, {2, 0}, {3, 0}, {6, 0}, false},
             Case{"one end on the other segment", {0, 0}, {4, 0}, {2, 0}, {2, 3}, true},
         })
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LineMath::doIntersect(c.p1, c.q1, c.p2, c.q2), c.expected);
        EXPECT_EQ(LineMath::doIntersect(c.p2, c.q2, c.p1, c.q1), c.expected) << "either order";
    }
}

TEST(LineMath, GetAngleIsSignedAgainstTheForwardDirection)
{
    // Angles are measured from this direction, and positive ones turn counter-clockwise: from down
    // towards +x is +90.
    const Vector3 down{0, -1, 0};
    struct Case
    {
        Vector3 to;
        float angle;
    };
    // Straight behind gives +180, not -180. A target equal to the origin has no direction and must
    // still give 90, not NaN.
    for (Case c : {Case{{0, -3}, 0}, Case{{2, 0}, 90}, Case{{-2, 0}, -90}, Case{{0, 5}, 180}, Case{{1, -1}, 45},
                   Case{{0, 0}, 90}})
    {
        SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y);
        EXPECT_NEAR(LineMath::GetAngle({0, 0}, c.to, down), c.angle, 1e-3f);
    }
}
