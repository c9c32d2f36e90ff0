// Layout of UI rectangles: anchors and pivots, nesting, the Transform's scale and rotation,
// canvases scaled to the screen, and placing an element at a world point.
#include "ui_test_util.h"

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

#include <cmath>

using namespace eng;

namespace
{

// Builds small canvases and compares the pixel corners reported by screenCorners() with values
// worked out by hand. In those arrays index 0 is the bottom-left corner and index 2 the top-right,
// with y counted up from the bottom of the screen. The placements assume a 1080 x 1920 screen,
// where one canvas unit is one pixel; later tests change the screen size or the Transform and read
// the same rectangles again. ComputeCanvasScale is also checked alone, without a canvas, and the
// last test adds a camera to tie world units to pixels.
struct LayoutTest : uitest::UiTest
{
};

// Checks the axes separately and without aborting, so one bad row still lets the remaining table
// rows run. Callers widen the tolerance where rotation or a fractional scale adds rounding.
void ExpectNear(Vector2 got, Vector2 want, const char* what, float tol = 0.01f)
{
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
}

// On an axis where both anchors are equal, size is the real extent. Where they differ, size is
// added to the span between them, so a negative value insets the rectangle.
struct Placement
{
    const char* name;
    bool inPanel; // under a 400 x 300 panel at (100, 200) from the canvas's bottom-left
    Vector2 anchorMin, anchorMax, pivot, pos, size;
    Vector2 bottomLeft, topRight; // expected, in screen pixels (1080 x 1920, scale 1)
};

// Worked example, "top bar": the anchors span all 1080 across, so the width is 1080 - 80 = 1000,
// centred on 540, giving x 40 to 1040. Both y anchors sit at 1920 and the pivot is the top edge,
// so the top is 1920 - 60 = 1860 and the bottom 1860 - 180 = 1680.
const Placement kPlacements[] = {
    {"centred", false, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910}, {640, 1010}},
    {"centred, moved", false, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-40, 60}, {200, 100}, {400, 970}, {600, 1070}},
    {"stretched", false, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {1080, 1920}},
    {"stretched with insets", false, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}, {10, 20}, {1050, 1880}},
    {"top-left corner", false, {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {20, 1840}, {120, 1890}},
    {"bottom-right corner", false, {1, 0}, {1, 0}, {1, 0}, {-20, 30}, {100, 50}, {960, 30}, {1060, 80}},
    {"top bar", false, {0, 1}, {1, 1}, {0.5f, 1}, {0, -60}, {-80, 180}, {40, 1680}, {1040, 1860}},
    {"pivot off centre", false, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0}, {0, 0}, {200, 100}, {490, 960}, {690, 1060}},
    {"nested corner", true, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {440, 440}, {490, 490}},
    {"nested partial stretch", true, {0.25f, 0.5f}, {0.75f, 1}, {0, 0}, {0, 0}, {0, 0}, {200, 350}, {400, 500}},
    {"nested centred in panel",
     true,
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 100},
     {250, 300},
     {350, 400}},
};

} // namespace

TEST_F(LayoutTest, AnchorsPivotAndNestingPlaceTheRectangle)
{
    Canvas* canvas = CreateCanvas("Canvas");
    // With anchors and pivot at zero the position is the bottom-left corner, so the panel covers
    // (100, 200) to (500, 500), the base for the nested rows.
    RectTransform* panel = CreateUiObject("Panel", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 300});
    for (const Placement& c : kPlacements)
    {
        RectTransform* rt = CreateUiObject(c.name, c.inPanel ? panel->transform() : canvas->transform(), c.anchorMin,
                                           c.anchorMax, c.pivot, c.pos, c.size);
        const auto corners = rt->screenCorners();
        ExpectNear(corners[0], c.bottomLeft, c.name);
        ExpectNear(corners[2], c.topRight, c.name);
        // size() is in canvas units and the corners are in pixels; they can be compared directly
        // because the scale is 1 and nothing is rotated.
        ExpectNear(rt->size(), c.topRight - c.bottomLeft, c.name);
    }
}

