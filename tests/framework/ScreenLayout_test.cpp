// Layout on screens of any size and shape: points kept at the screen's edges, the notch
// switch, pictures kept undistorted, nine-sliced images, list backgrounds that grow, and the
// watcher that notices a new screen size.
#include "framework/FixedSize.h"
#include "framework/ListAutoResize.h"
#include "framework/NotchMarker.h"
#include "framework/NotchRaise.h"
#include "framework/NotchVariants.h"
#include "framework/ScreenEdgePoint.h"
#include "framework/ScreenSizeWatcher.h"
#include "framework/SlicedImage.h"

#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiScreen.h"

#include "SceneFixture.h"

#include <algorithm>
#include <vector>

namespace
{

using eng::Vector3;
using fw::ScreenEdgePoint;
using Marker = fw::ScreenEdgePoint::Marker;

struct ScreenLayoutTest : framework_test::SceneTest
{
    void TearDown() override
    {
        // The notch flag and the size override are static and outlive the scene, so they are set
        // back here, even after a test that stopped halfway. Otherwise the next test would start
        // on this one's screen.
        fw::NotchMarker::SetNotchedForTesting(false);
        eng::UiScreen::SetSizeOverride(0, 0);
        SceneTest::TearDown();
    }
    // The main camera at (0, 0, -10), 10 world units high, on a screen of w x h pixels.
    static eng::Camera* MakeCamera(int w, int h)
    {
        eng::GameObject* go = eng::GameObject::Create("Main Camera");
        // No test hands this camera to the points, so the tag is what marks it out as the main
        // one.
        go->SetTag("MainCamera");
        go->transform()->SetPosition({0, 0, -10});
        auto* cam = go->AddComponent<eng::Camera>();
        // Half the visible height, so the view is 10 units high whatever the pixel size. The width
        // follows from the screen's shape.
        cam->orthographicSize = 5;
        cam->SetPixelSize(w, h);
        return cam;
    }
    static eng::SpritePtr MakeSprite(int w, int h)
    {
        // Four bytes a pixel, all 255, gives an opaque white picture. Only its width and height
        // matter to the tests that use it.
        std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4), 255);
        return eng::Sprite::Create(eng::Texture::Create(w, h, rgba.data()), 100.0f);
    }
};

TEST_F(ScreenLayoutTest, EdgePointsSitAtTheMiddleOfTheirEdgeAndFollowTheScreen)
{
    eng::Camera* cam = MakeCamera(1080, 1920); // 192 pixels a unit: 5.625 x 10 units
    // The expected x is half the screen's width in units. On the tall screen 1920 / 10 is 192
    // pixels a unit, so 1080 / 192 / 2 = 2.8125. On the wide one 1920 / 108 / 2 is about 8.89. The
    // height is 10 units on both, so y stays at 5 or -5.
    struct Case
    {
        Marker marker;
        Vector3 onTall, onWide; // 1080 x 1920, then 1920 x 1080 (108 pixels a unit)
    };
    const Case cases[] = {
        {Marker::Top, {0, 5, 0}, {0, 5, 0}},
        {Marker::Left, {-2.8125f, 0, 0}, {-1920.0f / 2 / 108, 0, 0}},
        {Marker::Bottom, {0, -5, 0}, {0, -5, 0}},
        {Marker::Right, {2.8125f, 0, 0}, {1920.0f / 2 / 108, 0, 0}},
    };
    // Filled in the order of the cases, so one index serves both lists in the loops below.
    std::vector<ScreenEdgePoint*> points;
    for (const Case& c : cases)
    {
        eng::GameObject* go = eng::GameObject::Create("Edge");
        auto* sprite = go->AddComponent<eng::SpriteRenderer>();
        sprite->sprite = MakeSprite(4, 4);
        auto* p = go->AddComponent<ScreenEdgePoint>();
        p->marker = c.marker;
        points.push_back(p);
    }
    // The points are read only after a frame has run, which gives the components their chance to
    // place themselves.
    Frames(1);
    for (size_t i = 0; i < points.size(); ++i)
    {
        const Vector3 at = points[i]->GetPos();
        EXPECT_NEAR(at.x, cases[i].onTall.x, 1e-4f) << i;
        EXPECT_NEAR(at.y, cases[i].onTall.y, 1e-4f) << i;
        EXPECT_NEAR(at.z, cases[i].onTall.z, 1e-4f) << i << ": 10 in front of the camera";
        EXPECT_FALSE(points[i]->GetComponent<eng::SpriteRenderer>()->enabled()) << "the marker's picture is hidden";
    }
    // Only the camera changes here. The same points must move by themselves, so a position worked
    // out once at the start would fail the second round.
    cam->SetPixelSize(1920, 1080);
    Frames(1);
    for (size_t i = 0; i < points.size(); ++i)
    {
        // One coordinate is read through GetPos and the other from the transform, so the object
        // itself has to have moved and not just the reported value.
        EXPECT_NEAR(points[i]->GetPos().x, cases[i].onWide.x, 1e-4f) << i;
        EXPECT_NEAR(points[i]->transform()->position().y, cases[i].onWide.y, 1e-4f) << i;
    }
}

