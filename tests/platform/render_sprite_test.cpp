/*
 * Checks sprites at two levels: the vertices that BuildSpriteGeometry produces, and the pixels
 * that reach the output. The geometry tests build a sprite, pass it through Build and compare
 * positions and texture coordinates. The drawing tests use the headless fixture, render a frame
 * and read it back. Vertices come four to a quad, in the order lower-left, lower-right,
 * upper-right, upper-left, and the fixed indices such as v[2] and v[9] depend on that order.
 */
#include "platform/render/SpriteGeometry.h"

#include "render_fixture.h"

using namespace render_test;

namespace
{

// Holds the output of one build, which is several quads in a row for sliced and tiled sprites:
// quad n starts at vertex 4 * n.
struct Quad
{
    std::vector<SpriteVertex> v;
    std::vector<int> i;
};

// Simple mode takes its size from the sprite, so the tests for it can leave size empty. Sliced and
// tiled sprites fill the size given.
Quad Build(const Sprite& s, SpriteDrawMode mode = SpriteDrawMode::Simple, Vector2 size = {}, bool fx = false,
           bool fy = false)
{
    Quad q;
    BuildSpriteGeometry(s, mode, size, fx, fy, q.v, q.i);
    return q;
}

} // namespace

TEST(SpriteGeometry, SubRectangleMapsToItsUvsWithTheOriginAtTheBottomLeft)
{
    auto tex = SolidTexture(200, 100, {255, 255, 255, 255});
    // 100 x 40 pixels starting 50 from the left and 20 from the BOTTOM; pivot at its lower-left.
    auto s = Sprite::Create(tex, {50, 20, 100, 40}, {0, 0}, 100);
    ASSERT_TRUE(s);
    Quad q = Build(*s);
    ASSERT_EQ(q.v.size(), 4u);
    // Two triangles that share the diagonal from lower-right to upper-left.
    EXPECT_EQ(q.i, (std::vector<int>{0, 1, 3, 1, 2, 3}));
    // Positions are pixels / 100, so 100 x 40 becomes 1 x 0.4. Texture coordinates are pixels /
    // texture size: u runs from 50/200 to 150/200 and v from 20/100 to 60/100.
    const SpriteVertex expected[] = {
        {{0, 0}, {0.25f, 0.2f}}, {{1, 0}, {0.75f, 0.2f}}, {{1, 0.4f}, {0.75f, 0.6f}}, {{0, 0.4f}, {0.25f, 0.6f}}};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_NEAR(q.v[k].pos.x, expected[k].pos.x, 1e-6f) << k;
        EXPECT_NEAR(q.v[k].pos.y, expected[k].pos.y, 1e-6f) << k;
        EXPECT_NEAR(q.v[k].uv.x, expected[k].uv.x, 1e-6f) << k;
        EXPECT_NEAR(q.v[k].uv.y, expected[k].uv.y, 1e-6f) << k;
    }
    Bounds b = s->bounds();
    // Bounds are measured from the pivot. With the pivot at the lower-left corner, the centre is
    // half the size away, at (0.5, 0.2).
    EXPECT_NEAR(b.center.x, 0.5f, 1e-6f);
    EXPECT_NEAR(b.center.y, 0.2f, 1e-6f);
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-6f);
}

TEST(SpriteGeometry, FlipsMirrorAboutThePivot)
{
    auto s = Sprite::Create(SolidTexture(100, 100, {255, 255, 255, 255}), {0, 0, 100, 100}, {0, 0}, 100);
    Quad q = Build(*s, SpriteDrawMode::Simple, {}, true, false);
    EXPECT_FLOAT_EQ(q.v[1].pos.x, -1.0f); // the right corner lands left of the pivot
    // The vertex moves but keeps its texture coordinate, and that is what mirrors the picture.
    EXPECT_FLOAT_EQ(q.v[1].uv.x, 1.0f);
}

