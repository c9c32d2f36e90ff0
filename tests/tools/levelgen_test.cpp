// The level art pipeline: outline tracing on small synthetic pictures, the level object file,
// the art list and the stages between them.
#include "platform/image/OutlineTrace.h"
#include "tools/levelgen/ArtCoverage.h"
#include "tools/levelgen/ArtList.h"
#include "tools/levelgen/LevelObjectBuild.h"
#include "tools/levelgen/LevelObjectFile.h"
#include "tools/levelgen/ShapeMetrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using eng::Image;
using eng::PointD;
using eng::PolygonD;

namespace
{

// A picture drawn from rows of '#' (opaque) and '.' (clear); each character is `cell` pixels
// square and the picture gets a clear border of `margin` pixels.
Image FromArt(const std::vector<std::string>& rows, int cell = 8, int margin = 8)
{
    const int w = static_cast<int>(rows[0].size()) * cell + 2 * margin;
    const int h = static_cast<int>(rows.size()) * cell + 2 * margin;
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            int cx = (x - margin) / cell, cy = (y - margin) / cell;
            bool on = x >= margin && y >= margin && cy < static_cast<int>(rows.size()) &&
                      cx < static_cast<int>(rows[cy].size()) && rows[cy][cx] == '#';
            if (on)
            {
                uint8_t* p = img.At(x, y);
                p[0] = 200, p[1] = 100, p[2] = 50, p[3] = 255;
            }
        }
    return img;
}

void Paint(Image& img, int x0, int y0, int w, int h)
{
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            img.At(x, y)[3] = 255;
}

int OpaqueCount(const Image& img)
{
    int n = 0;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            n += img.Alpha(x, y) >= 128;
    return n;
}

// Distance from p (pixels, y up) to the true edge of the opaque pixels: the unit edges between an
// opaque pixel and a clear one.
double DistanceToPixelEdge(PointD p, const Image& img)
{
    auto opaque = [&](int x, int y) { return x >= 0 && y >= 0 && x < img.w && y < img.h && img.Alpha(x, y) >= 128; };
    double best = INFINITY;
    for (int y = 0; y <= img.h; ++y)
        for (int x = 0; x <= img.w; ++x)
        {
            // Pixel (x, y) spans [x, x+1] and, with y up, [h-y-1, h-y].
            double top = img.h - y;
            if (opaque(x, y) != opaque(x, y - 1))
                best = std::min(best, eng::DistanceToSegment(p, {double(x), top}, {x + 1.0, top}));
            if (opaque(x, y) != opaque(x - 1, y))
                best = std::min(best, eng::DistanceToSegment(p, {double(x), top}, {double(x), top - 1}));
        }
    return best;
}

// What every accepted outline must be, whatever the picture.
void ExpectCleanOutline(const eng::TraceResult& r, const eng::TraceOptions& o = {})
{
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_GE(r.outline.size(), 3u);
    EXPECT_GT(eng::SignedArea(r.outline), 0) << "not counter-clockwise";
    EXPECT_TRUE(eng::IsSimplePolygon(r.outline));
    for (size_t i = 0; i < r.outline.size(); ++i)
    {
        const PointD& a = r.outline[i];
        const PointD& b = r.outline[(i + 1) % r.outline.size()];
        EXPECT_GE(std::hypot(b.x - a.x, b.y - a.y), o.minPointSpacing) << "points " << i << " too close";
    }
}

struct ShapeCase
{
    const char* what;
    std::vector<std::string> art;
    int regionCells; // cells inside the traced shape (holes filled)
};

class TraceShapes : public ::testing::TestWithParam<ShapeCase>
{
};

