// Outline cleaning and triangulation behind the polygon collider's physics shapes.
#include "platform/physics/ShapeGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;
using Pts = std::vector<Vector2>;

namespace
{
constexpr float kSlop = kPhysicsLinearSlop;

// Adds signed areas, so a clockwise triangle subtracts from the total. The sum alone can't rule
// one out, so the test that uses it also checks each triangle's sign.
float TriangleArea(const std::vector<std::array<Vector2, 3>>& tris)
{
    float sum = 0;
    for (const auto& t : tris)
        sum += shape2d::SignedArea({t[0], t[1], t[2]});
    return sum;
}
} // namespace

TEST(PhysicsShape, CleanLoopDropsWhatThePhysicsEngineRefuses)
{
    struct Case
    {
        const char* what;
        Pts in;
        size_t expectSize; // 0: no shape
    };
    const float tiny = kSlop * 0.5f;
    // The nearly coincident point is half a slop off on each axis, about 0.71 slop in all, so it
    // has to merge. The collinear points lie a full unit apart, so spacing can't reject them; they
    // enclose no area.
    const Case cases[] = {
        {"plain square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 4},
        {"exact duplicate", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, 4},
        {"nearly coincident", {{0, 0}, {1, 0}, {1 + tiny, tiny}, {1, 1}, {0, 1}}, 4},
        {"closing point repeats the first", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 4},
        {"closing point nearly the first", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {tiny, 0}}, 4},
        {"two distinct points", {{0, 0}, {1, 0}, {1, 0}, {0, 0}}, 0},
        {"all one point", {{2, 2}, {2, 2}, {2, 2}}, 0},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0},
        {"empty", {}, 0},
        {"not a number", {{0, 0}, {1, 0}, {NAN, 1}, {0, 1}}, 0},
    };
    for (const Case& c : cases)
    {
        const Pts out = shape2d::CleanLoop(c.in, kSlop, kSlop * kSlop * 0.01f);
        EXPECT_EQ(out.size(), c.expectSize) << c.what;
        // The modulo takes in the closing edge from the last point to the first. An empty result
        // skips the loop.
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_GT((out[i] - out[(i + 1) % out.size()]).Magnitude(), kSlop) << c.what << " edge " << i;
    }
}

TEST(PhysicsShape, CleanLoopRunsCounterClockwise)
{
    // The signed area is -1 in this order, so a positive result shows the winding was turned
    // round.
    const Pts cw = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const Pts out = shape2d::CleanLoop(cw, kSlop, 0);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_GT(shape2d::SignedArea(out), 0);
}

TEST(PhysicsShape, TriangulationCoversConcaveOutlinesExactly)
{
    struct Case
    {
        const char* what;
        Pts loop; // counter-clockwise
    };
    // The U covers 3 x 3 less a 1 x 2 notch, 7 in all; filling the notch would give 9.
    const Case cases[] = {
        {"U shape", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
        {"straight runs", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}},
        {"star", {{0, -3}, {1, -1}, {3, 0}, {1, 1}, {0, 3}, {-1, 1}, {-3, 0}, {-1, -1}}},
        {"spike back along an edge", {{0, 0}, {2, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}},
    };
    for (const Case& c : cases)
    {
        const auto tris = shape2d::Triangulate(c.loop, kSlop, kSlop * kSlop);
        EXPECT_NEAR(TriangleArea(tris), shape2d::SignedArea(c.loop), 1e-4f) << c.what;
        for (const auto& t : tris)
            EXPECT_GT(shape2d::SignedArea({t[0], t[1], t[2]}), 0) << c.what;
    }
}

TEST(PhysicsShape, TriangulationEndsOnSelfCrossingOutlines)
{
    const Pts bowtie = {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {-1, 1}};
    const auto tris = shape2d::Triangulate(bowtie, kSlop, kSlop * kSlop);
    // A simple outline of 5 points splits into 3 triangles. This one crosses itself at (1, 1), so
    // the test asks only that the work ends within a looser bound.
    EXPECT_LE(tris.size(), bowtie.size());
}