TEST_F(ScreenLayoutTest, TheNotchSwitchShowsTheVariantForTheScreen)
{
    for (const bool notched : {false, true})
    {
        // Set before the components exist, so they meet this value from their first frame on. The
        // objects of the first round stay in the scene during the second, and each round checks
        // only its own.
        fw::NotchMarker::SetNotchedForTesting(notched);
        eng::GameObject* plain = eng::GameObject::Create("Plain");
        eng::GameObject* cut = eng::GameObject::Create("Notched");
        auto* v = eng::GameObject::Create("Switch")->AddComponent<fw::NotchVariants>();
        v->SetVariants(plain, cut);
        eng::GameObject* camera = eng::GameObject::Create("Camera");
        // A starting height other than zero shows that the raise is added to the authored height:
        // 1 becomes 1.5 with a notch and stays 1 without.
        camera->transform()->SetLocalPosition({0, 1, -10});
        camera->AddComponent<fw::NotchRaise>();
        Frames(1);
        EXPECT_EQ(plain->activeSelf(), !notched) << notched;
        EXPECT_EQ(cut->activeSelf(), notched) << notched;
        EXPECT_FLOAT_EQ(camera->transform()->localPosition().y, notched ? 1.5f : 1.0f) << notched;
    }
}

TEST_F(ScreenLayoutTest, FixedSizeKeepsTheSpritesAspect)
{
    struct Case
    {
        int w, h;
        Vector3 org, scale;
    };
    // The longer side of the picture keeps its authored scale and the shorter one is multiplied by
    // shorter / longer. For 300 x 100 at 1.5 that leaves x at 1.5 and makes y 1.5 * 100 / 300 =
    // 0.5. A square picture keeps even an uneven scale such as 2 by 3, and z is left alone
    // throughout.
    const Case cases[] = {
        {200, 100, {1, 1, 1}, {1, 0.5f, 1}},
        {100, 200, {1, 1, 1}, {0.5f, 1, 1}},
        {100, 100, {2, 3, 1}, {2, 3, 1}},
        {300, 100, {1.5f, 1.5f, 2}, {1.5f, 0.5f, 2}},
    };
    for (const Case& c : cases)
    {
        const Vector3 s = fw::FixedSize::FittedScale(c.org, static_cast<float>(c.w), static_cast<float>(c.h));
        EXPECT_EQ(s, c.scale) << c.w << " x " << c.h;
    }

    eng::GameObject* go = eng::GameObject::Create("Icon");
    auto* img = go->AddComponent<eng::UiImage>();
    img->sprite = MakeSprite(100, 100);
    go->AddComponent<fw::FixedSize>();
    Frames(1);
    EXPECT_EQ(go->transform()->localScale(), (Vector3{1, 1, 1})) << "the authored sprite fits its box";

    // The object stays active during the swap, so the new shape has to be noticed by the frame
    // that follows, not by showing the object.
    img->sprite = MakeSprite(200, 100);
    Frames(1);
    EXPECT_EQ(go->transform()->localScale(), (Vector3{1, 0.5f, 1})) << "a sprite swapped while shown";
    // The fit has to start from the authored scale of 1 each time. Starting from the current scale
    // would halve y again, from 0.5 to 0.25.
    go->SetActive(false);
    go->SetActive(true);
    Frames(1);
    EXPECT_EQ(go->transform()->localScale(), (Vector3{1, 0.5f, 1})) << "showing again does not shrink it twice";
    go->SetActive(false);
    img->sprite = MakeSprite(100, 200);
    // No frame runs between this line and the check, so the fit must happen during activation. A
    // tall picture now halves x, and y has to return from 0.5 to 1.
    go->SetActive(true);
    EXPECT_EQ(go->transform()->localScale(), (Vector3{0.5f, 1, 1})) << "fitted as it is shown";
}