TEST_P(TraceShapes, OutlineIsCleanTightAndKeepsTheArea)
{
    const ShapeCase& c = GetParam();
    Image img = FromArt(c.art);
    eng::TraceResult r = eng::TraceOutline(img);
    ExpectCleanOutline(r);
    ASSERT_TRUE(r.ok);

    // The region may only grow where a pinch was bridged, and by little.
    const int pixels = c.regionCells * 64;
    EXPECT_GE(r.regionPixels, pixels);
    EXPECT_LE(r.regionPixels, pixels * 1.03);
    EXPECT_EQ(r.regionPixels > pixels, r.closingRadius > 0);
    EXPECT_NEAR(r.area, r.regionPixels, 0.01 * pixels);

    // Every point sits on the true pixel edge within a pixel, and the true edge (sampled on the
    // outer boundary of the filled region) is never far from the outline.
    Image filled = img;
    for (int i = 0; i < img.w * img.h; ++i)
        filled.rgba[i * 4 + 3] = r.region[i] ? 255 : 0;
    for (const PointD& p : r.outline)
        EXPECT_LE(DistanceToPixelEdge(p, filled), 1.0) << c.what << " point " << p.x << "," << p.y;
    for (int y = 0; y < img.h; ++y)
    {
        for (int x = 0; x < img.w; ++x)
        {
            if (r.region[y * img.w + x] && (x == 0 || !r.region[y * img.w + x - 1]))
            {
                EXPECT_LE(eng::DistanceToBoundary({double(x), img.h - y - 0.5}, r.outline), 1.5) << c.what;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levelgen, TraceShapes,
    ::testing::Values(ShapeCase{"filled square", {"###", "###", "###"}, 9},
                      ShapeCase{"concave L", {"#...", "#...", "#...", "####"}, 7},
                      ShapeCase{"concave C", {"####", "#...", "#...", "####"}, 10},
                      // The hole counts as part of the object: its area and outline are the outer ones.
                      ShapeCase{"ring with a hole", {"####", "#..#", "#..#", "####"}, 16},
                      // Touching only at a corner is one piece; the pinch is bridged so that the
                      // outline does not cross itself there.
                      ShapeCase{"corner to corner", {"##..", "##..", "..##", "..##"}, 8}),
    [](const auto& test)
    {
        std::string n = test.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(Levelgen, AntiAliasedEdgeIsFollowedBelowAPixel)
{
    // A disc of radius 20 with its edge pixels half-covered as a renderer draws it.
    const double R = 20, cx = 32, cy = 32;
    Image img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            int inside = 0;
            for (int sy = 0; sy < 8; ++sy)
                for (int sx = 0; sx < 8; ++sx)
                    inside += std::hypot(x + (sx + 0.5) / 8 - cx, y + (sy + 0.5) / 8 - cy) <= R;
            img.At(x, y)[3] = static_cast<uint8_t>(std::lround(inside * 255.0 / 64));
        }
    eng::TraceResult r = eng::TraceOutline(img);
    ExpectCleanOutline(r);
    EXPECT_NEAR(r.area, M_PI * R * R, 0.01 * M_PI * R * R);
    for (const PointD& p : r.outline)
        EXPECT_NEAR(std::hypot(p.x - cx, p.y - (64 - cy)), R, 0.35);
    EXPECT_LE(r.outline.size(), 40u); // a smooth curve needs few points at a one-pixel tolerance
}

TEST(Levelgen, SmallBitsAreLeftOutAndNarrowGapsBridged)
{
    // A speck beside the shape is dropped from the outline and from the region.
    Image speck = FromArt({"####.....", "####.....", "####.....", "####....."});
    Paint(speck, 70, 30, 3, 3);
    eng::TraceResult r = eng::TraceOutline(speck);
    ExpectCleanOutline(r);
    EXPECT_EQ(r.pieces, 2);
    EXPECT_EQ(r.droppedPieces, 1);
    EXPECT_EQ(r.droppedPixels, 9);
    EXPECT_EQ(r.regionPixels, 16 * 64);

    // Two halves one pixel apart become one shape; the bridge adds less than the limit.
    Image split(50, 40);
    Paint(split, 5, 5, 20, 30);
    Paint(split, 26, 5, 19, 30);
    r = eng::TraceOutline(split);
    ExpectCleanOutline(r);
    EXPECT_EQ(r.closingRadius, 1);
    EXPECT_NEAR(r.area, 40 * 30, 0.02 * 40 * 30);
}

TEST(Levelgen, BadPicturesAreRejectedWithAReason)
{
    struct Case
    {
        const char* what;
        Image img;
        const char* reason;
    };
    Image wrongSize(8, 8);
    wrongSize.rgba.pop_back();
    Image line(160, 16);
    Paint(line, 10, 8, 140, 1);
    std::vector<Case> cases;
    cases.push_back({"no pixels", Image{}, "no pixels"});
    cases.push_back({"pixel data of the wrong size", wrongSize, "does not match"});
    cases.push_back({"fully transparent", Image(32, 32), "no opaque pixels"});
    cases.push_back({"two equal blobs", FromArt({"###....###", "###....###", "###....###"}), "falls apart into 2"});
    cases.push_back({"one-pixel line", line, "too thin"});
    cases.push_back({"a tiny dot", FromArt({"#"}, 4), "too small"});
    for (const auto& c : cases)
    {
        eng::TraceResult r = eng::TraceOutline(c.img);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.what << ": " << r.error;
        EXPECT_TRUE(r.outline.empty()) << c.what;
    }
}

TEST(Levelgen, LocalUnitsPutTheOriginAtTheCentreWithYUp)
{
    // Tracer points are pixels with y up; a 512 px texture spans -2..2 at 128 px per unit.
    PolygonD px{{256, 256}, {512, 256}, {512, 512}, {0, 0}};
    PolygonD u = levelgen::ToLocalUnits(px, 512, 512, 128);
    EXPECT_EQ(u[0], (PointD{0, 0}));
    EXPECT_EQ(u[1], (PointD{2, 0}));
    EXPECT_EQ(u[2], (PointD{2, 2}));
    EXPECT_EQ(u[3], (PointD{-2, -2}));
    EXPECT_EQ(levelgen::ToLocalUnits({{256.0 + 128.0 / 3, 256}}, 512, 512, 128)[0].x, 0.3333);
}

TEST(Levelgen, OutlineCheckCatchesWhatTheGameCannotUse)
{
    struct Case
    {
        PolygonD poly;
        const char* problem; // empty: fine
    };
    const Case cases[] = {
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, ""},
        {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, "counter-clockwise"},
        {{{0, 0}, {1, 0}, {1.005, 0.005}, {1, 1}, {0, 1}}, "too close"},
        {{{0, 0}, {1, 1}, {1, 0}, {0, 1}, {-0.5, 0.5}}, "crosses"},
        {{{0, 0}, {1, 0}}, "fewer than three"},
    };
    for (const auto& c : cases)
    {
        std::string got = levelgen::CheckOutline(c.poly);
        if (*c.problem == 0)
            EXPECT_EQ(got, "");
        else
            EXPECT_NE(got.find(c.problem), std::string::npos) << got;
    }
}

TEST(Levelgen, PictureIsCentredAndStrayBitsCleared)
{
    Image pic(40, 30);
    for (int y = 2; y < 12; ++y)
        for (int x = 3; x < 23; ++x)
            pic.At(x, y)[3] = 255;
    std::string error;
    auto tex = levelgen::PlaceCentred(pic, 64, 4, error);
    ASSERT_TRUE(tex) << error;
    EXPECT_EQ(tex->w, 64);
    EXPECT_EQ(tex->Alpha(22, 27), 255); // the 20 x 10 block now covers x 22..41, y 27..36
    EXPECT_EQ(tex->Alpha(41, 36), 255);
    EXPECT_EQ(tex->Alpha(21, 27), 0);
    EXPECT_EQ(tex->Alpha(42, 36), 0);
    EXPECT_EQ(OpaqueCount(*tex), 200);

    EXPECT_FALSE(levelgen::PlaceCentred(pic, 24, 4, error));
    EXPECT_NE(error.find("does not fit"), std::string::npos);
    EXPECT_FALSE(levelgen::PlaceCentred(Image(8, 8), 64, 4, error));
    EXPECT_NE(error.find("transparent"), std::string::npos);

    Image img = FromArt({"####.....", "####.....", "####.....", "####....."});
    Paint(img, 70, 30, 3, 3);
    eng::TraceResult r = eng::TraceOutline(img);
    ASSERT_TRUE(r.ok);
    levelgen::ClearOutside(img, r.region, 2);
    EXPECT_EQ(OpaqueCount(img), 16 * 64); // the speck is gone, the shape untouched
}

TEST(Levelgen, ArtCoverageRefusesHolesInsideTheOutline)
{
    // Each picture is traced as the pipeline does; the tracer fills holes, so a hole shows up as
    // transparent pixels inside the outline. An open dent is left outside and costs nothing.
    struct Case
    {
        const char* what;
        std::vector<std::string> art;
        int holeCells; // transparent cells inside the outline
        bool passes;
    };
    const Case cases[] = {
        {"solid block", {"#####", "#####", "#####", "#####"}, 0, true},
        {"open dent", {"#####", "#...#", "#...#", "#...."}, 0, true},
        {"ring", {"#####", "#...#", "#...#", "#####"}, 6, false},
        // 1 hole cell in 40: still well matched.
        {"pin hole", {"########", "########", "###.####", "########", "########"}, 1, true},
    };
    for (const auto& c : cases)
    {
        Image img = FromArt(c.art);
        eng::TraceResult r = eng::TraceOutline(img);
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        const levelgen::ArtCoverage cov = levelgen::MeasureArtCoverage(img, r.outline);
        EXPECT_NEAR(cov.inside - cov.both, c.holeCells * 64, 16) << c.what;
        EXPECT_LE(cov.opaque - cov.both, 40) << c.what; // the outline hugs the picture's edge
        const std::string why = levelgen::CheckArtCoverage("thing", cov);
        EXPECT_EQ(why.empty(), c.passes) << c.what << ": " << cov.iou;
        if (!c.passes)
        {
            EXPECT_EQ(why.rfind("thing: ", 0), 0u) << why;
            EXPECT_NE(why.find("at least 95 %"), std::string::npos) << why;
        }
    }

    // The check reads the outline in the pipeline's stored frame: local units around the centre.
    Image ring = FromArt({"####", "#..#", "#..#", "####"}, 16, 32); // 128 x 128, hole 32 x 32 px
    const PolygonD square{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};      // the ring's outer edge at 32 px per unit
    const levelgen::ArtCoverage cov =
        levelgen::MeasureArtCoverage(ring, levelgen::ToTexturePixels(square, 128, 128, 32));
    EXPECT_EQ(cov.inside, 64 * 64);
    EXPECT_EQ(cov.both, 64 * 64 - 32 * 32);
    EXPECT_DOUBLE_EQ(cov.iou, 0.75);
    // An outline that misses the picture altogether overlaps nothing.
    const PolygonD off{{1.5, 1.5}, {1.9, 1.5}, {1.9, 1.9}, {1.5, 1.9}};
    EXPECT_EQ(levelgen::MeasureArtCoverage(ring, levelgen::ToTexturePixels(off, 128, 128, 32)).both, 0);
}

TEST(Levelgen, DifficultyRisesFromRoundToDentedAndThin)
{
    auto difficulty = [](const PolygonD& p) { return levelgen::EstimateDifficulty(levelgen::MeasureShape(p)); };
    PolygonD disc;
    for (int i = 0; i < 64; ++i)
        disc.push_back({std::cos(i * M_PI / 32), std::sin(i * M_PI / 32)});
    PolygonD bar{{0, 0}, {4, 0}, {4, 0.4}, {0, 0.4}};
    PolygonD c{{0, 0}, {3, 0}, {3, 0.5}, {0.5, 0.5}, {0.5, 2.5}, {3, 2.5}, {3, 3}, {0, 3}};
    double d0 = difficulty(disc), d1 = difficulty(bar), d2 = difficulty(c);
    EXPECT_LT(d0, 0.05);
    EXPECT_GT(d1, d0);
    EXPECT_GT(d2, d1);
    EXPECT_LE(d2, 1.0);
}

levelgen::LevelObjectFile SampleObject()
{
    levelgen::LevelObjectFile f;
    f.name = "apple";
    f.emoji = "red_apple";
    f.texture = "levels/textures/apple.png";
    f.outline = {{-1.5, -1.25}, {1.25, -1.5}, {0.1234, 1.9999}};
    f.difficulty = 0.125;
    return f;
}

TEST(LevelObjectFile, RoundTripKeepsEveryField)
{
    levelgen::LevelObjectFile f = SampleObject();
    f.perfect = std::array<PointD, 2>{PointD{-1, 0.5}, PointD{1, -0.25}};
    f.lineColor = {0.5, 0.25, 0, 1};
    f.extra["motions"] = nlohmann::ordered_json::array({"spin"});
    const std::string text = levelgen::WriteLevelObjectJson(f);
    // Keys in the order the game's data expects.
    EXPECT_EQ(text.rfind("{\"name\":\"apple\",\"emoji\":\"red_apple\",\"texture\":", 0), 0u);
    EXPECT_LT(text.find("\"outline\""), text.find("\"perfect\""));
    EXPECT_LT(text.find("\"lineColor\""), text.find("\"difficulty\""));

    levelgen::LevelObjectFile back;
    std::string error;
    ASSERT_TRUE(levelgen::ReadLevelObjectJson(text, back, error)) << error;
    EXPECT_EQ(back.name, f.name);
    EXPECT_EQ(back.emoji, f.emoji);
    EXPECT_EQ(back.texture, f.texture);
    EXPECT_EQ(back.pixelsPerUnit, 128);
    EXPECT_EQ(back.width, 512);
    EXPECT_EQ(back.outline, f.outline);
    ASSERT_TRUE(back.perfect);
    EXPECT_EQ((*back.perfect)[1], (PointD{1, -0.25}));
    EXPECT_EQ(back.lineColor, f.lineColor);
    EXPECT_DOUBLE_EQ(back.difficulty, 0.125);
    EXPECT_EQ(back.extra, f.extra);
    EXPECT_EQ(levelgen::WriteLevelObjectJson(back), text);

    // No perfect points yet: written and read as null.
    levelgen::LevelObjectFile none = SampleObject();
    ASSERT_TRUE(levelgen::ReadLevelObjectJson(levelgen::WriteLevelObjectJson(none), back, error)) << error;
    EXPECT_FALSE(back.perfect);
}

TEST(LevelObjectFile, NumbersAreWrittenWithFourDecimals)
{
    EXPECT_EQ(levelgen::FormatNumber(0.123456, 4), "0.1235");
    EXPECT_EQ(levelgen::FormatNumber(2.0, 4), "2");
    EXPECT_EQ(levelgen::FormatNumber(-0.00001, 4), "0");
    EXPECT_EQ(levelgen::FormatNumber(-1.5, 4), "-1.5");
}

TEST(LevelObjectFile, BrokenFilesAreReportedWithTheProblem)
{
    const std::string good = levelgen::WriteLevelObjectJson(SampleObject());
    auto replaced = [&](const std::string& from, const std::string& to)
    {
        std::string s = good;
        size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    struct Case
    {
        std::string text;
        const char* problem;
    };
    const Case cases[] = {
        {"{\"name\":", "not valid JSON"},
        {"[1,2]", "one JSON object"},
        {replaced("\"perfect\":null,", ""), "missing key 'perfect'"},
        {replaced("\"name\":\"apple\"", "\"name\":\"Apple Pie\""), "'name'"},
        {replaced("\"name\":\"apple\"", "\"name\":7"), "'name' must be a string"},
        {replaced("[-1.5,-1.25]", "[-1.5]"), "outline point 0"},
        {replaced("[-1.5,-1.25],", ""), "at least three"},
        {replaced("\"size\":[512,512]", "\"size\":[512,-1]"), "'size'"},
        {replaced("\"pixelsPerUnit\":128", "\"pixelsPerUnit\":0"), "'pixelsPerUnit'"},
        {replaced("\"perfect\":null", "\"perfect\":[[0,0]]"), "'perfect'"},
        {replaced("\"lineColor\":[0,0,0,1]", "\"lineColor\":[0,0,2,1]"), "'lineColor'"},
        {replaced("\"difficulty\":0.125", "\"difficulty\":1.5"), "'difficulty'"},
    };
    for (const auto& c : cases)
    {
        levelgen::LevelObjectFile out;
        std::string error;
        EXPECT_FALSE(levelgen::ReadLevelObjectJson(c.text, out, error)) << c.problem;
        EXPECT_NE(error.find(c.problem), std::string::npos) << "wanted '" << c.problem << "', got '" << error << "'";
    }
}

std::string Block(const std::string& title, const std::string& prefix)
{
    std::string s = "block " + title + "\n";
    for (int i = 0; i < 16; ++i)
        s += prefix + std::to_string(i) + " " + prefix + "_pic" + std::to_string(i) + "\n";
    return s;
}

TEST(ArtList, ParsesBlocksSpecialsAndTheFirePool)
{
    const std::string text = "# art\n" + Block("GROCERIES", "g") + Block("FAVOURITE FOOD", "f") +
                             "special 3 SWEET TREATS  # title runs to the comment\n"
                             "cake birthday_cake\n"
                             "\n"
                             "fire\n"
                             "0 ball soccer_ball\n"
                             "7 guitar guitar\n";
    levelgen::ArtList list;
    std::string error;
    ASSERT_TRUE(levelgen::ParseArtList(text, list, error)) << error;
    ASSERT_EQ(list.blocks.size(), 2u);
    EXPECT_EQ(list.blocks[1].id, 1);
    EXPECT_EQ(list.blocks[1].title, "FAVOURITE FOOD");
    EXPECT_EQ(list.blocks[1].levels[15].name, "f15");
    ASSERT_EQ(list.specials.size(), 1u);
    EXPECT_EQ(list.specials[0].id, 3);
    EXPECT_EQ(list.specials[0].title, "SWEET TREATS");
    ASSERT_EQ(list.fire.size(), 2u);
    EXPECT_EQ(list.fire[1].band, 7);
    EXPECT_EQ(list.fire[1].emoji, "guitar");
    EXPECT_EQ(list.All().size(), 35u);
}

TEST(ArtList, MistakesNameTheLine)
{
    const std::string block = Block("GROCERIES", "g");
    struct Case
    {
        std::string text;
        const char* problem;
    };
    const Case cases[] = {
        {"apple red_apple\n", "line 1: 'apple' comes before"},
        {block + "g0 other\n", "line 18: object name 'g0' is used twice"},
        {block + "new g_pic3\n", "line 18: emoji 'g_pic3' is used twice"},
        {block + "Apple red_apple\n", "line 18: names are lower-case"},
        {block + "apple\n", "line 18: expected: <object name> <emoji name>"},
        {block + "fire\nx ball soccer_ball\n", "line 19: a Fire-mode entry starts with its band"},
        {block + "fire\n-1 ball soccer_ball\n", "band (0 or more)"},
        {block + "special SWEET\n", "line 18: a special block needs an id"},
        {block + "special 0 A\nx y\nspecial 0 B\n", "line 20: special block id 0 is used twice"},
        {block + "special 0 A\n", "special block 'A' has no levels"},
        {"block\n", "line 1: a block needs a title"},
        {"block SHORT\na b\n", "block 0 'SHORT' has 1 levels; a block holds 16"},
    };
    for (const auto& c : cases)
    {
        levelgen::ArtList list;
        std::string error;
        EXPECT_FALSE(levelgen::ParseArtList(c.text, list, error)) << c.problem;
        EXPECT_NE(error.find(c.problem), std::string::npos) << "wanted '" << c.problem << "', got '" << error << "'";
    }
}

} // namespace
