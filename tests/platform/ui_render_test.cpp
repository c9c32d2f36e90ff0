// The UI drawn headless: a sample screen with buttons, outlined and rich text with an icon,
// filled meters and a clipped scroll list, checked at known pixels. Set TOVARA_UI_SAMPLE to a
// file name to keep the picture.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/image/Image.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextEffects.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiScreen.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace eng;

namespace
{

// Builds one sample screen from small helpers, steps the engine twice on a headless device and
// compares pixels of the resulting picture with the colours used to build it. Layout is in canvas
// units for a 1080 x 1920 design, while the device is 540 x 960, so a unit is half a pixel. Sample
// points are derived from screenCorners() and then nudged by pixel offsets that avoid text and
// edges. The fixture resets the process-wide scene, engine hooks, icon sheet and device around the
// test, and drawing must come after the whole screen is built.
constexpr Color kBackground{0.16f, 0.20f, 0.32f, 1};
constexpr Color kButton{0.98f, 0.55f, 0.20f, 1};
constexpr Color kFill{0.30f, 0.85f, 0.45f, 1};
constexpr Color kItem{0.93f, 0.93f, 0.98f, 1};

// A white rounded square for nine-sliced panels and buttons.
SpritePtr RoundedSprite()
{
    constexpr int n = 64;
    constexpr float r = 24;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            // The nearest point of the inner square from 24 to 40. Pixels beside a straight edge
            // differ from it on one axis, those in a corner on both, which is what rounds the
            // corner.
            const float cx = std::clamp(x + 0.5f, r, n - r), cy = std::clamp(y + 0.5f, r, n - r);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // The edge fades over one pixel: a distance of 23.5 gives full alpha, 24 gives half
            // and 24.5 gives none.
            const float a = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            uint8_t* p = &px[(y * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * 255);
        }
    // The 28-pixel border exceeds the 24-pixel radius, so the curves stay whole in the corner
    // slices and only the plain 8-pixel middle is stretched.
    return Sprite::Create(Texture::Create(n, n, px.data(), "rounded"), Rect{0, 0, n, n}, {0.5f, 0.5f}, 100,
                          SpriteBorder{28, 28, 28, 28});
}

UiImage* AddImage(RectTransform* rt, Color c, SpritePtr sprite = nullptr)
{
    auto* img = rt->gameObject()->AddComponent<UiImage>();
    img->color = c;
    img->sprite = std::move(sprite);
    // Tests img->sprite because the parameter has just been moved from. Without a bordered sprite
    // the type is left alone, and callers that want a fill set it afterwards.
    if (img->sprite && !img->sprite->border().IsZero())
        img->type = ImageType::Sliced;
    return img;
}

Text* AddText(RectTransform* rt, const std::string& s, float size, TextAnchor a, Color c = Color::White())
{
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(s);
    t->fontSize = size;
    t->alignment = a;
    t->color = c;
    return t;
}

std::array<uint8_t, 4> Px(const Image& img, Vector2 screenFromBottomLeft)
{
    const int x = static_cast<int>(screenFromBottomLeft.x);
    // Picture rows run down from the top while screen y runs up, so y = 0 reads row 959 of a
    // 960-high picture. Nothing is clamped: the point must lie inside the picture.
    const int y = img.h - 1 - static_cast<int>(screenFromBottomLeft.y);
    const uint8_t* p = img.At(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// Compares red, green and blue within tol each and ignores alpha. kButton, for example, becomes
// 250, 140, 51.
bool Near(std::array<uint8_t, 4> p, Color c, int tol = 12)
{
    const int want[3] = {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                         static_cast<int>(std::lround(c.b * 255))};
    for (int i = 0; i < 3; ++i)
        if (std::abs(p[i] - want[i]) > tol)
            return false;
    return true;
}

// A point along a bottom edge, raised by `up` pixels.
Vector2 Lerp2(Vector2 a, Vector2 b, float t, float up) { return a + (b - a) * t + Vector2{0, up}; }

// The centre of a rectangle on screen.
Vector2 Centre(const RectTransform* rt)
{
    const auto c = rt->screenCorners();
    return (c[0] + c[2]) * 0.5f;
}

struct UiRender : ::testing::Test
{
    void SetUp() override
    {
        SetLogEcho(false);
        // Starts from an empty registered scene, so objects from an earlier test can't appear in
        // the picture.
        SceneManager::Get().Reset();
        SceneManager::Get().Register("UiRender", [](Scene&) {});
        SceneManager::Get().LoadSceneNow("UiRender");
        Engine::Get().hooks() = {};
        // Drops any size override another test has set; the layout has to match the 540 x 960
        // device for screen corners to be usable as pixel positions.
        UiScreen::SetSizeOverride(0, 0);
        // If this fails the test body is skipped, but TearDown still runs.
        ASSERT_TRUE(RenderDevice::Get().OpenHeadless(540, 960));
        // The game's star icon, or a yellow square where the art is missing.
        TexturePtr star = Texture::Load("ui/icons/star.png");
        if (!star)
        {
            std::vector<uint8_t> px(16 * 16 * 4, 255);
            // Every byte starts at 255, so clearing the blue one leaves opaque yellow.
            for (size_t i = 0; i < px.size(); i += 4)
                px[i + 2] = 0;
            star = Texture::Create(16, 16, px.data(), "icon");
        }
        RichText::SetIconSheet({Sprite::Create(star)});
    }
    void TearDown() override
    {
        // The icon sheet is static and outlives the test, so it is emptied along with the scene
        // before the device closes.
        RichText::SetIconSheet({});
        SceneManager::Get().Reset();
        RenderDevice::Get().Close();
        SetLogEcho(true);
    }
    // Two frames through the frame loop, so controls have shown their state.
    static Image Draw()
    {
        // A reference to the engine's own hooks: filling it in takes effect on the next Step, and
        // the reset below stops later steps from calling into the UI.
        auto& hooks = Engine::Get().hooks();
        hooks.input = [] { UiSystem::Update(); };
        hooks.render = []
        {
            RenderDevice::Get().Clear(Color::Black());
            UiSystem::Render();
        };
        Engine::Get().Step(1.0f / 60);
        Engine::Get().Step(1.0f / 60);
        hooks = {};
        return RenderDevice::Get().ReadPixels();
    }
};

} // namespace

TEST_F(UiRender, SampleScreenDrawsEveryKindOfElement)
{
    Canvas* canvas = CreateCanvas("Sample");
    Transform* root = canvas->transform();
    // Created first so that its siblings are drawn over it.
    auto* bg = CreateUiObject("Background", root);
    bg->Stretch();
    AddImage(bg, kBackground);

    auto* title = CreateUiObject("Title", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, -60}, {-80, 180});
    Text* titleText = AddText(title, "Tovara", 150, TextAnchor::MiddleCenter, {1, 0.85f, 0.3f, 1});
    titleText->fontStyle = FontStyle::Bold;
    auto* outline = title->gameObject()->AddComponent<Outline>();
    outline->effectColor = {0.35f, 0.1f, 0.05f, 1};
    outline->effectDistance = {5, 5};

    auto* rich = CreateUiObject("Rich", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, -260}, {-120, 200});
    AddText(rich,
            "Cut it in <b>half</b> to win <sprite=0> <size=130%><color=#FFD34D>a crown</color></size>\nthree stars per "
            "level",
            54, TextAnchor::UpperCenter);
    rich->gameObject()->AddComponent<Shadow>();