TEST_F(LayoutTest, OffsetsAndSizeSettersKeepTheOtherEdges)
{
    Canvas* canvas = CreateCanvas("Canvas");
    RectTransform* rt = CreateUiObject("Stretched", canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    // The offsets run from the minimum anchor to the bottom-left corner and from the maximum
    // anchor to the top-right one. Both corners are read after both calls, so a second setter that
    // disturbed the first edge would show.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    ExpectNear(rt->screenCorners()[0], {10, 20}, "bottom-left after offsets");
    ExpectNear(rt->screenCorners()[2], {1050, 1880}, "top-right after offsets");

    RectTransform* box = CreateUiObject("Box", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {50, 50});
    // The pivot is the left edge at x = 100, so the right edge goes to 400 while the height stays
    // 50.
    box->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    ExpectNear(box->screenCorners()[2], {400, 150}, "grown to the right from its pivot");
}

TEST_F(LayoutTest, TheTransformAndTheAnchoredPositionStayOneThing)
{
    Canvas* canvas = CreateCanvas("Canvas");
    RectTransform* rt = CreateUiObject("Corner", canvas->transform(), {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100});

    // A slide helper moves the Transform; the anchored position follows.
    Vector3 lp = rt->transform()->localPosition();
    // Anchors and pivot are unchanged, so a local move of -50 is the same shift in anchored x: -10
    // - 50 = -60.
    rt->transform()->SetLocalPosition({lp.x - 50, lp.y, lp.z});
    ExpectNear(rt->anchoredPosition(), {-60, -10}, "anchored position after a Transform move");

    // Moved under a panel without keeping its world place: it keeps its anchors and position
    // in the new parent; keeping the world place, it stays where it was on screen.
    RectTransform* panel = CreateUiObject("Panel", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 300});
    rt->transform()->SetParent(panel->transform(), false);
    ExpectNear(rt->screenCorners()[2], {100 + 400 - 60, 200 + 300 - 10}, "top-right in the panel");
    const Vector2 before = rt->screenCorners()[0];
    rt->transform()->SetParent(canvas->transform(), true);
    ExpectNear(rt->screenCorners()[0], before, "world place kept");
    // Keeping the world place had rewritten the anchored position: the corner at (440, 490) is
    // (-640, -1430) from the canvas's top-right. The old value is put back for the next check.
    rt->SetAnchoredPosition({-60, -10});

    // A taller screen: the element stays anchored to the top-right corner.
    UiScreen::SetSizeOverride(1080, 2340);
    ExpectNear(rt->screenCorners()[2], {1080 - 60, 2340 - 10}, "top-right on a taller screen");

    // Scale and rotation of the Transform act about the pivot (pop-in effects).
    RectTransform* box =
        CreateUiObject("Box", canvas->transform(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 200}, {100, 40});
    // The box spans 150 to 250 by 180 to 220 about its pivot at (200, 200). Halved, its
    // bottom-left is 25 and 10 away from the pivot.
    box->transform()->SetLocalScale({0.5f, 0.5f, 1});
    ExpectNear(box->screenCorners()[0], {175, 190}, "scaled bottom-left");
    box->transform()->SetLocalScale({1, 1, 1});
    box->transform()->SetLocalEulerAngles({0, 0, 90});
    const auto c = box->screenCorners();
    // A positive z angle turns counter-clockwise: the corner offset (-50, -20) becomes (20, -50).
    // Index 0 therefore follows the rectangle's own corner, not the lowest-left point on screen.
    ExpectNear(c[0], {220, 150}, "rotated bottom-left corner", 0.05f);
    // The turned box spans 180 to 220 by 150 to 250. Unrotated, both answers would be reversed, so
    // the hit test must take the rotation into account.
    EXPECT_TRUE(box->ContainsScreenPoint({200, 240}));
    EXPECT_FALSE(box->ContainsScreenPoint({240, 200}));
}