TEST(SpriteGeometry, SlicedKeepsBordersAndStretchesTheMiddle)
{
    // 30 x 30 pixels, 10-pixel borders, 10 pixels a unit; drawn 9 x 3 units.
    auto s =
        Sprite::Create(SolidTexture(30, 30, {255, 255, 255, 255}), {0, 0, 30, 30}, {0.5f, 0.5f}, 10, {10, 10, 10, 10});
    Quad q = Build(*s, SpriteDrawMode::Sliced, {9, 3});
    // Three columns by three rows, with four vertices each.
    ASSERT_EQ(q.v.size(), 9u * 4);
    float minX = 1e9f, maxX = -1e9f;
    for (auto& v : q.v)
    {
        minX = std::min(minX, v.pos.x);
        maxX = std::max(maxX, v.pos.x);
    }
    // The pivot is in the middle, so a width of 9 runs from -4.5 to 4.5.
    EXPECT_FLOAT_EQ(minX, -4.5f);
    EXPECT_FLOAT_EQ(maxX, 4.5f);
    // The lower-left corner quad is one unit square and shows the texture's lower-left third.
    EXPECT_FLOAT_EQ(q.v[2].pos.x, -3.5f);
    // The bottom is at -1.5, and the border of 10 pixels at 10 a unit adds 1.
    EXPECT_FLOAT_EQ(q.v[2].pos.y, -0.5f);
    EXPECT_NEAR(q.v[2].uv.x, 1.0f / 3, 1e-6f);
    EXPECT_NEAR(q.v[2].uv.y, 1.0f / 3, 1e-6f);
    // One unit high: the borders shrink to half a unit each and the middle row goes.
    Quad low = Build(*s, SpriteDrawMode::Sliced, {9, 1});
    // The two borders need 1 + 1 units but get 1, so nothing is left for the middle row: 3 columns
    // by 2 rows remain.
    ASSERT_EQ(low.v.size(), 6u * 4);
    EXPECT_FLOAT_EQ(low.v[2].pos.y, 0.0f);
    // The squeezed border still shows its full third of the texture, so it is compressed and not
    // cropped.
    EXPECT_NEAR(low.v[2].uv.y, 1.0f / 3, 1e-6f);
    // A size of zero gives no vertices at all.
    EXPECT_EQ(Build(*s, SpriteDrawMode::Sliced, {0, 0}).v.size(), 0u);
}

TEST(SpriteGeometry, TiledRepeatsTheSpriteAndCropsTheLastTile)
{
    auto s = Sprite::Create(SolidTexture(10, 10, {255, 255, 255, 255}), {0, 0, 10, 10}, {0, 0}, 10);
    Quad q = Build(*s, SpriteDrawMode::Tiled, {2.5f, 1});
    // A tile is 10 / 10 = 1 unit wide, so 2.5 units take two whole tiles and a half one.
    ASSERT_EQ(q.v.size(), 3u * 4);
    // Vertices 8 and 9 are the lower corners of the third tile. It is cut at half its width, so
    // its u stops at 0.5 and the picture is cropped, not squashed.
    EXPECT_FLOAT_EQ(q.v[8].pos.x, 2.0f);
    EXPECT_FLOAT_EQ(q.v[9].pos.x, 2.5f);
    EXPECT_NEAR(q.v[9].uv.x, 0.5f, 1e-6f);
    // A huge size is drawn with a bounded number of tiles.
    EXPECT_LE(Build(*s, SpriteDrawMode::Tiled, {1e7f, 1}).v.size(), 257u * 4);
}

TEST(SpriteGeometry, BadSpritesAreRefused)
{
    auto tex = SolidTexture(10, 10, {255, 255, 255, 255});
    SetLogEcho(false);
    EXPECT_EQ(Sprite::Create(nullptr, {0, 0, 1, 1}), nullptr);
    // This rectangle lies wholly outside the 10 x 10 texture, so nothing of it could be drawn.
    EXPECT_EQ(Sprite::Create(tex, {20, 20, 5, 5}), nullptr);
    auto clamped = Sprite::Create(tex, {5, 5, 100, 100}, {0.5f, 0.5f}, -3);
    ASSERT_TRUE(clamped);
    // A rectangle that is partly outside is cut to the texture: from 5 only 5 pixels are left each
    // way. A negative pixels-per-unit value falls back to 100.
    EXPECT_EQ(clamped->rect(), (Rect{5, 5, 5, 5}));
    EXPECT_FLOAT_EQ(clamped->pixelsPerUnit(), 100.0f);
    SetLogEcho(true);
}

