// Image geometry: how much of the rectangle a fill covers and where, nine-slicing, and pictures
// that keep their aspect.
#include "platform/ui/ImageGeometry.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace eng;

namespace
{

// The triangles built for one image, with questions about what they cover, so that the tests need
// not know how the shape was cut up.
struct Mesh
{
    std::vector<UiVertex> v;
    std::vector<int> idx;

    float Area() const { return GeometryArea(v, idx); }
    // For each triangle, takes which side of its three edges the point lies on. Equal signs mean
    // inside, in either winding. A zero counts as inside, so points on an edge are covered.
    bool Covers(Vector2 p) const
    {
        // Written as i + 2 < size, because size - 2 would wrap round to a huge number for an empty
        // list.
        for (size_t i = 0; i + 2 < idx.size(); i += 3)
        {
            const Vector2 a = v[idx[i]].pos, b = v[idx[i + 1]].pos, c = v[idx[i + 2]].pos;
            auto side = [](Vector2 o, Vector2 d, Vector2 q)
            { return (d.x - o.x) * (q.y - o.y) - (d.y - o.y) * (q.x - o.x); };
            const float s1 = side(a, b, p), s2 = side(b, c, p), s3 = side(c, a, p);
            if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0))
                return true;
        }
        return false;
    }
    Rect Bounds() const
    {
        // Starts inside out, so the first vertex replaces all four values. With no vertices the
        // width would come out as about -2e9, so ask only about a mesh that has some.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const UiVertex& p : v)
        {
            x0 = std::min(x0, p.pos.x);
            y0 = std::min(y0, p.pos.y);
            x1 = std::max(x1, p.pos.x);
            y1 = std::max(y1, p.pos.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

Mesh Build(const Rect& r, const ImageShape& shape, const ImageSource& src = {})
{
    Mesh m;
    BuildImageGeometry(r, src, shape, m.v, m.idx);
    return m;
}

// The origin is a plain int because its meaning depends on the method: a side for the linear
// fills, a starting direction for the radial one.
ImageShape Fill(FillMethod method, int origin, float amount, bool clockwise = true)
{
    ImageShape s;
    s.type = ImageType::Filled;
    s.fillMethod = method;
    s.fillOrigin = origin;
    s.fillAmount = amount;
    s.fillClockwise = clockwise;
    return s;
}

} // namespace

TEST(ImageFill, LinearFillsCoverTheirShareFromTheirOrigin)
{
    const Rect r{0, 0, 100, 50};
    const struct
    {
        FillMethod method;
        int origin;
        float amount;
        // y grows upwards: 0.2 from the top of a 50 high image is 10 high and starts at y 40.
        Rect covered;
    } cases[] = {
        {FillMethod::Horizontal, FillOriginLeft, 0.3f, {0, 0, 30, 50}},
        {FillMethod::Horizontal, FillOriginRight, 0.3f, {70, 0, 30, 50}},
        {FillMethod::Vertical, FillOriginBottom, 0.5f, {0, 0, 100, 25}},
        {FillMethod::Vertical, FillOriginTop, 0.2f, {0, 40, 100, 10}},
        {FillMethod::Horizontal, FillOriginLeft, 1.0f, {0, 0, 100, 50}},
    };
    for (const auto& c : cases)
    {
        const Mesh m = Build(r, Fill(c.method, c.origin, c.amount));
        // Area and bounds are both needed. The area alone would accept the right amount in the
        // wrong place, and the bounds alone would accept a shape with gaps.
        EXPECT_NEAR(m.Area(), c.covered.width * c.covered.height, 1e-3f);
        const Rect b = m.Bounds();
        EXPECT_NEAR(b.x, c.covered.x, 1e-4f);
        EXPECT_NEAR(b.y, c.covered.y, 1e-4f);
        EXPECT_NEAR(b.width, c.covered.width, 1e-4f);
        EXPECT_NEAR(b.height, c.covered.height, 1e-4f);
    }
    EXPECT_TRUE(Build(r, Fill(FillMethod::Horizontal, FillOriginLeft, 0)).v.empty());

    // The texture follows the shape: a 30 % fill shows 30 % of the sprite's texture area.
    ImageSource src;
    // The sprite owns only the right half of its texture. A 30 % fill must therefore end at 0.5 +
    // 0.3 * 0.5 = 0.65, and not at 0.3.
    src.uvMin = {0.5f, 0};
    src.uvMax = {1, 1};
    const Mesh m = Build(r, Fill(FillMethod::Horizontal, FillOriginLeft, 0.3f), src);
    float maxU = 0;
    for (const UiVertex& p : m.v)
        maxU = std::max(maxU, p.uv.x);
    EXPECT_NEAR(maxU, 0.65f, 1e-5f);
}

TEST(ImageFill, RadialFillsSweepFromTheirOrigin)
{
    const Rect sq{0, 0, 100, 100};
    // The middles of the four quarters, well away from the edges of a quarter sweep.
    const Vector2 upperLeft{25, 75}, upperRight{75, 75}, lowerLeft{25, 25}, lowerRight{75, 25};
    const struct
    {
        int origin;
        float amount;
        bool clockwise;
        // The area goes by the angle: in a 100 x 100 square a quarter turn covers 2500, and an
        // eighth covers the triangle from the centre to a corner, 50 * 50 / 2 = 1250.
        float area;
        // Points near a diagonal test the eighths. Clockwise from the bottom, an eighth ends at
        // the lower left corner, so {20, 5} below that diagonal is in and {5, 20} above it is out.
        std::vector<Vector2> in, out;
    } cases[] = {
        {Origin360Bottom, 0.25f, true, 2500, {lowerLeft}, {upperLeft, lowerRight}},
        {Origin360Bottom, 0.125f, true, 1250, {{20, 5}}, {{5, 20}, lowerRight}},
        {Origin360Bottom, 0.5f, true, 5000, {lowerLeft, upperLeft}, {upperRight, lowerRight}},
        {Origin360Top, 0.75f, true, 7500, {upperRight, lowerRight, lowerLeft}, {upperLeft}},
        {Origin360Top, 0.25f, false, 2500, {upperLeft}, {upperRight, lowerLeft}},
        {Origin360Right, 0.25f, true, 2500, {lowerRight}, {upperRight}},
        {Origin360Left, 0.625f, true, 6250, {upperLeft, upperRight, {90, 30}}, {lowerLeft, {70, 10}}},
        {Origin360Bottom, 1.0f, true, 10000, {upperLeft, lowerRight}, {}},
        {Origin360Bottom, 0.0f, true, 0, {}, {upperLeft}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("origin " + std::to_string(c.origin) + " amount " + std::to_string(c.amount) +
                     (c.clockwise ? " cw" : " ccw"));
        const Mesh m = Build(sq, Fill(FillMethod::Radial360, c.origin, c.amount, c.clockwise));
        EXPECT_NEAR(m.Area(), c.area, 0.5f);
        for (Vector2 p : c.in)
            EXPECT_TRUE(m.Covers(p)) << p.x << "," << p.y;
        for (Vector2 p : c.out)
            EXPECT_FALSE(m.Covers(p)) << p.x << "," << p.y;
    }
    // A wide rectangle: half a sweep is still half the area.
    EXPECT_NEAR(Build({0, 0, 300, 60}, Fill(FillMethod::Radial360, Origin360Top, 0.5f)).Area(), 9000, 0.5f);
}

TEST(ImageShapeTest, NineSliceKeepsBordersAndAspectIsKept)
{
    ImageSource src;
    src.pixelSize = {64, 64};
    // Two borders of 28 leave only 8 of the 64 pixels for the stretched middle.
    src.border = {28, 28, 28, 28};
    ImageShape sliced;
    sliced.type = ImageType::Sliced;

    const Mesh m = Build({0, 0, 200, 100}, sliced, src);
    EXPECT_NEAR(m.Area(), 200 * 100, 1e-2f);
    // Nine patches of two triangles each, 54 indices in all.
    EXPECT_EQ(m.idx.size(), 9u * 6);
    std::vector<float> xs;
    for (const UiVertex& p : m.v)
        if (p.pos.y == 0)
            xs.push_back(p.pos.x);
    EXPECT_NE(std::find(xs.begin(), xs.end(), 28.0f), xs.end());
    // 200 - 28: the right border keeps its size while the middle stretches from 28 to 172.
    EXPECT_NE(std::find(xs.begin(), xs.end(), 172.0f), xs.end());
    for (const UiVertex& p : m.v)
    {
        if (p.pos.x == 28.0f)
        {
            EXPECT_NEAR(p.uv.x, 28.0f / 64, 1e-6f) << "the border's edge samples the border's edge";
        }
    }

    // Narrower than both borders: they shrink in proportion instead of overlapping.
    const Mesh narrow = Build({0, 0, 40, 100}, sliced, src);
    // The borders want 56 of the 40 available, so each shrinks to 28 * 40 / 56 = 20 and the middle
    // has no width left. Overlapping borders would give more than 4000 here.
    EXPECT_NEAR(narrow.Area(), 40 * 100, 1e-2f);
    EXPECT_NEAR(narrow.Bounds().width, 40, 1e-4f);

    sliced.fillCenter = false;
    // Without the centre patch a hole of 144 x 44 = 6336 is left, so 13664 of the 20000 remain.
    EXPECT_NEAR(Build({0, 0, 200, 100}, sliced, src).Area(), 200 * 100 - (200 - 56) * (100 - 56), 1e-2f);

    // A 200 x 100 picture in a square box keeps its shape, centred.
    ImageSource wide;
    wide.pixelSize = {200, 100};
    ImageShape keep;
    keep.preserveAspect = true;
    // The width is the tighter side: 100 / 200 halves the picture to 100 x 50, and the 50 left
    // over is split into 25 below and 25 above.
    const Rect b = Build({0, 0, 100, 100}, keep, wide).Bounds();
    EXPECT_FLOAT_EQ(b.width, 100);
    EXPECT_FLOAT_EQ(b.height, 50);
    EXPECT_FLOAT_EQ(b.y, 25);

    EXPECT_TRUE(Build({0, 0, -5, 10}, keep, wide).v.empty()) << "a negative size draws nothing";
}

TEST(ImageShapeTest, FillAmountStaysInRange)
{
    UiImage img;
    img.SetFillAmount(2);
    EXPECT_EQ(img.fillAmount(), 1);
    img.SetFillAmount(-1);
    EXPECT_EQ(img.fillAmount(), 0);
    // Not a number compares false with everything, so a plain clamp between 0 and 1 would let it
    // through. The setter has to catch it and end at 0.
    img.SetFillAmount(std::nanf(""));
    EXPECT_EQ(img.fillAmount(), 0);
}