TEST(CanvasScale, FactorsForScreensOfEveryShape)
{
    // Factors are relative to 1080 x 1920. Expand takes the smaller of the width and height ratios
    // and Shrink the larger. A match of 0.5 gives their geometric mean: sqrt(1 x 1.21875) is about
    // 1.104, where a plain average would be 1.109.
    struct Case
    {
        ScreenMatchMode match;
        float matchWH;
        Vector2 screen;
        float factor;
    } cases[] = {
        {ScreenMatchMode::Expand, 0.5f, {540, 960}, 0.5f},
        {ScreenMatchMode::Expand, 0.5f, {1080, 2340}, 1.0f},           // tall phone: width decides
        {ScreenMatchMode::Expand, 0.5f, {1536, 2048}, 2048.0f / 1920}, // tablet: height decides
        {ScreenMatchMode::Shrink, 0.5f, {1536, 2048}, 1536.0f / 1080},
        {ScreenMatchMode::MatchWidthOrHeight, 0.0f, {1080, 2340}, 1.0f},
        {ScreenMatchMode::MatchWidthOrHeight, 1.0f, {1080, 2340}, 2340.0f / 1920},
        {ScreenMatchMode::MatchWidthOrHeight, 0.5f, {1080, 2340}, std::sqrt(2340.0f / 1920)},
        {ScreenMatchMode::Expand, 0.5f, {0, 0}, 1.0f}, // no screen yet
    };
    for (const Case& c : cases)
    {
        CanvasScaleSettings s;
        s.match = c.match;
        s.matchWidthOrHeight = c.matchWH;
        EXPECT_NEAR(ComputeCanvasScale(s, c.screen), c.factor, 1e-4f) << c.screen.x << "x" << c.screen.y;
    }
    CanvasScaleSettings constant;
    constant.mode = UiScaleMode::ConstantPixelSize;
    constant.scaleFactor = 0;
    EXPECT_GT(ComputeCanvasScale(constant, {540, 960}), 0.0f) << "a zero factor would divide by zero";
}

TEST_F(LayoutTest, ACanvasCoversWindowsOfTwoSizes)
{
    Canvas* canvas = CreateCanvas("Canvas");
    RectTransform* corner = CreateUiObject("Corner", canvas->transform(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    struct
    {
        int w, h;
        Vector2 units;
    } windows[] = {{540, 960, {1080, 1920}}, {720, 1560, {1080, 2340}}};
    for (const auto& win : windows)
    {
        UiScreen::SetSizeOverride(win.w, win.h);
        Frame();
        const auto* rt = canvas->GetComponent<RectTransform>();
        ExpectNear(rt->size(), win.units, "canvas size in units", 0.5f);
        // Width decides in both windows. For 720 x 1560 the ratios are 0.667 and 0.8125, so the
        // scale is 0.667 and the canvas is 1560 / 0.667 = 2340 units high.
        const float s = static_cast<float>(win.w) / 1080;
        ExpectNear(corner->screenCorners()[2], {static_cast<float>(win.w), static_cast<float>(win.h)}, "corner", 0.05f);
        ExpectNear(corner->size() * s, corner->screenCorners()[2] - corner->screenCorners()[0], "scaled size", 0.05f);
    }
}

TEST_F(LayoutTest, ElementsGoToWorldPointsAndWorldCanvasesFollowTheCamera)
{
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform()->SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    // This is half the visible height, so 10 world units fill 1920 pixels.
    cam->orthographicSize = 5;
    cam->SetPixelSize(1080, 1920); // 192 pixels per world unit

    Canvas* canvas = CreateCanvas("Canvas");
    RectTransform* label = CreateUiObject("Label", canvas->transform(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {}, {80, 40});
    // A fatal check, since the corners mean nothing if the label was not placed. The pivot is
    // central, so the middle of its diagonal is the projected point.
    ASSERT_TRUE(label->PlaceAtWorldPoint({1, 2, 0}));
    const auto c = label->screenCorners();
    ExpectNear((c[0] + c[2]) * 0.5f, {540 + 192, 960 + 384}, "label centre");

    // A world-space canvas 100 units per world unit, at the world origin.
    Canvas* world = CreateCanvas("World");
    world->SetRenderMode(RenderMode::WorldSpace);
    // At 0.01 the 100-unit box is one world unit wide, or 192 pixels: 96 to each side of the
    // screen centre.
    world->transform()->SetLocalScale({0.01f, 0.01f, 1});
    world->GetComponent<RectTransform>()->SetSizeDelta({400, 400});
    RectTransform* box =
        CreateUiObject("Box", world->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100});
    const auto wc = box->screenCorners();
    ExpectNear(wc[0], {540 - 96, 960 - 96}, "world box bottom-left", 0.05f);
    ExpectNear(wc[2], {540 + 96, 960 + 96}, "world box top-right", 0.05f);
    // Moving the camera right by one unit shifts the box left by 192 pixels. No frame is run in
    // between, so the corners must be computed from the camera's current place.
    camObj->transform()->SetPosition({1, 0, -10});
    ExpectNear(box->screenCorners()[0], {540 - 96 - 192, 960 - 96}, "after the camera moved", 0.05f);
}