using SpriteDrawTest = HeadlessScene;

TEST_F(SpriteDrawTest, RedSpriteOnBlueBackgroundReadsBackAtKnownPixels)
{
    // 192 x 96 pixels at 96 a unit: 2 x 1 units, drawn centred on (1, 1).
    auto* r = AddSprite("red", SolidTexture(192, 96, {255, 0, 0, 255}), {1, 1, 0}, 96);
    ASSERT_TRUE(r->sprite);
    Image img = RenderAndRead();
    ASSERT_EQ(img.w, 540);
    ASSERT_EQ(img.h, 960);
    // World (1, 1) is pixel (366, 384) from the top-left; the sprite spans x 270..462, y 336..432.
    using Px = std::array<uint8_t, 4>;
    EXPECT_EQ(PixelAt(img, 366, 384), (Px{255, 0, 0, 255}));
    // The samples lie 2 to 4 pixels to either side of the sprite's edges, which pins down its size
    // and place without depending on how the edge pixels themselves are rounded.
    EXPECT_EQ(PixelAt(img, 272, 338), (Px{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(img, 459, 429), (Px{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(img, 266, 384), (Px{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(img, 366, 436), (Px{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(img, 5, 5), (Px{0, 0, 255, 255}));
}

TEST_F(SpriteDrawTest, BottomRectOfATextureShowsItsBottomRows)
{
    // Top half green, bottom half red (pixel rows are stored top row first).
    std::vector<uint8_t> px(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            // Row 0 is the top one, so y >= 4 is the bottom half.
            uint8_t* p = &px[(y * 8 + x) * 4];
            p[0] = y >= 4 ? 255 : 0;
            p[1] = y < 4 ? 255 : 0;
            p[2] = 0;
            p[3] = 255;
        }
    auto tex = Texture::Create(8, 8, px.data(), "halves");
    // Each texel covers 24 pixels on screen. Smooth filtering would mix in green near the cut, and
    // the sample at y = 440 is just 8 pixels below the sprite's top edge at 432.
    tex->SetFilterMode(FilterMode::Point);
    GameObject* go = GameObject::Create("bottom");
    auto* r = go->AddComponent<SpriteRenderer>();
    // The rectangle counts from the bottom while the rows are stored from the top, so y = 0 with
    // height 4 means stored rows 4 to 7. Without that flip the samples would be green.
    r->sprite = Sprite::Create(tex, {0, 0, 8, 4}, {0.5f, 0.5f}, 4); // 2 x 1 units
    r->color = {1, 1, 1, 1};
    Image img = RenderAndRead();
    using Px = std::array<uint8_t, 4>;
    EXPECT_EQ(PixelAt(img, 270, 480), (Px{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(img, 200, 440), (Px{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(img, 340, 520), (Px{255, 0, 0, 255}));
}

TEST_F(SpriteDrawTest, ColourTintsAndHiddenOrDisabledRenderersDrawNothing)
{
    auto* r = AddSprite("white", SolidTexture(96, 96, {255, 255, 255, 255}), {0, 0, 0}, 96);
    r->color = {0, 1, 0, 1};
    using Px = std::array<uint8_t, 4>;
    // White times the tint gives pure green, and the zero in blue shows that the sprite hides the
    // background.
    EXPECT_EQ(PixelAt(RenderAndRead(), 270, 480), (Px{0, 255, 0, 255}));
    r->SetEnabled(false);
    EXPECT_EQ(PixelAt(RenderAndRead(), 270, 480), (Px{0, 0, 255, 255}));
    // Enabled again first, so that the next blue pixel is due to the inactive object alone.
    r->SetEnabled(true);
    r->gameObject()->SetActive(false);
    EXPECT_EQ(PixelAt(RenderAndRead(), 270, 480), (Px{0, 0, 255, 255}));
}
