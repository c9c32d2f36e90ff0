// The cut's geometry: outline split, acceptance, areas, point in polygon, centroid, and the
// piece meshes (texture mapping and triangles that cover exactly the piece).
#include "gameplay/PieceMesh.h"
#include "gameplay/SliceGeometry.h"
#include "platform/geometry/PlaneGeometry.h"
#include "platform/geometry/Triangulate.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace game;

using eng::Vector2;
using Points = std::vector<Vector2>;

namespace
{

// Counter-clockwise U: two arms of width 1 over x 0..1 and 2..3, joined below y = 1.
const Points kU = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};

void ExpectPoints(const Points& actual, const Points& expected, const std::string& what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f) << what << " point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f) << what << " point " << i;
    }
}

Points Reversed(Points p)
{
    std::reverse(p.begin(), p.end());
    return p;
}

// ---- split ----

struct SplitCase
{
    const char* name;
    Points outline;
    Vector2 start, end;
    Points a, b;
};

TEST(SliceGeometrySplit, ListsFollowTheOutlineAndKeepTheArea)
{
    const std::vector<SplitCase> cases = {
        // An upward line through a counter-clockwise outline: a is the left part, still
        // counter-clockwise.
        {"square, upward line",
         {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}},
         {0.2f, -5},
         {0.2f, 5},
         {{-1, -1}, {0.2f, -1}, {0.2f, 1}, {-1, 1}},
         {{0.2f, -1}, {1, -1}, {1, 1}, {0.2f, 1}}},
        // Through two outline points: each lies on the line (so goes to b) and both of its edges
        // report it as a meeting point, so a gets it twice and b three times.
        {"diamond, line through two corners",
         {{0, -2}, {2, 0}, {0, 2}, {-2, 0}},
         {0, -5},
         {0, 5},
         {{0, -2}, {0, 2}, {0, 2}, {-2, 0}, {0, -2}},
         {{0, -2}, {0, -2}, {2, 0}, {0, 2}, {0, 2}, {0, 2}, {0, -2}}},
        // Crossed four times: a holds both arm tops, joined along the cut line.
        {"U across both arms",
         kU,
         {-1, 2},
         {5, 2},
         {{3, 2}, {3, 3}, {2, 3}, {2, 2}, {1, 2}, {1, 3}, {0, 3}, {0, 2}},
         {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
    };
    for (const SplitCase& c : cases)
    {
        const SliceSplit s = SliceGeometry::SplitOutline(c.outline, c.start, c.end);
        ExpectPoints(s.a, c.a, std::string(c.name) + " a");
        ExpectPoints(s.b, c.b, std::string(c.name) + " b");
        EXPECT_NEAR(SliceGeometry::GetArea(s.a) + SliceGeometry::GetArea(s.b), SliceGeometry::GetArea(c.outline), 1e-5f)
            << c.name;
        EXPECT_GT(SliceGeometry::Area(s.a), 0.0f) << c.name << ": a keeps the winding";
        // The areas summed during the split are the pieces' own, to the last bit.
        EXPECT_EQ(s.areaA, SliceGeometry::GetArea(s.a)) << c.name;
        EXPECT_EQ(s.areaB, SliceGeometry::GetArea(s.b)) << c.name;
        EXPECT_EQ(s.outlineArea, SliceGeometry::GetArea(c.outline)) << c.name;
    }
}

TEST(SliceGeometrySplit, DegenerateInputLeavesEverythingOnOneSide)
{
    const Points square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // No direction: no line to meet, every point counts as "on it".
    SliceSplit s = SliceGeometry::SplitOutline(square, {0.5f, 0.5f}, {0.5f, 0.5f});
    EXPECT_TRUE(s.a.empty());
    ExpectPoints(s.b, square, "zero-length cut");

    s = SliceGeometry::SplitOutline({}, {0, 0}, {1, 1});
    EXPECT_TRUE(s.a.empty());
    EXPECT_TRUE(s.b.empty());
}

TEST(SliceGeometrySplit, DeterminantSign)
{
    const Vector2 s{0, 0}, e{2, 2};
    EXPECT_GT(SliceGeometry::CalculateDeterminant2x3(s, e, {0, 1}), 0.0f);
    EXPECT_LT(SliceGeometry::CalculateDeterminant2x3(s, e, {1, 0}), 0.0f);
    EXPECT_EQ(SliceGeometry::CalculateDeterminant2x3(s, e, {5, 5}), 0.0f);
}

// ---- acceptance ----

TEST(SliceGeometryAcceptance, RefusesTooFewPointsAndSlivers)
{
    const Points square = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // A line that only clips the corner (1, 1): the corner piece is far below 0.0001.
    const SliceSplit clip = SliceGeometry::SplitOutline(square, {1.5f, 0.495f}, {0.495f, 1.5f});
    ASSERT_EQ(clip.b.size(), 3u);

    struct Case
    {
        const char* name;
        Points points;
        bool accepted;
        std::string_view warning;
    };
    const std::vector<Case> cases = {
        {"two points", {{0, 0}, {1, 1}}, false, SliceGeometry::kWarnInsufficientVertices},
        {"clipped corner", clip.b, false, SliceGeometry::kWarnBelowMinimumArea},
        {"rest of the square", clip.a, true, {}},
        {"collinear", {{0, 0}, {1, 1}, {2, 2}}, false, SliceGeometry::kWarnBelowMinimumArea},
    };
    eng::SetLogEcho(false);
    for (const Case& c : cases)
    {
        eng::ClearRecentLog();
        EXPECT_EQ(SliceGeometry::AreVerticesAcceptable(c.points, false), c.accepted) << c.name;
        EXPECT_TRUE(eng::RecentLog().empty()) << c.name << ": quiet without the debug flag";
        EXPECT_EQ(SliceGeometry::AreVerticesAcceptable(c.points, true), c.accepted) << c.name;
        if (c.accepted)
        {
            EXPECT_TRUE(eng::RecentLog().empty()) << c.name;
        }
        else
        {
            ASSERT_EQ(eng::RecentLog().size(), 1u) << c.name;
            EXPECT_NE(eng::RecentLog().back().find(c.warning), std::string::npos) << c.name;
        }
    }
    eng::ClearRecentLog();
    eng::SetLogEcho(true);
}

// ---- areas, point in polygon, centroid ----

TEST(SliceGeometryArea, ShoelaceRules)
{
    const Points ccw = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    const Points cw = Reversed(ccw);
    EXPECT_FLOAT_EQ(SliceGeometry::GetArea(ccw), 4.0f);
    EXPECT_FLOAT_EQ(SliceGeometry::GetArea(cw), 4.0f);
    EXPECT_FLOAT_EQ(SliceGeometry::Area(ccw), 4.0f);
    EXPECT_FLOAT_EQ(SliceGeometry::Area(cw), -4.0f);
    EXPECT_FLOAT_EQ(SliceGeometry::Area({}), 0.0f);
    EXPECT_FLOAT_EQ(SliceGeometry::GetArea(Points{{3, 4}}), 0.0f);

    // With a length: 0 and 1 count nothing, -1 and anything past the end count all, and a
    // prefix's last point looks at the next element of the array, not back at the first.
    const Points withTail = {{0, 1}, {2, 1}, {2, 3}, {0, 3}, {-3, 2}};
    struct Case
    {
        int length;
        float area;
    };
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{-1, 7}, Case{4, 8.5f}, Case{99, 7}, Case{-3, 0}})
        EXPECT_FLOAT_EQ(SliceGeometry::GetArea(withTail, c.length), c.area) << "length " << c.length;
    EXPECT_FLOAT_EQ(SliceGeometry::GetArea(ccw, -1), 4.0f);
    EXPECT_FLOAT_EQ(SliceGeometry::GetArea(ccw, 1), 0.0f);
}

