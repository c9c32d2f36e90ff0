// Scroll views: normalised position, clamped and elastic ends, inertia after a flick, and drags
// that must not click the buttons in the list.
#include "ui_test_util.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

#include <cmath>

using namespace eng;

namespace
{

constexpr Vector2 kCentre{540, 960};

// A 400 x 500 view in the middle of the screen over a 2000-high list.
struct ScrollTest : uitest::UiTest
{
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    int clicks = 0;

    void Build(MovementType type, float contentHeight = 2000)
    {
        Canvas* canvas = CreateCanvas("C");
        RectTransform* view =
            CreateUiObject("View", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 500});
        view->gameObject()->AddComponent<UiImage>();
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        scroll->movementType = type;
        content = CreateUiObject("Content", view->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, contentHeight});
        scroll->SetContent(content);
        // A button covering the list's first 200 units.
        RectTransform* b = CreateUiObject("Item", content->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 200});
        b->gameObject()->AddComponent<UiImage>();
        b->gameObject()->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
        Frame();
    }
    // A finger down at `from`, moved by `step` each frame for n frames; lifted if asked.
    static void Drag(Vector2 from, Vector2 step, int n, bool lift = true)
    {
        Input::InjectTouch(0, TouchPhase::Began, from);
        Frame();
        Vector2 p = from;
        for (int i = 0; i < n; ++i)
        {
            p += step;
            Input::InjectTouch(0, TouchPhase::Moved, p);
            Frame();
        }
        if (lift)
        {
            Input::InjectTouch(0, TouchPhase::Ended, p);
            Frame();
        }
    }
    float offset() const { return content->anchoredPosition().y; }
};

} // namespace

TEST_F(ScrollTest, NormalisedPositionMapsToTheContentsPlace)
{
    Build(MovementType::Clamped);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f) << "a new list shows its top";
    const struct
    {
        float normalised, offset;
    } cases[] = {{0, 1500}, {0.5f, 750}, {1, 0}, {0.8f, 300}};
    for (const auto& c : cases)
    {
        scroll->SetVerticalNormalizedPosition(c.normalised);
        EXPECT_NEAR(offset(), c.offset, 0.02f) << c.normalised;
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.normalised, 1e-4f);
    }
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-4f) << "content as wide as the view";
}

TEST_F(ScrollTest, AClampedListStopsAtItsEnds)
{
    Build(MovementType::Clamped);
    Vector2 lastSeen{-1, -1};
    scroll->onValueChanged.AddListener([&](Vector2 p) { lastSeen = p; });

    Drag(kCentre, {0, -40}, 5); // pulling down at the top
    EXPECT_NEAR(offset(), 0, 0.01f);

    Drag(kCentre, {0, 30}, 10); // pushing the list up 300 units (the first 10 are the threshold)
    Frame(60);
    EXPECT_GT(offset(), 250);
    EXPECT_LE(offset(), 1500);
    EXPECT_NEAR(lastSeen.y, scroll->verticalNormalizedPosition(), 1e-4f);

    Drag(kCentre, {0, 200}, 20); // far past the bottom
    Frame(60);
    EXPECT_NEAR(offset(), 1500, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
}

TEST_F(ScrollTest, AnElasticListStretchesAndSpringsBack)
{
    Build(MovementType::Elastic);
    Drag(kCentre, {0, -40}, 5, false); // 200 pixels down past the top, finger still down
    const float pulled = offset();
    EXPECT_LT(pulled, -10) << "it follows the finger a little";
    EXPECT_GT(pulled, -190) << "but less than the finger moved";
    Input::InjectTouch(0, TouchPhase::Ended, kCentre + Vector2{0, -200});
    Frame(90);
    EXPECT_NEAR(offset(), 0, 0.5f);
}

TEST_F(ScrollTest, AFlickCoastsAndSlowsDown)
{
    Build(MovementType::Clamped);
    Drag(kCentre + Vector2{0, -200}, {0, 25}, 8);
    const float atRelease = offset();
    const float v = scroll->velocity().y;
    EXPECT_GT(v, 100) << "moving up after the finger lifted";
    Frame(5);
    const float later = offset();
    EXPECT_GT(later, atRelease);
    EXPECT_LT(scroll->velocity().y, v);
    scroll->StopMovement();
    Frame(5);
    EXPECT_NEAR(offset(), later, 0.01f);
    EXPECT_EQ(scroll->velocity().y, 0);
}

TEST_F(ScrollTest, DraggingTheListDoesNotClickItsButtons)
{
    Build(MovementType::Clamped);
    const Vector2 onItem{540, 960 + 250 - 100};
    Tap(onItem);
    EXPECT_EQ(clicks, 1);
    Drag(onItem, {0, 20}, 5);
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(offset(), 50) << "the drag scrolled the list";

    // An item scrolled just above the view (screen y 1310 .. 1510) cannot be touched there.
    scroll->SetVerticalNormalizedPosition(0.8f);
    Frame();
    Tap({540, 1400});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, ContentShorterThanTheViewDoesNotScroll)
{
    Build(MovementType::Clamped, 300);
    Drag(kCentre, {0, 30}, 10);
    Frame(30);
    EXPECT_NEAR(offset(), 0, 0.01f);
    EXPECT_TRUE(std::isfinite(scroll->verticalNormalizedPosition()));
}