TEST_F(ScreenLayoutTest, SlicedImageStretchesWithFixedBorders)
{
    eng::GameObject* go = eng::GameObject::Create("Panel");
    go->AddComponent<eng::RectTransform>()->SetSizeDelta({400, 100});
    auto* img = go->AddComponent<eng::UiImage>();
    std::vector<uint8_t> rgba(64 * 64 * 4, 255);
    // The pivot in the corner and the 50 pixels a unit differ on purpose from the centre and the
    // 100 expected below, so the checks can tell that the component supplied its own values.
    img->sprite = eng::Sprite::Create(eng::Texture::Create(64, 64, rgba.data()), eng::Rect{0, 0, 64, 64}, {0, 0}, 50);
    auto* s = go->AddComponent<fw::SlicedImage>();
    s->SetBorder({10, 12, 14, 16});
    // Kept only to compare addresses: the sprite may be replaced, but it must go on using the same
    // texture.
    const eng::Texture* texture = img->sprite->texture().get();
    Frames(1);
    // Fatal, because the lines below dereference the sprite.
    ASSERT_NE(img->sprite, nullptr);
    EXPECT_EQ(img->sprite->texture().get(), texture);
    EXPECT_EQ(img->sprite->border(), (eng::SpriteBorder{10, 12, 14, 16}));
    EXPECT_EQ(img->sprite->pivot(), (eng::Vector2{0.5f, 0.5f}));
    EXPECT_EQ(img->sprite->pixelsPerUnit(), 100.0f);
    EXPECT_EQ(img->type, eng::ImageType::Sliced);

    // The corners keep their pixels: the left column of the geometry is 10 units wide.
    std::vector<eng::UiVertex> v;
    std::vector<int> idx;
    img->BuildGeometry(v, idx);
    // The smallest x is the panel's left edge and the next distinct x is the inner side of the
    // left column. The tolerance skips other vertices on the same edge. Plain stretching from 64
    // to 400 would make the 10 pixel border 62.5 wide instead of 10.
    float minX = 1e9f, nextX = 1e9f;
    for (const auto& p : v)
        minX = std::min(minX, p.pos.x);
    for (const auto& p : v)
        if (p.pos.x > minX + 1e-3f)
            nextX = std::min(nextX, p.pos.x);
    EXPECT_NEAR(nextX - minX, 10, 1e-3f);
}

TEST_F(ScreenLayoutTest, ListBackgroundGrowsWithItsList)
{
    struct Case
    {
        float list, item, extra, width;
    };
    // The width is list - item + extra, but at least 450. So 1000 - 100 + 20 gives 920, while 300
    // - 100 is raised to 450. The lists of 550 and 551 sit on the limit and one above it.
    const Case cases[] = {{300, 100, 0, 450}, {1000, 100, 20, 920}, {550, 100, 0, 450}, {551, 100, 0, 451}};
    for (const Case& c : cases)
        EXPECT_EQ(fw::ListAutoResize::Width(c.list, 450, c.item, c.extra), c.width) << c.list;

    auto* list = eng::GameObject::Create("List")->AddComponent<eng::RectTransform>();
    list->SetSizeDelta({1000, 200});
    eng::GameObject* bg = eng::GameObject::Create("Background");
    bg->AddComponent<eng::RectTransform>()->SetSizeDelta({10, 300});
    auto* r = bg->AddComponent<fw::ListAutoResize>();
    // The second argument takes the part of the item width: 1000 - 100 = 900 now, and 1200 - 100 =
    // 1100 after the list grows. The height of 300 is the background's own, not the list's 200.
    r->SetList(list, 100);
    Frames(1);
    EXPECT_EQ(bg->GetComponent<eng::RectTransform>()->size(), (eng::Vector2{900, 300})) << "the height stays";
    list->SetSizeDelta({1200, 200});
    Frames(1);
    EXPECT_EQ(bg->GetComponent<eng::RectTransform>()->size().x, 1100);
}

struct CountingWatcher : fw::ScreenSizeWatcher
{
    std::vector<std::pair<int, int>> seen;
    void OnResize(int w, int h) override
    {
        // The base runs first so that its own handling is kept; the test also reads LastWidth from
        // it.
        ScreenSizeWatcher::OnResize(w, h);
        seen.emplace_back(w, h);
    }
};

TEST_F(ScreenLayoutTest, TheWatcherReportsEachNewScreenSizeOnce)
{
    eng::UiScreen::SetSizeOverride(540, 960);
    auto* w = eng::GameObject::Create("Watcher")->AddComponent<CountingWatcher>();
    // The second frame at an unchanged size must add no entry. The very first size counts as new
    // and is reported too.
    Frames(2);
    eng::UiScreen::SetSizeOverride(1024, 768);
    Frames(2);
    // Only the height differs from the size before, which must be enough for a report.
    eng::UiScreen::SetSizeOverride(1024, 700);
    Frames(1);
    // After a reset the same size is reported once more, which is why 1024 x 700 stands twice at
    // the end of the expected list.
    w->Reset();
    Frames(1);
    const std::vector<std::pair<int, int>> expected = {{540, 960}, {1024, 768}, {1024, 700}, {1024, 700}};
    EXPECT_EQ(w->seen, expected);
    EXPECT_EQ(w->LastWidth(), 1024);
}

} // namespace