TEST(SliceGeometryArea, PointInPolygonByWinding)
{
    struct Case
    {
        Vector2 p;
        bool inside;
    };
    const std::vector<Case> cases = {
        {{0.5f, 0.5f}, true},   {{2.5f, 2.9f}, true}, {{1.5f, 2.0f}, false}, // in the notch
        {{-0.1f, 1.0f}, false}, {{1.5f, 0.5f}, true}, {{4.0f, 0.5f}, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SliceGeometry::IsPointInsidePolygon(c.p, kU), c.inside) << c.p.x << "," << c.p.y;
        EXPECT_EQ(SliceGeometry::IsPointInsidePolygon(c.p, Reversed(kU)), c.inside) << "clockwise";
    }
    EXPECT_FALSE(SliceGeometry::IsPointInsidePolygon({0, 0}, {}));
}

TEST(SliceGeometryArea, Centroid)
{
    const Points square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    EXPECT_EQ(SliceGeometry::GetCentroidPoint(square, 4), eng::Vector3(1, 1, 0));
    EXPECT_EQ(SliceGeometry::GetCentroidPoint(Reversed(square), 4), eng::Vector3(1, 1, 0));
    EXPECT_EQ(SliceGeometry::GetCentroidPoint(Points{{0, 0}, {1, 1}, {2, 2}}, 3), eng::Vector3(0, 0, 0));
    EXPECT_EQ(SliceGeometry::GetCentroidPoint(square, 0), eng::Vector3(0, 0, 0));
    // Only the first `count` nodes: the triangle (0,0), (2,0), (2,2).
    const eng::Vector3 t = SliceGeometry::GetCentroidPoint(square, 3);
    EXPECT_FLOAT_EQ(t.x, 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(t.y, 2.0f / 3.0f);
    // The U's centroid is pulled below the notch.
    const eng::Vector3 u = SliceGeometry::GetCentroidPoint(kU, 8);
    EXPECT_FLOAT_EQ(u.x, 1.5f);
    EXPECT_NEAR(u.y, (3 * 1 * 0.5f + 2 * 2 * 2.0f) / 7.0f, 1e-5f);
}

// ---- piece mesh ----

TEST(PieceMeshTest, TextureCoordinatesFollowTheSpriteRectangle)
{
    // Bounds 4 x 2 centred on the origin; the sprite fills (0.25, 0.5) .. (0.75, 1.0) of its
    // texture. The point (1, -0.5) sits at u = 0.75, v = 0.25 of the sprite.
    const Points poly = {{1, -0.5f}, {-2, -1}, {2, 1}};
    struct Case
    {
        bool rotated, hFlipped, vFlipped;
        Vector2 uv;
    };
    const std::vector<Case> cases = {
        {false, false, false, {0.625f, 0.625f}}, {false, true, false, {0.375f, 0.625f}},
        {false, false, true, {0.625f, 0.875f}},  {false, true, true, {0.375f, 0.875f}},
        {true, false, false, {0.375f, 0.875f}},  {true, true, false, {0.375f, 0.625f}},
        {true, false, true, {0.625f, 0.875f}},
    };
    for (const Case& c : cases)
    {
        const PieceMesh m =
            BuildPieceMesh(poly, {0.25f, 0.5f}, {0.75f, 1.0f}, {4, 2}, c.rotated, c.hFlipped, c.vFlipped);
        ASSERT_EQ(m.uvs.size(), 3u);
        EXPECT_FLOAT_EQ(m.uvs[0].x, c.uv.x) << c.rotated << c.hFlipped << c.vFlipped;
        EXPECT_FLOAT_EQ(m.uvs[0].y, c.uv.y) << c.rotated << c.hFlipped << c.vFlipped;
    }
    // The bounds' corners land on the rectangle's corners.
    const PieceMesh m = BuildPieceMesh(poly, {0.25f, 0.5f}, {0.75f, 1.0f}, {4, 2}, false, false, false);
    EXPECT_EQ(m.uvs[1], Vector2(0.25f, 0.5f));
    EXPECT_EQ(m.uvs[2], Vector2(0.75f, 1.0f));
    EXPECT_EQ(m.vertices[0], eng::Vector3(1, -0.5f, 0));
    EXPECT_EQ(m.colors, std::vector<eng::Color>(3, eng::Color::White()));

    // Empty bounds give the rectangle's middle instead of infinities.
    const PieceMesh flat = BuildPieceMesh(poly, {0, 0}, {1, 1}, {0, 0}, false, false, false);
    EXPECT_EQ(flat.uvs[0], Vector2(0.5f, 0.5f));
}

TEST(PieceMeshTest, ConvexPieceKeepsTheFan)
{
    const Points hexagon = {{2, 0}, {1, 1.7f}, {-1, 1.7f}, {-2, 0}, {-1, -1.7f}, {1, -1.7f}};
    const std::vector<int> fan = {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 5, 4};
    EXPECT_EQ(BuildPieceMesh(hexagon, {0, 0}, {1, 1}, {4, 4}, false, false, false).triangles, fan);
    EXPECT_EQ(TriangulateOutline(Reversed(hexagon)), fan);
    // A cut piece with a repeated point on the line keeps the fan too, degenerate triangle and all.
    const SliceSplit s = SliceGeometry::SplitOutline(Points{{0, -2}, {2, 0}, {0, 2}, {-2, 0}}, {0, -5}, {0, 5});
    EXPECT_EQ(TriangulateOutline(s.a), (std::vector<int>{0, 2, 1, 0, 3, 2, 0, 4, 3}));
}

// Geometry checks on a triangulation.
double SignedTri(Vector2 a, Vector2 b, Vector2 c)
{
    return 0.5 * ((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x));
}

double DistToSegment(Vector2 p, Vector2 a, Vector2 b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(double(p.x) - (a.x + t * dx), double(p.y) - (a.y + t * dy));
}

// Triangles of `piece` must wind against it, add up to its area and cover every point inside it
// exactly once and nothing outside it. Points near an edge or a diagonal are not sampled.
void CheckTriangulation(const Points& piece, const std::vector<int>& tris, std::mt19937& rng, const std::string& what)
{
    ASSERT_EQ(tris.size() % 3, 0u) << what;
    for (int i : tris)
        ASSERT_TRUE(i >= 0 && size_t(i) < piece.size()) << what;

    const double area = SliceGeometry::GetArea(piece);
    const double orient = SliceGeometry::Area(piece) > 0 ? 1.0 : -1.0;
    float minX = piece[0].x, maxX = minX, minY = piece[0].y, maxY = minY;
    for (Vector2 p : piece)
    {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const double size = std::max(maxX - minX, maxY - minY);

    double sum = 0;
    for (size_t t = 0; t < tris.size(); t += 3)
    {
        const double s = SignedTri(piece[tris[t]], piece[tris[t + 1]], piece[tris[t + 2]]);
        EXPECT_LE(s * orient, 1e-6 * size * size) << what << ": triangle " << t / 3 << " is inverted";
        sum += std::fabs(s);
    }
    EXPECT_NEAR(sum, area, 1e-4 * area + 1e-6) << what;

    std::uniform_real_distribution<float> ux(minX, maxX), uy(minY, maxY);
    const double margin = 1e-4 * size;
    for (int k = 0; k < 300; ++k)
    {
        const Vector2 q{ux(rng), uy(rng)};
        bool nearEdge = false;
        for (size_t i = 0; i < piece.size() && !nearEdge; ++i)
            nearEdge = DistToSegment(q, piece[i], piece[(i + 1) % piece.size()]) < margin;
        for (size_t t = 0; t < tris.size() && !nearEdge; t += 3)
            for (int e = 0; e < 3 && !nearEdge; ++e)
                nearEdge = DistToSegment(q, piece[tris[t + e]], piece[tris[t + (e + 1) % 3]]) < margin;
        if (nearEdge)
            continue;
        int cover = 0;
        for (size_t t = 0; t < tris.size(); t += 3)
        {
            const Vector2 a = piece[tris[t]], b = piece[tris[t + 1]], c = piece[tris[t + 2]];
            const double s1 = SignedTri(a, b, q), s2 = SignedTri(b, c, q), s3 = SignedTri(c, a, q);
            if ((s1 > 0 && s2 > 0 && s3 > 0) || (s1 < 0 && s2 < 0 && s3 < 0))
                ++cover;
        }
        ASSERT_EQ(cover, SliceGeometry::IsPointInsidePolygon(q, piece) ? 1 : 0) << what << " at " << q.x << "," << q.y;
    }
}

// Star-shaped around the origin (every angular gap under half a turn), counter-clockwise,
// usually concave.
Points RandomStar(std::mt19937& rng)
{
    const int n = std::uniform_int_distribution<int>(5, 60)(rng);
    std::uniform_real_distribution<float> radius(0.2f, 1.5f), jitter(0.0f, 0.9f);
    Points p;
    for (int i = 0; i < n; ++i)
    {
        const float a = (i + jitter(rng)) * 2 * eng::kPi / n, r = radius(rng);
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// Counter-clockwise comb with random teeth, turned by a random angle.
Points RandomComb(std::mt19937& rng)
{
    const int teeth = std::uniform_int_distribution<int>(2, 8)(rng);
    std::uniform_real_distribution<float> height(0.5f, 3.0f);
    Points p = {{0, 0}, {2.0f * teeth - 1, 0}};
    for (int i = teeth - 1; i >= 0; --i)
    {
        const float h = 1 + height(rng);
        p.push_back({2.0f * i + 1, h});
        p.push_back({2.0f * i, h});
        if (i > 0)
        {
            p.push_back({2.0f * i, 1});
            p.push_back({2.0f * i - 1, 1});
        }
    }
    const float a = std::uniform_real_distribution<float>(0, 2 * eng::kPi)(rng);
    for (Vector2& v : p)
        v = {v.x * std::cos(a) - v.y * std::sin(a) - teeth, v.x * std::sin(a) + v.y * std::cos(a)};
    return p;
}

TEST(PieceMeshTest, PiecesOfRandomCutsAreCoveredExactly)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1, 1);
    int manyCrossings = 0;
    for (int round = 0; round < 400; ++round)
    {
        const bool comb = round % 2 == 1;
        const Points outline = comb ? RandomComb(rng) : RandomStar(rng);
        const std::string what = std::string(comb ? "comb" : "star") + " round " + std::to_string(round);
        CheckTriangulation(outline, TriangulateOutline(outline), rng, what + " whole");

        const float angle = std::uniform_real_distribution<float>(0, 2 * eng::kPi)(rng);
        const Vector2 dir{std::cos(angle), std::sin(angle)};
        const Vector2 through{unit(rng) * (comb ? 3.0f : 0.8f), unit(rng) * (comb ? 3.0f : 0.8f)};
        const SliceSplit s = SliceGeometry::SplitOutline(outline, through - dir * 20, through + dir * 20);
        if (s.a.size() + s.b.size() >= outline.size() + 8)
            ++manyCrossings;
        for (const Points* piece : {&s.a, &s.b})
        {
            if (!SliceGeometry::AreVerticesAcceptable(*piece, false))
                continue;
            const PieceMesh m = BuildPieceMesh(*piece, {0, 0}, {1, 1}, {4, 4}, false, false, false);
            CheckTriangulation(*piece, m.triangles, rng, what + (piece == &s.a ? " a" : " b"));
            if (testing::Test::HasFatalFailure())
                return;
        }
    }
    // The sample must hold cuts whose pieces hold several regions.
    EXPECT_GT(manyCrossings, 40);
}

// A comb as the cut meets it: teeth of random widths, gaps and heights along the x axis,
// counter-clockwise, not turned, so a level line at a corner's height runs through several
// corners at once.
Points RandomStraightComb(std::mt19937& rng)
{
    const int teeth = std::uniform_int_distribution<int>(2, 9)(rng);
    std::uniform_int_distribution<int> step(1, 3), height(2, 6);
    std::vector<float> xs{0};
    for (int i = 0; i < 2 * teeth - 1; ++i)
        xs.push_back(xs.back() + static_cast<float>(step(rng)));
    Points p = {{0, 0}, {xs.back(), 0}};
    for (int i = teeth - 1; i >= 0; --i)
    {
        const float h = static_cast<float>(height(rng));
        p.push_back({xs[2 * i + 1], h});
        p.push_back({xs[2 * i], h});
        if (i > 0)
        {
            p.push_back({xs[2 * i], 1});
            p.push_back({xs[2 * i - 1], 1});
        }
    }
    return p;
}

Points Turned(Points p, float a)
{
    for (Vector2& v : p)
        v = {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
    return p;
}

// A saw: a flat bottom and teeth of random heights whose valleys all lie at one height (so a
// level line through one valley runs through all of them), optionally turned.
Points RandomSaw(std::mt19937& rng, bool turned)
{
    const int teeth = std::uniform_int_distribution<int>(2, 12)(rng);
    std::uniform_int_distribution<int> height(1, 4);
    Points p = {{0, -1}, {2.0f * teeth, -1}};
    for (int i = teeth; i > 0; --i)
    {
        p.push_back({2.0f * i, 0});
        p.push_back({2.0f * i - 1, static_cast<float>(height(rng))});
    }
    p.push_back({0, 0});
    return turned ? Turned(p, std::uniform_real_distribution<float>(0, 2 * eng::kPi)(rng)) : p;
}

// Teeth up and down from one bar: a level line at the bar's edge runs along both rows of gaps.
Points RandomDoubleComb(std::mt19937& rng)
{
    const int teeth = std::uniform_int_distribution<int>(2, 7)(rng);
    std::uniform_int_distribution<int> height(1, 4);
    Points p;
    for (int i = 0; i < teeth; ++i) // the lower row, left to right
    {
        const float h = -static_cast<float>(height(rng));
        p.push_back({2.0f * i, i == 0 ? h : 0.0f});
        if (i > 0)
            p.push_back({2.0f * i, h});
        p.push_back({2.0f * i + 1, h});
        p.push_back({2.0f * i + 1, 0});
    }
    p.back() = {2.0f * teeth - 1, p.back().y};
    for (int i = teeth - 1; i >= 0; --i) // the upper row, right to left
    {
        const float h = 1 + static_cast<float>(height(rng));
        p.push_back({2.0f * i + 1, i == teeth - 1 ? h : 1.0f});
        if (i < teeth - 1)
            p.push_back({2.0f * i + 1, h});
        p.push_back({2.0f * i, h});
        p.push_back({2.0f * i, 1});
    }
    return p;
}

// The same outline with some points repeated at once and some edges split by points on them,
// as outlines traced from pictures come.
Points WithRepeatsAndCollinearPoints(Points p, std::mt19937& rng)
{
    Points out;
    std::uniform_int_distribution<int> pick(0, 5);
    for (size_t i = 0; i < p.size(); ++i)
    {
        out.push_back(p[i]);
        const int r = pick(rng);
        if (r == 0)
            out.push_back(p[i]);
        else if (r == 1)
            out.push_back(p[i] + (p[(i + 1) % p.size()] - p[i]) * 0.5f);
    }
    return out;
}

// What is wrong with a triangulation of `piece`, or empty: every triangle winds against the
// outline, lies inside it (its centre is inside and no outline point lies inside it) and the
// triangles add up to the outline's area (to within the rounding of the cut's points).
std::string TriangulationFault(const Points& piece, const std::vector<int>& tris)
{
    if (tris.size() % 3 != 0)
        return "not triples";
    for (int i : tris)
        if (i < 0 || size_t(i) >= piece.size())
            return "index out of range";
    const double area = SliceGeometry::GetArea(piece);
    const double orient = SliceGeometry::Area(piece) > 0 ? 1.0 : -1.0;
    float minX = piece[0].x, maxX = minX, minY = piece[0].y, maxY = minY;
    for (Vector2 p : piece)
    {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const double size = std::max(maxX - minX, maxY - minY);
    const double margin = 1e-4 * size;
    double sum = 0;
    for (size_t t = 0; t < tris.size(); t += 3)
    {
        const Vector2 a = piece[tris[t]], b = piece[tris[t + 1]], c = piece[tris[t + 2]];
        const double s = SignedTri(a, b, c);
        if (s * orient > 1e-6 * size * size)
            return "triangle " + std::to_string(t / 3) + " winds with the outline";
        sum += std::fabs(s);
        const double longest = std::max({DistToSegment(a, b, b), DistToSegment(b, c, c), DistToSegment(c, a, a)});
        if (std::fabs(s) <= margin * longest)
            continue; // a sliver: nothing of it lies off its edges
        const Vector2 centre{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3};
        bool nearEdge = false;
        for (size_t i = 0; i < piece.size() && !nearEdge; ++i)
            nearEdge = DistToSegment(centre, piece[i], piece[(i + 1) % piece.size()]) < margin;
        if (!nearEdge && !SliceGeometry::IsPointInsidePolygon(centre, piece))
            return "triangle " + std::to_string(t / 3) + " lies outside";
        for (Vector2 q : piece)
        {
            const double d1 = SignedTri(a, b, q) * orient, d2 = SignedTri(b, c, q) * orient,
                         d3 = SignedTri(c, a, q) * orient;
            // Reversed triangles: inside means all three negative, beyond the margin.
            if (d1 < -margin * size && d2 < -margin * size && d3 < -margin * size)
                return "triangle " + std::to_string(t / 3) + " holds an outline point";
        }
    }
    // Points closer to a line than a millionth of the outline's size count as on it (the cut's
    // points are rounded to floats), so a sliver that thin along the edges may go either way.
    double perimeter = 0;
    for (size_t i = 0; i < piece.size(); ++i)
        perimeter += DistToSegment(piece[i], piece[(i + 1) % piece.size()], piece[(i + 1) % piece.size()]);
    if (std::fabs(sum - area) > 1e-4 * area + 2e-6 * size * perimeter)
        return "triangles cover " + std::to_string(sum) + " of " + std::to_string(area);
    return {};
}

// Pieces of the cuts that are hardest to triangulate, many thousands of them: combs cut across
// their teeth, level lines through corners, lines through two outline points, repeated points
// and collinear runs. Seeded, so every run checks the same pieces.
TEST(PieceMeshTest, EveryPieceOfHardCutsIsCoveredExactly)
{
    std::mt19937 rng(2027);
    std::uniform_real_distribution<float> unit(-1, 1);
    int pieces = 0, faults = 0;
    std::string first;
    for (int round = 0; round < 12000; ++round)
    {
        const int kind = round % 8;
        Points outline = kind == 0   ? RandomStraightComb(rng)
                         : kind == 1 ? RandomComb(rng)
                         : kind == 2 ? RandomSaw(rng, false)
                         : kind == 3 ? RandomSaw(rng, true)
                         : kind == 7 ? RandomStar(rng)
                                     : RandomDoubleComb(rng);
        if (kind == 6 || kind == 7 || round % 5 == 1)
            outline = WithRepeatsAndCollinearPoints(outline, rng);
        if (kind == 5)
            outline = Turned(outline, std::uniform_real_distribution<float>(0, 2 * eng::kPi)(rng));
        const size_t n = outline.size();
        std::uniform_int_distribution<size_t> anyPoint(0, n - 1);
        Vector2 s, e;
        switch (std::uniform_int_distribution<int>(0, 2)(rng))
        {
        case 0: // through two outline points
        {
            const size_t i = anyPoint(rng);
            size_t j = anyPoint(rng);
            if (j == i)
                j = (i + n / 2) % n;
            s = outline[i], e = outline[j];
            break;
        }
        case 1: // level (or upright) through one outline point, as a comb's corners line up
        {
            const Vector2 p = outline[anyPoint(rng)];
            s = p, e = round % 2 ? p + Vector2{1, 0} : p + Vector2{0, 1};
            break;
        }
        default: // anywhere across
        {
            const float angle = std::uniform_real_distribution<float>(0, 2 * eng::kPi)(rng);
            const Vector2 dir{std::cos(angle), std::sin(angle)};
            const Vector2 through = outline[anyPoint(rng)] + Vector2{unit(rng), unit(rng)} * 0.5f;
            s = through - dir * 20, e = through + dir * 20;
        }
        }
        if ((e - s).SqrMagnitude() == 0)
            continue;
        const SliceSplit split = SliceGeometry::SplitOutline(outline, s, e);
        for (const Points* piece : {&split.a, &split.b})
        {
            if (!SliceGeometry::AreVerticesAcceptable(*piece, false))
                continue;
            ++pieces;
            const std::string fault = TriangulationFault(*piece, eng::TriangulateOutline(*piece));
            if (fault.empty())
                continue;
            if (++faults == 1)
            {
                first = "round " + std::to_string(round) + ": " + fault + "; piece";
                for (Vector2 p : *piece)
                    first += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
            }
        }
    }
    EXPECT_GT(pieces, 10000);
    EXPECT_EQ(faults, 0) << "of " << pieces << " pieces; the first: " << first;
}

TEST(PieceMeshTest, ClockwiseOutlineWithRepeatedPointsIsCoveredExactly)
{
    // Level data from another tool: clockwise, with repeated and nearly repeated points.
    const Points outline = {
        {1.00661266f, -0.0747194439f}, {1.00661266f, -0.0747194439f}, {1.22617912f, -0.693663895f},
        {1.22617912f, -0.693663895f},  {2.06064892f, -0.749729991f},  {1.33711922f, -1.00639737f},
        {1.42254007f, -1.24719346f},   {0.991178036f, -1.40021622f},  {-0.0118120117f, 1.42715204f}};
    std::mt19937 rng(3);
    CheckTriangulation(outline, TriangulateOutline(outline), rng, "clockwise");
    CheckTriangulation(Reversed(outline), TriangulateOutline(Reversed(outline)), rng, "counter-clockwise");
}

TEST(PieceMeshTest, BridgedPieceLeavesTheGapEmpty)
{
    const SliceSplit s = SliceGeometry::SplitOutline(kU, {-1, 2}, {5, 2});
    const std::vector<int> tris = TriangulateOutline(s.a);
    std::mt19937 rng(1);
    CheckTriangulation(s.a, tris, rng, "U top");

    // A piece of a comb with teeth both ways, cut by a line through two corners: its regions
    // touch at corners the line passes through, and a bridge runs back over the cut.
    const Points touching = {{0, -1}, {0, -1}, {1, -1}, {1, 0}, {2, 0}, {2, -4}, {3, -4}, {3, 0}, {3, 3},
                             {2, 3},  {2, 3},  {2, 3},  {2, 1}, {1, 1}, {1, 1},  {1, 1},  {0, -1}};
    CheckTriangulation(touching, TriangulateOutline(touching), rng, "corners touching");
    EXPECT_EQ(TriangulationFault(touching, TriangulateOutline(touching)), "");
}

TEST(PieceMeshTest, DegenerateOutlinesGiveFewOrNoTriangles)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        Points points;
    };
    const std::vector<Case> none = {
        {"empty", {}},
        {"two points", {{0, 0}, {1, 1}}},
        {"collinear", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"one spot", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {"there and back", {{0, 0}, {1, 0}, {2, 0}, {1, 0}}},
        {"not a number", {{0, 0}, {1, 0}, {nan, 1}, {0, 1}}},
    };
    for (const Case& c : none)
        EXPECT_TRUE(TriangulateOutline(c.points).empty()) << c.name;

    // Outlines that cross themselves have no proper answer; they must still finish with valid
    // indices.
    const std::vector<Case> crossing = {
        {"figure of eight", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}},
        {"pentagram", {{0, 1}, {0.59f, -0.81f}, {-0.95f, 0.31f}, {0.95f, 0.31f}, {-0.59f, -0.81f}}},
        {"loop twice", {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}, {0.5f, 0.5f}}},
    };
    for (const Case& c : crossing)
    {
        const std::vector<int> tris = TriangulateOutline(c.points);
        EXPECT_EQ(tris.size() % 3, 0u) << c.name;
        for (int i : tris)
            EXPECT_TRUE(i >= 0 && size_t(i) < c.points.size()) << c.name;
    }
}

// ---- cutting triangles ----

// A jittered ellipse of n points, counter-clockwise.
Points RandomConvex(std::mt19937& rng, int n)
{
    std::uniform_real_distribution<float> turn(0.0f, 0.5f);
    Points p;
    for (int i = 0; i < n; ++i)
    {
        const float a = (i + turn(rng)) * 2 * eng::kPi / n;
        p.push_back({1.2f * std::cos(a), 0.9f * std::sin(a)});
    }
    return p;
}

double TrianglesArea(const TriangleList& t)
{
    double sum = 0;
    for (size_t i = 0; i + 2 < t.corners.size(); i += 3)
        sum += std::fabs(SignedTri(t.points[t.corners[i]], t.points[t.corners[i + 1]], t.points[t.corners[i + 2]]));
    return sum;
}

// Both sides of a cut of `tris` along s -> e: valid corners, every triangle on its own side, and
// the area of the outline's split pieces. Returns how many triangles the line crossed.
int CheckSplit(const TriangleList& tris, const Points& outline, Vector2 s, Vector2 e, TriangleList& left,
               TriangleList& right, const std::string& what)
{
    SplitTriangles(tris, s, e, &left, &right);
    const SliceSplit split = SliceGeometry::SplitOutline(outline, s, e);
    const double whole = SliceGeometry::GetArea(outline);
    EXPECT_EQ(split.areaA, SliceGeometry::GetArea(split.a)) << what;
    EXPECT_EQ(split.areaB, SliceGeometry::GetArea(split.b)) << what;
    EXPECT_EQ(split.outlineArea, whole) << what;
    if (tris.points == outline)
    {
        // An uncut object's triangles are over its outline's points: the split's sides serve.
        OutlineSides sides;
        SliceGeometry::SplitOutline(outline, s, e, sides);
        EXPECT_EQ(sides.side.size(), outline.size()) << what;
        for (size_t i = 0; i < std::min(outline.size(), sides.side.size()); ++i)
            EXPECT_EQ(sides.side[i], eng::plane::Side(s, e, outline[i])) << what << " point " << i;
        TriangleList knownLeft, knownRight;
        SplitTriangles(tris, s, e, &knownLeft, &knownRight, &sides);
        EXPECT_TRUE(knownLeft == left && knownRight == right) << what;
    }
    for (const auto& [piece, sign, points] : {std::tuple{&left, 1.0, &split.a}, std::tuple{&right, -1.0, &split.b}})
    {
        EXPECT_EQ(piece->corners.size() % 3, 0u) << what;
        const bool valid = std::all_of(piece->corners.begin(), piece->corners.end(),
                                       [&](int i) { return i >= 0 && size_t(i) < piece->points.size(); });
        EXPECT_TRUE(valid) << what;
        if (!valid)
            return -1;
        for (size_t i = 0; i + 2 < piece->corners.size(); i += 3)
        {
            const Vector2 a = piece->points[piece->corners[i]], b = piece->points[piece->corners[i + 1]],
                          c = piece->points[piece->corners[i + 2]];
            const Vector2 centre{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3};
            // Distance from the line; new corners on it are rounded to float.
            const double distance = eng::plane::Det(s, e, centre) / std::hypot(e.x - s.x, e.y - s.y);
            EXPECT_GE(distance * sign, -1e-5) << what << ": a triangle on the wrong side";
        }
        EXPECT_NEAR(TrianglesArea(*piece), SliceGeometry::GetArea(*points), 1e-4 * whole) << what;
    }
    int crossed = 0;
    for (size_t i = 0; i + 2 < tris.corners.size(); i += 3)
    {
        int above = 0, below = 0;
        for (int k = 0; k < 3; ++k)
        {
            const int side = eng::plane::Side(s, e, tris.points[tris.corners[i + k]]);
            above += side > 0, below += side < 0;
        }
        crossed += above > 0 && below > 0;
    }
    return crossed;
}

TEST(PieceMeshTest, SplitTrianglesCoverBothPiecesAgainAndAgain)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(-1, 1), turn(0, 2 * eng::kPi);
    for (int round = 0; round < 300; ++round)
    {
        const int kind = round % 4;
        const Points outline = kind == 0   ? RandomConvex(rng, 8 << (round / 4 % 7))
                               : kind == 1 ? RandomStar(rng)
                               : kind == 2 ? RandomComb(rng)
                                           : kU;
        const std::string what = std::string(kind == 0   ? "convex"
                                             : kind == 1 ? "star"
                                             : kind == 2 ? "comb"
                                                         : "U") +
                                 " round " + std::to_string(round);
        const TriangleList tris = TrianglesOf(outline);
        CheckTriangulation(outline, tris.corners, rng, what + " whole");
        // Half the lines run through one of the outline's points.
        const Vector2 through = round % 2 == 0 ? outline[size_t(round / 2) % outline.size()]
                                               : Vector2{unit(rng) * 0.8f, unit(rng) * 0.8f} +
                                                     (kind == 3 ? Vector2{1.5f, 1.5f} : Vector2{});
        const float a = turn(rng);
        const Vector2 d{std::cos(a) * 20, std::sin(a) * 20};
        TriangleList left, right;
        const int crossed = CheckSplit(tris, outline, through - d, through + d, left, right, what);
        if (HasFailure())
            return;
        if (kind == 0) // halving: a line crosses a few triangles, not half of them as a fan
        {
            EXPECT_LE(crossed, 2 * static_cast<int>(std::log2(outline.size())) + 2) << what;
        }
        // The left piece cut again, across the first line.
        const SliceSplit s = SliceGeometry::SplitOutline(outline, through - d, through + d);
        if (!SliceGeometry::AreVerticesAcceptable(s.a, false))
            continue;
        Vector2 mid{};
        for (Vector2 p : s.a)
            mid = mid + p * (1.0f / static_cast<float>(s.a.size()));
        const Vector2 across{-d.y, d.x};
        TriangleList leftLeft, leftRight;
        CheckSplit(left, s.a, mid - across, mid + across, leftLeft, leftRight, what + " again");
        if (HasFailure())
            return;
    }
}

TEST(PieceMeshTest, SplitTrianglesWithBadCornersMakeNoPieces)
{
    TriangleList bad = TrianglesOf(kU);
    bad.corners.back() = 99;
    TriangleList left = TrianglesOf(kU), right = left;
    SplitTriangles(bad, {-1, 2}, {5, 2}, &left, &right);
    EXPECT_TRUE(left.empty() && right.empty());
}

} // namespace
