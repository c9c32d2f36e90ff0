// Touch picking with enlarged targets: which control of a page a touch hits (priority, inside
// or not, distance, depth), pickers as the event system's raycasters, and the central set that
// keeps the best hit across pages.
#include "screens/RadiusPicker.h"
#include "screens/RadiusPickerSet.h"
#include "screens/TouchRadius.h"

#include "platform/ui_test_util.h"

#include "platform/image/Image.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

#include <array>
#include <functional>
#include <map>
#include <string>

using namespace eng;
using game::RadiusPicker;
using game::RadiusPickerSet;
using game::TouchRadius;
using Priority = game::TouchRadius::Priority;

namespace
{

// The screen is 1080 x 1920 pixels and so is the canvas: one unit is one pixel. A 100 x 40
// button at the centre spans x 490 .. 590 and y 940 .. 980.
constexpr float kX = 540, kY = 960;

// Each test builds its pages from these helpers and either asks a picker directly through Picked
// or sends taps through the event system, which end up in clicks.
struct PickerTest : uitest::UiTest
{
    // Presses by button name. Reading a name that was never pressed creates it with 0, so the
    // checks need no lookup first.
    std::map<std::string, int> clicks;

    // A page's canvas with a picker in place of the plain raycaster.
    static RadiusPicker* Page(const std::string& name, int order = 0)
    {
        // Created active, unlike a root built from a template, so the picker is enabled as soon as
        // it is added.
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>()->SetSortingOrder(order);
        go->AddComponent<CanvasScaler>();
        return go->AddComponent<RadiusPicker>();
    }
    // A 100 x 40 button offset from the centre, with a TouchRadius of that priority unless none.
    Button* AddButton(Component* parent, const std::string& name, float dx = 0, std::optional<Priority> radius = {},
                      Vector2 size = {100, 40})
    {
        // Anchors and pivot are all at the centre, so dx moves the middle of the button. With dx
        // 120 the middle is 660 and the button spans 610 .. 710.
        RectTransform* rt =
            CreateUiObject(name, parent->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {dx, 0}, size);
        rt->gameObject()->AddComponent<UiImage>();
        // Without a priority no TouchRadius is added at all; this is what the cases call a plain
        // button.
        if (radius)
            rt->gameObject()->AddComponent<TouchRadius>()->m_priority = *radius;
        auto* b = rt->gameObject()->AddComponent<Button>();
        // The name is captured by value because the listener outlives this call.
        b->onClick.AddListener([this, name] { ++clicks[name]; });
        return b;
    }
    static std::string Picked(RadiusPicker* p, float x, float y = kY)
    {
        // Lays the canvases out at once, so a pick sees the rectangles just built without a frame
        // having to run.
        Canvas::RefreshAll();
        Graphic* g = p->Pick({x, y});
        return g ? g->gameObject()->name() : "";
    }
};

struct Case
{
    const char* what;
    std::function<void(PickerTest&, RadiusPicker*)> build;
    // Only x varies; y stays on the buttons' middle line. The last case places a button at -30 ..
    // 70 and touches at -5, which is within its rectangle, so only the screen's edge can reject
    // it.
    float touchX;
    const char* picked; // "" for nothing
};

// Together the cases fix the ranking: priority first, then inside before enlargement, then the
// shorter distance, then the one on top. A plain button ranks as Normal: it loses to High, beats
// Low, and against Normal the later rules decide.
const Case kCases[] = {
    {"a plain button is hit inside its rectangle", [](PickerTest& t, RadiusPicker* p) { t.AddButton(p, "A"); }, 495,
     "A"},
    {"a plain button is not hit 30 units beyond its left edge",
     [](PickerTest& t, RadiusPicker* p) { t.AddButton(p, "A"); }, 460, ""},
    {"radius 35 takes a touch 30 units beyond the left edge",
     [](PickerTest& t, RadiusPicker* p) { t.AddButton(p, "A", 0, Priority::Normal); }, 460, "A"},
    {"but not 40 units beyond it", [](PickerTest& t, RadiusPicker* p) { t.AddButton(p, "A", 0, Priority::Normal); },
     450, ""},
    {"the picker's global radius enlarges plain buttons",
     [](PickerTest& t, RadiusPicker* p)
     {
         // The touch at 482 is 8 units left of the edge at 490, which a plain button would miss
         // without the global radius.
         p->m_globalRadiusOverload = true;
         t.AddButton(p, "A");
     },
     482, "A"},
    {"a button's own radii replace the global ones",
     [](PickerTest& t, RadiusPicker* p)
     {
         p->m_globalRadiusOverload = true;
         auto* r = t.AddButton(p, "A", 0, Priority::Normal)->GetComponent<TouchRadius>();
         // The button's reach now ends at 490 - 5 = 485, so 482 misses it, although the global
         // radius in the case before took the same touch.
         r->m_touchRadiusLeft = 5;
     },
     482, ""},
    {"radii are in the button's units: under a parent scaled 2, 35 units are 70 pixels",
     [](PickerTest& t, RadiusPicker* p)
     {
         RectTransform* holder = CreateUiObject("Holder", p->transform());
         // Scale 2 makes the 100 units 200 pixels, from 440, and the radius 70 pixels, so the
         // reach starts at 370 and takes 375. An unscaled radius would start at 405 and miss.
         holder->transform()->SetLocalScale({2, 2, 1});
         t.AddButton(holder, "A", 0, Priority::Normal); // spans 440 .. 640 on the screen
     },
     375, "A"},
    {"inner offsets grow the control proper and its reach",
     [](PickerTest& t, RadiusPicker* p)
     {
         auto* r = t.AddButton(p, "A", 0, Priority::Normal)->GetComponent<TouchRadius>();
         r->m_useInnerBorderOffset = true;
         // The left edge moves from 490 to 470 and the radius is counted from there, so the reach
         // starts at 435. Without the offset it would start at 455 and miss the touch at 440.
         r->m_innerBorderOffsetLeft = 20;
     },
     440, "A"},
    {"inside the first rectangle beats the second one's enlargement, drawn on top or not",
     [](PickerTest& t, RadiusPicker* p)
     {
         // A spans 490 .. 590, so 580 is inside it and only in B's enlargement. B is made later
         // and lies on top, yet being inside decides before depth does.
         t.AddButton(p, "A", 0, Priority::Normal);
         t.AddButton(p, "B", 120, Priority::Normal); // 610 .. 710, reaches 575
     },
     580, "A"},
    {"the same with the order of making swapped",
     [](PickerTest& t, RadiusPicker* p)
     {
         t.AddButton(p, "B", 120, Priority::Normal);
         t.AddButton(p, "A", 0, Priority::Normal);
     },
     580, "A"},
    {"inside neither: the nearer rectangle wins (A 10 away, B 20)",
     [](PickerTest& t, RadiusPicker* p)
     {
         // Both reach the touch at 600: A up to 625 and B from 585. Distance decides before depth,
         // since B is the one on top.
         t.AddButton(p, "A", 0, Priority::Normal);
         t.AddButton(p, "B", 130, Priority::Normal); // 620 .. 720
     },
     600, "A"},
    {"inside neither: the nearer rectangle wins (A 25 away, B 5)",
     [](PickerTest& t, RadiusPicker* p)
     {
         t.AddButton(p, "A", 0, Priority::Normal);
         t.AddButton(p, "B", 130, Priority::Normal);
     },
     615, "B"},
    {"High beats Normal even inside the Normal one",
     [](PickerTest& t, RadiusPicker* p)
     {
         // The touch at 585 is inside A and 25 units short of B, within B's reach from 575.
         // Priority is compared before being inside.
         t.AddButton(p, "A", 0, Priority::Normal);
         t.AddButton(p, "B", 120, Priority::High);
     },
     585, "B"},
    {"Low loses to Normal even inside the Low one",
     [](PickerTest& t, RadiusPicker* p)
     {
         t.AddButton(p, "A", 0, Priority::Low);
         t.AddButton(p, "B", 120, Priority::Normal);
     },
     585, "B"},
    {"inside both equal ones: the one on top",
     [](PickerTest& t, RadiusPicker* p)
     {
         // B spans 540 .. 640, so 570 is inside both. Priority and distance are equal and depth is
         // all that is left to decide.
         t.AddButton(p, "A", 0, Priority::Normal);
         t.AddButton(p, "B", 50, Priority::Normal);
     },
     570, "B"},
    {"a High button next to a plain one wins in its enlargement",
     [](PickerTest& t, RadiusPicker* p)
     {
         t.AddButton(p, "A");
         t.AddButton(p, "B", 120, Priority::High);
     },
     585, "B"},
    {"a Low button next to a plain one loses even inside itself",
     [](PickerTest& t, RadiusPicker* p)
     {
         t.AddButton(p, "B", 50, Priority::Low);
         t.AddButton(p, "A");
     },
     570, "A"},
    {"a Normal button only in its enlargement loses to the plain one holding the touch",
     [](PickerTest& t, RadiusPicker* p)
     {
         t.AddButton(p, "A");
         t.AddButton(p, "B", 120, Priority::Normal);
     },
     585, "A"},
    {"a Normal button holding the touch inside: the one on top",
     [](PickerTest& t, RadiusPicker* p)
     {
         t.AddButton(p, "A");
         t.AddButton(p, "B", 50, Priority::Normal);
     },
     570, "B"},
    {"a control that takes no touches is passed over",
     [](PickerTest& t, RadiusPicker* p)
     {
         t.AddButton(p, "A", 0, Priority::Normal);
         // B would win on priority and on depth, so A can be picked only if B is left out before
         // the ranking.
         t.AddButton(p, "B", 50, Priority::High)->GetComponent<UiImage>()->raycastTarget = false;
     },
     570, "A"},
    {"a touch off the screen hits nothing",
     [](PickerTest& t, RadiusPicker* p) { t.AddButton(p, "A", -520, Priority::Normal); }, -5, ""},
};

TEST_F(PickerTest, RankingOfControls)
{
    for (const Case& c : kCases)
    {
        // Each case gets a fresh scene by calling SetUp and TearDown by hand. The test framework
        // also calls both around the whole test, so each must bear running twice in a row.
        SetUp();
        RadiusPicker* p = Page("Page");
        c.build(*this, p);
        EXPECT_EQ(Picked(p, c.touchX), c.picked) << c.what;
        TearDown();
    }
}

TEST_F(PickerTest, APickerIsTheEventSystemsRaycasterAndADisabledOneIsDeaf)
{
    RadiusPicker* p = Page("Page");
    AddButton(p, "A", 0, Priority::Normal);
    Frame();
    Tap({460, kY});
    EXPECT_EQ(clicks["A"], 1) << "a tap in the enlargement clicks";
    EXPECT_EQ(EventSystem::current()->Pick({460, kY})->name(), "A");

    p->SetEnabled(false);
    // 500 is inside the button proper, so only the disabled picker can explain the missing click.
    Tap({500, kY});
    EXPECT_EQ(clicks["A"], 1) << "a page with its picker off takes no touches";
    EXPECT_EQ(EventSystem::current()->Pick({500, kY}), nullptr);
}

TEST_F(PickerTest, TheSetKeepsTheBestHitAcrossPages)
{
    RadiusPicker* low = Page("Low", 1);
    RadiusPicker* high = Page("High", 2);
    // Below spans 490 .. 590 and reaches 625; Above spans 610 .. 710 and reaches from 575. Touches
    // between 575 and 625 are therefore claimed by both pages.
    AddButton(low, "Below", 0, Priority::Normal);
    AddButton(high, "Above", 120, Priority::Normal);
    Frame();
    // Made after both pickers are enabled on purpose: the set has to collect those that already
    // exist as well as follow later changes.
    GameObject* setObject = GameObject::Create("Pickers");
    auto* set = setObject->AddComponent<RadiusPickerSet>();
    ASSERT_EQ(RadiusPickerSet::Find(), set);
    EXPECT_EQ(set->enabledPickers().size(), 2u) << "pickers enabled before the set are taken";

    struct Touch
    {
        float x;
        const char* hit;
    };
    const Touch touches[] = {
        {585, "Below"}, // inside Below, in Above's enlargement: inside wins over the page on top
        {595, "Below"}, // 5 from Below, 15 from Above
        {605, "Above"}, // 15 from Below, 5 from Above
        {600, "Above"}, // equally far: the page with the higher sorting order
        {440, ""},
    };
    for (const Touch& t : touches)
    {
        GameObject* g = EventSystem::current()->Pick({t.x, kY});
        EXPECT_EQ(g ? g->name() : "", t.hit) << t.x;
    }
    // Checked after several picks, with and without a hit. A record that was not returned would
    // leave the pool short.
    EXPECT_EQ(set->pooled(), static_cast<size_t>(RadiusPickerSet::kPoolSize)) << "records go back to the pool";

    high->SetEnabled(false);
    EXPECT_EQ(set->enabledPickers().size(), 1u);
    // With the upper page off, the same touch goes to Below, which is 15 units away and still
    // within its radius of 35.
    EXPECT_EQ(EventSystem::current()->Pick({605, kY})->name(), "Below");
    high->SetEnabled(true);
    Tap({605, kY});
    EXPECT_EQ(clicks["Above"], 1);

    // With the set inactive the event system must fall back to the pickers themselves. At 600 both
    // pages are 10 units away, and the page with the higher order still wins.
    setObject->SetActive(false);
    EXPECT_EQ(RadiusPickerSet::Find(), nullptr);
    EXPECT_EQ(EventSystem::current()->Pick({600, kY})->name(), "Above") << "each picker answers again";
}

TEST_F(PickerTest, DebugDrawingOutlinesTheEnlargedAndTheProperRectangles)
{
    // The device has the size of the canvas, so a position in units is also a pixel to read.
    // Without an open device there is nothing to read, hence the fatal check.
    ASSERT_TRUE(RenderDevice::Get().OpenHeadless(1080, 1920));
    // Makes each Frame draw as well, so the pixels read afterwards show the latest state.
    Engine::Get().hooks().render = [] { Graphics::RenderFrame(); };
    RadiusPicker* p = Page("Page");
    // The image is made clear so that the outlines are the only thing the button adds to the
    // picture.
    AddButton(p, "A", 0, Priority::Normal)->GetComponent<UiImage>()->color = Color::Clear();
    const auto pixel = [](int x, int y)
    {
        const Image img = RenderDevice::Get().ReadPixels();
        // The row is flipped because touches count y from the bottom: y 960 becomes row 1919 - 960
        // = 959.
        const uint8_t* px = img.At(x, 1920 - 1 - y); // read back from the top-left
        return std::array<int, 3>{px[0], px[1], px[2]};
    };
    Frame();
    const std::array<int, 3> background = pixel(456, static_cast<int>(kY));
    p->m_debugDrawTouchRadius = true;
    Frame();
    const std::array<int, 3> reach = pixel(456, static_cast<int>(kY)); // 490 - 35 = 455
    // One pixel inside the button's own left edge at 490, as 456 is one inside the enlarged edge
    // at 455.
    const std::array<int, 3> proper = pixel(491, static_cast<int>(kY));
    EXPECT_NE(reach, background);
    EXPECT_GT(reach[1], reach[2]) << "the enlargement is green";
    EXPECT_GT(proper[2], proper[1]) << "the control proper is blue";
    // 470 lies between the two edges, 455 and 490, so a filled area would change it and an outline
    // does not.
    EXPECT_EQ(pixel(470, static_cast<int>(kY)), background) << "only outlines";
    Graphics::Reset();
    RenderDevice::Get().Close();
}

} // namespace