    auto* play = CreateUiObject("PlayButton", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 250}, {560, 170});
    AddImage(play, kButton, RoundedSprite());
    play->gameObject()->AddComponent<Button>();
    auto* label = CreateUiObject("Label", play->transform());
    label->Stretch();
    AddText(label, "PLAY", 80, TextAnchor::MiddleCenter)->fontStyle = FontStyle::Bold;

    auto* locked = CreateUiObject("LockedButton", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 50}, {560, 140});
    AddImage(locked, kButton, RoundedSprite());
    locked->gameObject()->AddComponent<Button>();
    // The group, not the button, is switched off; the button on the same object has to pick that
    // up and draw itself dimmed.
    locked->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    auto* lockedLabel = CreateUiObject("Label", locked->transform());
    lockedLabel->Stretch();
    AddText(lockedLabel, "Endless Challenge", 56, TextAnchor::MiddleCenter);

    auto* ring = CreateUiObject("Ring", root, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {110, -220}, {260, 260});
    UiImage* ringImg = AddImage(ring, kFill);
    ringImg->type = ImageType::Filled;
    ringImg->fillMethod = FillMethod::Radial360;
    ringImg->fillOrigin = Origin360Top;
    ringImg->SetFillAmount(0.75f);

    auto* barBack = CreateUiObject("BarBack", root, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {110, -420}, {260, 50});
    AddImage(barBack, {0, 0, 0, 0.4f});
    // Stretched over its back, so a fill of 0.4 covers 0.4 of the same 260 units.
    auto* bar = CreateUiObject("Bar", barBack->transform());
    bar->Stretch();
    UiImage* barImg = AddImage(bar, kFill);
    barImg->type = ImageType::Filled;
    barImg->fillMethod = FillMethod::Horizontal;
    barImg->SetFillAmount(0.4f);

    auto* view = CreateUiObject("List", root, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-90, -330}, {520, 560});
    AddImage(view, {0, 0, 0, 0.35f});
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    // Ten items at a pitch of 130 make 1300 units: each is 110 high with a gap of 20, and the
    // first starts 10 below the top.
    auto* content = CreateUiObject("Content", view->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 10 * 130.0f});
    scroll->SetContent(content);
    std::vector<RectTransform*> items;
    for (int i = 0; i < 10; ++i)
    {
        auto* item =
            CreateUiObject("Item", content->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -10 - 130.0f * i}, {-40, 110});
        AddImage(item, kItem, RoundedSprite());
        auto* t = CreateUiObject("Label", item->transform());
        t->Stretch();
        AddText(t, "Level " + std::to_string(i + 1), 50, TextAnchor::MiddleCenter, {0.2f, 0.2f, 0.3f, 1});
        items.push_back(item);
    }
    // The content is 1300 - 560 = 740 units taller than the view, so halfway scrolls it by 370 and
    // leaves items cut off at both ends.
    scroll->SetVerticalNormalizedPosition(0.5f);

    const Image img = Draw();
    if (const char* path = std::getenv("TOVARA_UI_SAMPLE"))
        RenderDevice::Get().SaveScreenshot(path);

    // Button: its sliced middle has the button colour; the locked one is dimmed.
    EXPECT_TRUE(Near(Px(img, Centre(play) + Vector2{-120, 0}), kButton));
    const auto lockedPx = Px(img, Centre(locked) + Vector2{-130, 18});
    // Undimmed, the red channel would be about 250.
    EXPECT_LT(lockedPx[0], 220) << "a non-interactable button is drawn dimmed";

    // Title: text pixels and outline pixels inside its box, background around.
    {
        const auto c = title->screenCorners();
        // Pixels are counted rather than probed at fixed points, because where a glyph's strokes
        // fall depends on the font. Sampling every second pixel both ways is enough for these
        // totals.
        int bright = 0, dark = 0;
        for (int y = static_cast<int>(c[0].y); y < static_cast<int>(c[1].y); y += 2)
            for (int x = static_cast<int>(c[0].x); x < static_cast<int>(c[2].x); x += 2)
            {
                const auto p = Px(img, {static_cast<float>(x), static_cast<float>(y)});
                // The title colour is about (255, 217, 77) and passes all three limits. The
                // background's red of 41 is too far from the outline's 89 to count as dark.
                bright += p[0] > 230 && p[1] > 190 && p[2] < 120;
                dark += Near(p, outline->effectColor, 20);
            }
        EXPECT_GT(bright, 50);
        EXPECT_GT(dark, 50);
    }

    // Radial fill from the top, clockwise, three quarters: the upper-right quadrant is filled
    // and the upper-left one (the last quarter) is not.
    const Vector2 rc = Centre(ring);
    // Clockwise from the top the three points lie at 45, 135 and 315 degrees, and a fill of 0.75
    // ends at 270.
    EXPECT_TRUE(Near(Px(img, rc + Vector2{30, 30}), kFill));
    EXPECT_TRUE(Near(Px(img, rc + Vector2{30, -30}), kFill));
    EXPECT_TRUE(Near(Px(img, rc + Vector2{-30, 30}), kBackground));

    // Bar: filled on the left 40 %, not on the right.
    const auto bc = barBack->screenCorners();
    // The bar is 130 pixels wide and filled up to 52; the samples fall at 26 and 104, about
    // halfway up its 25-pixel height.
    EXPECT_TRUE(Near(Px(img, Lerp2(bc[0], bc[3], 0.2f, 12)), kFill));
    EXPECT_FALSE(Near(Px(img, Lerp2(bc[0], bc[3], 0.8f, 12)), kFill));

    // The list shows items inside its viewport and clips the rest.
    const auto vc = view->screenCorners();
    int inside = 0, clipped = 0;
    for (RectTransform* item : items)
    {
        // Moved left of the centred label so the item's own colour is read.
        const Vector2 p = Centre(item) + Vector2{-80, 0};
        // The 4-pixel margin avoids items whose sample point falls on the clip edge. The branch
        // below keeps y within the picture, as Px requires.
        if (p.y > vc[0].y + 4 && p.y < vc[1].y - 4)
        {
            ++inside;
            EXPECT_TRUE(Near(Px(img, p), kItem, 20));
        }
        else if (p.y > 0 && p.y < img.h)
        {
            ++clipped;
            EXPECT_FALSE(Near(Px(img, p), kItem, 20)) << "an item outside the viewport is drawn";
        }
    }
    // By the layout four item centres fall inside the view and six outside. These minimums keep
    // the loop from passing without having checked either case.
    EXPECT_GE(inside, 3);
    EXPECT_GE(clipped, 1);
}
