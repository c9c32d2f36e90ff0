/*
 * Builds line meshes from a few points and a style, then checks their triangle counts, their
 * vertices, or whether chosen points fall inside them. Build runs BuildLineMesh into a fresh mesh.
 * Covers and Coverage then walk its indices three at a time and test a point against each triangle
 * by the signs of three cross products. Covers accepts edges and so suits questions of reach,
 * while Coverage leaves them out and so can detect real overlap.
 */
#include "platform/render/LineGeometry.h"

#include <gtest/gtest.h>

#include <vector>

using namespace eng;

namespace
{

// Whether some triangle of the mesh covers p (edges included, either winding).
bool Covers(const LineMesh& m, Vector2 p)
{
    // Twice the signed area of abc: positive when c lies left of the line from a to b, negative
    // when it lies right.
    auto cross = [](Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
    {
        Vector2 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
        // A point outside has edges on both sides of it, so the signs are mixed. Inside, they
        // agree, whichever way the triangle is wound, and values within 1e-6 of zero count as
        // neither sign.
        bool neg = d1 < -1e-6f || d2 < -1e-6f || d3<-1e-6f, pos = d1> 1e-6f || d2 > 1e-6f || d3 > 1e-6f;
        if (!(neg && pos))
            return true;
    }
    return false;
}

// How many triangles cover p strictly inside (points on shared edges are not counted twice).
int Coverage(const LineMesh& m, Vector2 p)
{
    auto cross = [](Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    int n = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
    {
        Vector2 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
        // A point on the diagonal shared by two triangles gives a value near 0 in both and is
        // counted in neither, so 0 can also mean "on an edge". That is why the tests below use
        // Coverage mainly as an upper limit.
        if ((d1 > 1e-4f && d2 > 1e-4f && d3 > 1e-4f) || (d1 < -1e-4f && d2 < -1e-4f && d3 < -1e-4f))
            ++n;
    }
    return n;
}

LineMesh Build(std::vector<Vector2> pts, LineStyle s)
{
    LineMesh m;
    BuildLineMesh(pts, s, m);
    return m;
}

// The first corner is not repeated at the end, so the fourth edge exists when the style sets loop.
const std::vector<Vector2> kSquare{{0, 0}, {4, 0}, {4, 4}, {0, 4}};

} // namespace

TEST(LineGeometry, TriangleCountFollowsCornerAndCapVertices)
{
    struct Case
    {
        std::vector<Vector2> pts;
        int corners, caps;
        bool loop;
        int triangles;
    };
    // The expected count is 2 per segment, corners + 1 per bend and, when caps is above 0, caps +
    // 1 per open end. With 90 and 90, two segments, one bend and two ends give 4 + 91 + 182 = 277.
    const Case cases[] = {
        {{{0, 0}, {1, 0}}, 0, 0, false, 2},
        {{{0, 0}, {1, 0}}, 0, 5, false, 2 + 2 * 6},
        {{{0, 0}, {1, 0}, {1, 1}}, 0, 0, false, 4 + 1},
        {{{0, 0}, {1, 0}, {1, 1}}, 90, 90, false, 4 + 91 + 2 * 91},
        {kSquare, 4, 0, true, 8 + 4 * 5},
        {kSquare, 4, 7, true, 8 + 4 * 5}, // a loop has no ends, so no caps
        // The outline of a piece: n + 1 positions with the first repeated, not looped.
        {{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, 2, 3, false, 8 + 3 * 3 + 2 * 4},
        // Repeated points count once; a single distinct point draws nothing.
        {{{0, 0}, {0, 0}, {1, 0}, {1, 0}}, 3, 0, false, 2},
        {{{2, 2}, {2, 2}}, 3, 3, false, 0},
        {{}, 3, 3, true, 0},
    };
    for (const Case& c : cases)
    {
        LineStyle s;
        s.cornerVertices = c.corners;
        s.capVertices = c.caps;
        s.loop = c.loop;
        LineMesh m = Build(c.pts, s);
        EXPECT_EQ(m.triangleCount(), c.triangles) << c.pts.size() << " points, " << c.corners << "/" << c.caps;
        EXPECT_EQ(m.positions.size(), m.colors.size());
        EXPECT_EQ(m.positions.size(), m.uv.size());
        // The cast turns a negative index into a huge number, so this catches indices below zero
        // as well as those past the end.
        for (int i : m.indices)
            ASSERT_LT(static_cast<size_t>(i), m.positions.size());
    }
}

TEST(LineGeometry, WidthAndColourRunFromStartToEnd)
{
    LineStyle s;
    s.startWidth = 2;
    s.endWidth = 0;
    s.startColor = {1, 0, 0, 1};
    s.endColor = {0, 0, 1, 0};
    LineMesh m = Build({{0, 0}, {10, 0}}, s);
    // Must stop the test on failure, as the loop below reads positions 0 to 3.
    ASSERT_EQ(m.positions.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        const Vector2 p = m.positions[i];
        // Vertices sit at x = 0 or x = 10, so 5 tells the two ends apart. Half of width 2 is 1 at
        // the start, and half of 0 is 0 at the end.
        const float expectedHalf = p.x < 5 ? 1.0f : 0.0f;
        EXPECT_NEAR(std::fabs(p.y), expectedHalf, 1e-5f);
        EXPECT_EQ(m.colors[i], p.x < 5 ? s.startColor : s.endColor);
        EXPECT_FLOAT_EQ(m.uv[i].x, p.x < 5 ? 0.0f : 1.0f);
    }
    // At x = 1 the half width is 0.9, so a height of 0.8 is still inside.
    EXPECT_TRUE(Covers(m, {1, 0.8f}));
    EXPECT_FALSE(Covers(m, {9, 0.5f})); // the line has narrowed to 0.2 there
}

TEST(LineGeometry, LoopClosesTheLastEdgeAndOpenLinesDoNot)
{
    LineStyle s;
    s.startWidth = s.endWidth = 0.5f;
    s.loop = true;
    EXPECT_TRUE(Covers(Build(kSquare, s), {0, 2})); // middle of the edge from (0,4) back to (0,0)
    s.loop = false;
    EXPECT_FALSE(Covers(Build(kSquare, s), {0, 2}));
    // Shows that the open line still has its other edges, so the check before it did not pass on
    // an empty mesh.
    EXPECT_TRUE(Covers(Build(kSquare, s), {4, 2}));
}

TEST(LineGeometry, RoundCapsAndJoinsReachWhereFlatOnesDoNot)
{
    LineStyle s;
    s.startWidth = s.endWidth = 2; // radius 1
    const std::vector<Vector2> ell{{0, 0}, {5, 0}, {5, 5}};
    // Both points lie 0.9 past an end of the line: outside a flat end, but inside a cap of radius
    // 1.
    const Vector2 beyondEnd{5, 5.9f}, beyondStart{-0.9f, 0};
    // Outer corner of the bend, 0.9 along the diagonal: past a bevel (0.707), inside a round join.
    const Vector2 outerCorner{5 + 0.9f * 0.7071f, -0.9f * 0.7071f};
    LineMesh flat = Build(ell, s);
    EXPECT_FALSE(Covers(flat, beyondEnd));
    EXPECT_FALSE(Covers(flat, beyondStart));
    EXPECT_FALSE(Covers(flat, outerCorner));
    s.capVertices = 16;
    s.cornerVertices = 16;
    LineMesh round = Build(ell, s);
    EXPECT_TRUE(Covers(round, beyondEnd));
    EXPECT_TRUE(Covers(round, beyondStart));
    EXPECT_TRUE(Covers(round, outerCorner));
    // At 1.1 along the diagonal the point is past the radius of 1. A pointed corner would reach
    // 1.414 and cover it, so this tells a round join from a sharp one.
    EXPECT_FALSE(Covers(round, {5 + 1.1f * 0.7071f, -1.1f * 0.7071f}));
}

TEST(LineGeometry, ArcStepLimitThinsArcsButKeepsTheShape)
{
    LineStyle s;
    s.startWidth = s.endWidth = 0.05f;
    s.cornerVertices = 90;
    s.capVertices = 90;
    const std::vector<Vector2> pts{{0, 0}, {1, 0}, {1, 1}};
    // Has to be measured before maxArcStep is set below. These are the same points and vertex
    // counts as the 277-triangle case above, which makes the limit 277 / 10 = 27 in whole numbers.
    const int full = Build(pts, s).triangleCount();
    s.maxArcStep = 0.01f;
    LineMesh thin = Build(pts, s);
    EXPECT_LT(thin.triangleCount(), full / 10);
    // Caps still round past the end point.
    EXPECT_TRUE(Covers(thin, {1, 1.02f}));
}

TEST(LineGeometry, BendsAreCoveredOnceSoSeeThroughLinesDoNotDarken)
{
    LineStyle s;
    s.startWidth = s.endWidth = 1;
    s.cornerVertices = 6;
    s.capVertices = 6;
    // A left turn, a right turn and a loop; sample a grid around every point.
    const std::vector<std::vector<Vector2>> shapes{{{0, 0}, {4, 0}, {6, 3}}, {{0, 0}, {4, 0}, {5, -3}}};
    // The two shapes bend opposite ways, so the inner side of the bend, where segments could
    // overlap, is tested on both sides of the line.
    for (const auto& pts : shapes)
    {
        LineMesh m = Build(pts, s);
        int covered = 0;
        for (float x = -1.5f; x <= 7.5f; x += 0.0731f)
            for (float y = -4.5f; y <= 4.5f; y += 0.0731f)
            {
                int c = Coverage(m, {x, y});
                EXPECT_LE(c, 1) << "at " << x << ", " << y;
                covered += c > 0;
            }
        // An empty mesh would pass every check for overlap, so enough grid points must have hit
        // the line.
        EXPECT_GT(covered, 100);
    }
    s.loop = true;
    LineMesh square = Build(kSquare, s);
    for (float x = -1; x <= 5; x += 0.0731f)
        for (float y = -1; y <= 5; y += 0.0731f)
            EXPECT_LE(Coverage(square, {x, y}), 1) << "at " << x << ", " << y;
    // The point is 0.424 from the corner (0,0): beyond a bevel at 0.354 but within the radius of
    // 0.5, so the join alone covers it.
    EXPECT_EQ(Coverage(square, {-0.3f, -0.3f}), 1); // the rounded outer corner
}
