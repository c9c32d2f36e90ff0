// A level object draws only where its picture shows: a rectangle centred in the texture (so the
// cut pieces map the picture as before) and a convex outline inside it, both holding every pixel
// that is not wholly transparent with two texels to spare for the filtered edge. On screen the
// object looks as the whole texture drawn as a quad does.
#include "content/LevelObjectFactory.h"
#include "platform/io/FileSystem.h"
#include "platform/render_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace
{

using eng::Vector2;

struct Dot
{
    int x, y; // texel, top row first
    uint8_t alpha;
};

eng::TexturePtr Picture(int w, int h, const std::vector<Dot>& dots)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
    for (int i = 0; i < w * h; ++i)
        rgba[static_cast<size_t>(i) * 4] = 200; // colour under zero alpha shows nowhere
    for (const Dot& d : dots)
        rgba[(static_cast<size_t>(d.y) * w + d.x) * 4 + 3] = d.alpha;
    return eng::Texture::Create(w, h, rgba.data(), "picture");
}

// Whether p lies inside the convex counter-clockwise polygon.
bool Inside(const std::vector<Vector2>& poly, Vector2 p)
{
    for (size_t i = 0; i < poly.size(); ++i)
    {
        const Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
        if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < -1e-3f)
            return false;
    }
    return true;
}

float Area(const std::vector<Vector2>& poly)
{
    float a = 0;
    for (size_t i = 0; i < poly.size(); ++i)
        a += poly[i].x * poly[(i + 1) % poly.size()].y - poly[(i + 1) % poly.size()].x * poly[i].y;
    return a / 2;
}

TEST(LevelPicture, TheRectangleIsCentredAndTheOutlineHoldsEveryVisibleTexelTightly)
{
    struct Case
    {
        const char* what;
        int w, h;
        std::vector<Dot> dots;
        std::optional<eng::Rect> rect; // pixels, origin bottom-left
    };
    std::vector<Dot> disc; // radius 20 about (32, 32) in 64 x 64
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (std::hypot(x + 0.5f - 32, y + 0.5f - 32) <= 20)
                disc.push_back({x, y, 255});
    const std::vector<Case> cases = {
        // Visible from x 10..20, y 8..40 (top first): the nearer margins are 10 (left) and 8
        // (top); two texels to spare on each.
        {"off centre", 64, 64, {{10, 8, 255}, {20, 40, 255}}, eng::Rect{8, 6, 48, 52}},
        {"a faint texel counts", 64, 32, {{30, 2, 1}, {33, 29, 255}}, eng::Rect{28, 0, 8, 32}},
        {"touching an edge: the whole width", 16, 16, {{0, 7, 255}, {8, 8, 255}}, eng::Rect{0, 5, 16, 6}},
        {"a disc", 64, 64, disc, eng::Rect{10, 10, 44, 44}},
        {"nothing visible", 8, 8, {}, std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto tex = Picture(c.w, c.h, c.dots);
        ASSERT_TRUE(tex);
        const std::optional<game::VisibleShape> shape = game::VisibleShapeOf(*tex);
        ASSERT_EQ(shape.has_value(), c.rect.has_value());
        if (!shape)
            continue;
        const eng::Rect& r = shape->rect;
        EXPECT_EQ(r.x, c.rect->x);
        EXPECT_EQ(r.y, c.rect->y);
        EXPECT_EQ(r.width, c.rect->width);
        EXPECT_EQ(r.height, c.rect->height);
        const std::vector<Vector2>& outline = shape->outline;
        ASSERT_GE(outline.size(), 3u);
        for (const Vector2& p : outline)
            EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x <= r.width && p.y <= r.height) << p.x << ", " << p.y;
        // Filtering reads the texels up to one away from a sample: every sample within the
        // picture that can see a visible texel falls inside.
        for (const Dot& d : c.dots)
        {
            const Vector2 centre{d.x + 0.5f - r.x, c.h - 1 - d.y + 0.5f - r.y};
            for (const Vector2 off : {Vector2{-1, -1}, Vector2{1, -1}, Vector2{1, 1}, Vector2{-1, 1}})
            {
                const Vector2 p{std::clamp(centre.x + off.x, 0.0f, r.width),
                                std::clamp(centre.y + off.y, 0.0f, r.height)};
                EXPECT_TRUE(Inside(outline, p)) << d.x << ", " << d.y;
            }
        }
    }
    // The outline hugs a round picture: well inside its rectangle's corners.
    const auto shape = game::VisibleShapeOf(*Picture(64, 64, disc));
    ASSERT_TRUE(shape);
    EXPECT_LT(Area(shape->outline), 0.82f * shape->rect.width * shape->rect.height);
}

struct LevelPictureOnScreen : render_test::HeadlessScene
{
};

// The largest difference of any channel of any pixel between two read-backs.
int Largest(const eng::Image& a, const eng::Image& b)
{
    int most = 0;
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i)
        most = std::max(most, std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i])));
    return most;
}

TEST_F(LevelPictureOnScreen, LooksAsTheWholeTextureDoes)
{
    struct Pose
    {
        float degrees, scale;
    };
    const Pose poses[] = {{0, 1}, {17, 1.5f}, {-24, 0.76f}};
    camera->backgroundColor = {0.9f, 0.8f, 0.7f, 1};
    eng::SpriteRenderer* sprite = nullptr;
    for (const char* name : {"squid", "alien", "balloon"})
    {
        const eng::TexturePtr tex = eng::Texture::Load(std::string("levels/textures/") + name + ".png");
        ASSERT_TRUE(tex) << name;
        const auto shape = game::VisibleShapeOf(*tex);
        ASSERT_TRUE(shape) << name;
        if (!sprite)
            sprite = AddSprite("Object", tex, {0, 0, 0}, 128);
        for (const Pose& pose : poses)
        {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(pose.degrees));
            sprite->transform()->SetLocalEulerAngles({0, 0, pose.degrees});
            sprite->transform()->SetLocalScale({pose.scale, pose.scale, 1});
            sprite->sprite = eng::Sprite::Create(tex, 128);
            const eng::Image whole = RenderAndRead();
            sprite->sprite = eng::Sprite::Create(tex, shape->rect, {0.5f, 0.5f}, 128);
            sprite->sprite->SetDrawnOutline(shape->outline);
            const eng::Image shown = RenderAndRead();
            ASSERT_EQ(whole.rgba.size(), shown.rgba.size());
            // The same texels under the same pixels; a turned quad may round a step otherwise.
            EXPECT_LE(Largest(whole, shown), 2);
        }
    }
}

} // namespace
