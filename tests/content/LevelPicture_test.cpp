// A level object draws only the part of its picture that shows: a rectangle centred in the
// texture (so the cut pieces map the picture as before) that holds every pixel that is not
// wholly transparent, with two texels to spare for the filtered edge.
#include "content/LevelObjectFactory.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{

struct Dot
{
    int x, y; // texel, top row first
    uint8_t alpha;
};

struct PictureCase
{
    const char* what;
    int w, h;
    std::vector<Dot> dots;
    std::optional<eng::Rect> expected; // pixels, origin bottom-left
};

TEST(LevelPicture, TheDrawnRectangleIsCentredAndHoldsEveryVisibleTexel)
{
    const std::vector<PictureCase> cases = {
        // Visible texels from x 10..20, y 8..40 (top first) in 64 x 64: the nearer margins are
        // 10 (left) and 8 (top); two texels to spare on each.
        {"off centre", 64, 64, {{10, 8, 255}, {20, 40, 255}}, eng::Rect{8, 6, 48, 52}},
        {"a faint texel counts", 64, 32, {{30, 2, 1}, {33, 29, 255}}, eng::Rect{28, 0, 8, 32}},
        {"touching an edge: the whole width", 16, 16, {{0, 7, 255}, {8, 8, 255}}, eng::Rect{0, 5, 16, 6}},
        {"nothing visible", 8, 8, {}, std::nullopt},
    };
    for (const PictureCase& c : cases)
    {
        std::vector<uint8_t> rgba(static_cast<size_t>(c.w) * c.h * 4, 0);
        for (int i = 0; i < c.w * c.h; ++i)
            rgba[static_cast<size_t>(i) * 4] = 200; // colour under zero alpha is not visible
        for (const Dot& d : c.dots)
            rgba[(static_cast<size_t>(d.y) * c.w + d.x) * 4 + 3] = d.alpha;
        const auto tex = eng::Texture::Create(c.w, c.h, rgba.data(), c.what);
        ASSERT_TRUE(tex) << c.what;
        const std::optional<eng::Rect> r = game::CentredVisibleRect(*tex);
        ASSERT_EQ(r.has_value(), c.expected.has_value()) << c.what;
        if (!r)
            continue;
        EXPECT_EQ(r->x, c.expected->x) << c.what;
        EXPECT_EQ(r->y, c.expected->y) << c.what;
        EXPECT_EQ(r->width, c.expected->width) << c.what;
        EXPECT_EQ(r->height, c.expected->height) << c.what;
    }
}

} // namespace
