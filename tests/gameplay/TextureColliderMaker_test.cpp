/*
 * Checks the two steps that turn a sprite's texture into a collider outline: ordering points by
 * angle around an origin, and tracing the border between transparent and opaque pixels. The traced
 * points are checked with the same comparer that is tested first, so a failure there can show up
 * in the tracing tests as well. Points count rows from the bottom while the pixel buffers count
 * them from the top, hence the flips by height - 1. The last test runs the whole component, and so
 * loads a scene and sets a sprite before it calls OnValidate.
 */
#include "gameplay/ClockwiseComparer.h"
#include "gameplay/TextureColliderMaker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/image/Image.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

using namespace game;

using eng::Vector2;

TEST(ClockwiseComparer, OrdersFromStraightUpClockwiseNearerFirst)
{
    struct Case
    {
        Vector2 a, b;
        int expected;
    };
    const Case cases[] = {
        {{0, 1}, {1, 0}, -1},                        // up comes before right
        {{1, 0}, {0, -1}, -1},                       // right before down
        {{0, 1}, {0, 2}, -1},                        // same ray: nearer first
        {{0, 2}, {0, 1}, 1},    {{3, 3}, {3, 3}, 0}, // identical points are equal
        {{-1, 0}, {0, -1}, -1},                      // atan2 runs -pi..pi: left (-90 deg) before down (180 deg)
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClockwiseComparer::IsClockwise(c.a, c.b, {0, 0}), c.expected) << c.a.x << "," << c.a.y;
    // The origin is subtracted first: around (5, 5) these points are (0, 1) and (1, 0), up and
    // right.
    ClockwiseComparer cmp({5, 5});
    EXPECT_EQ(cmp.Compare({5, 6}, {6, 5}), -1);
}

TEST(TextureColliderMaker, TransparentTextureGivesThreePointsPerColumn)
{
    eng::Image img(4, 6);
    auto pts = TextureColliderMaker::TraceBorderPoints(img);
    // Twelve points for four columns: a point listed twice would raise the count.
    EXPECT_EQ(pts.size(), 4u * 3u);
    for (Vector2 p : pts)
        EXPECT_TRUE(p.y == 0 || p.y == 1 || p.y == 5) << p.y;
}

TEST(TextureColliderMaker, OpaqueBlockBordersAreFoundAndSortedWithoutDuplicates)
{
    eng::Image img(8, 8);
    for (int y = 2; y < 6; ++y)
        for (int x = 3; x < 6; ++x)
            img.At(x, y)[3] = 255;
    auto pts = TextureColliderMaker::TraceBorderPoints(img);
    // The block's first opaque pixel of a column (rows counted from the bottom) and of a row.
    auto has = [&](float x, float y)
    {
        for (Vector2 p : pts)
            if (p == Vector2{x, y})
                return true;
        return false;
    };
    EXPECT_TRUE(has(3, 2)); // lowest opaque pixel of column 3: bottom row 8-1-5 = 2
    EXPECT_TRUE(has(3, 6)); // first transparent pixel above it closes the span
    for (size_t i = 0; i < pts.size(); ++i)
        for (size_t j = i + 1; j < pts.size(); ++j)
            ASSERT_FALSE(pts[i] == pts[j]);
    for (size_t i = 1; i < pts.size(); ++i)
        EXPECT_LE(ClockwiseComparer::IsClockwise(pts[i - 1], pts[i], {0, 0}), 0);
}

TEST(TextureColliderMaker, GeneratesOnceAClosedPathInPixelsAndMarksTheTexture)
{
    eng::SceneManager::Get().Reset();
    eng::SceneManager::Get().Register("T", [](eng::Scene&) {});
    eng::SceneManager::Get().LoadSceneNow("T");
    std::vector<uint8_t> px(8 * 8 * 4, 0);
    // Alpha 120 is neither 0 nor 255, so the 255 found later must have been painted by the
    // component.
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            px[(y * 8 + x) * 4 + 3] = 120;
    auto tex = eng::Texture::Create(8, 8, px.data(), "blob");
    eng::GameObject* go = eng::GameObject::Create("sprite");
    go->AddComponent<eng::SpriteRenderer>()->sprite = eng::Sprite::Create(tex, 8.0f);
    auto* maker = go->AddComponent<TextureColliderMaker>();

    EXPECT_TRUE(maker->OnValidate());
    auto colliders = go->GetComponents<eng::PolygonCollider2D>();
    ASSERT_EQ(colliders.size(), 1u);
    const auto& path = colliders[0]->GetPath(0);
    // Three corners plus the repeated first point is the least a closed outline can have.
    ASSERT_GE(path.size(), 4u);
    EXPECT_EQ(path.front(), path.back()) << "the path is closed explicitly";
    // A listed point is painted opaque white.
    const eng::Vector2 p = path[1];
    // Point (2, 2) gives row 8 - 1 - 2 = 5, pixel 5 * 8 + 2 = 42 and byte 168, with its alpha at
    // 171.
    const size_t at = (static_cast<size_t>(8 - 1 - static_cast<int>(p.y)) * 8 + static_cast<size_t>(p.x)) * 4;
    EXPECT_EQ(tex->pixels()[at + 3], 255);
    EXPECT_EQ(tex->pixels()[at], 255);

    EXPECT_FALSE(maker->OnValidate()) << "later validations do nothing";
    EXPECT_EQ(go->GetComponents<eng::PolygonCollider2D>().size(), 1u);
    eng::SceneManager::Get().Reset();
}
