// Touches through the event system: which control a touch hits, when a button clicks, what the
// game is told about touches on the UI, and pickers that decide the hit themselves.
#include "ui_test_util.h"

#include "platform/render/SortingLayers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

#include <functional>
#include <map>
#include <string>

using namespace eng;

namespace
{

// The middle of a 1080 x 1920 screen. Controls anchored at the middle of the canvas land here, and
// their offsets can be added to it directly.
constexpr Vector2 kCentre{540, 960};

struct EventsTest : uitest::UiTest
{
    // Counts by button name. Reading a name that never clicked adds it with 0, which leaves Total
    // unchanged.
    std::map<std::string, int> clicks;

    void TearDown() override
    {
        // The layers are shared by all tests, and one hit case adds "Popups". They are put back
        // here so that later cases start from the default.
        SortingLayers::Set({"Default"});
        uitest::UiTest::TearDown();
    }

    // A 200 x 100 button at the middle of the parent (offset by pos), counting its clicks.
    Button* AddButton(Transform* parent, const std::string& name, Vector2 pos = {})
    {
        // All three pairs are the middle, so pos moves the button's centre away from the parent's
        // centre.
        RectTransform* rt = CreateUiObject(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {200, 100});
        rt->gameObject()->AddComponent<UiImage>();
        auto* b = rt->gameObject()->AddComponent<Button>();
        // The name is copied into the listener, because the reference passed in may be gone by the
        // time of a click.
        b->onClick.AddListener([this, name] { ++clicks[name]; });
        return b;
    }
    // A full-screen image over everything before it under parent.
    UiImage* AddCover(Transform* parent, const std::string& name = "Cover")
    {
        RectTransform* rt = CreateUiObject(name, parent);
        rt->Stretch();
        return rt->gameObject()->AddComponent<UiImage>();
    }
    int Total() const
    {
        // Adds up all buttons, so a click on one the test did not expect shows up too.
        int n = 0;
        for (const auto& [_, c] : clicks)
            n += c;
        return n;
    }
};

struct HitCase
{
    const char* name;
    // Gets the fixture as an argument, since the table is built once, before any test object
    // exists.
    std::function<void(EventsTest&)> build;
    const char* clicked; // "" for none
};

// Each case stacks its controls under kCentre, so the same tap hits all of them and only the
// stacking and the switches decide who gets it.
const HitCase kHitCases[] = {
    {"the canvas with the higher sorting order wins, whatever was made first",
     [](EventsTest& t)
     {
         // Made first on purpose: if the canvas made last were on top, "Low" would win.
         t.AddButton(CreateCanvas("High", 5)->transform(), "High");
         t.AddButton(CreateCanvas("Low", 1)->transform(), "Low");
     },
     "High"},
    {"a canvas on a later sorting layer is on top, whatever its order",
     [](EventsTest& t)
     {
         SortingLayers::Set({"Default", "Popups"});
         // Order -5 against the page's 9: comparing orders before layers would pick "Page".
         Canvas* popup = CreateCanvas("Popup", -5);
         popup->SetSortingLayerName("Popups");
         t.AddButton(popup->transform(), "Popup");
         t.AddButton(CreateCanvas("Page", 9)->transform(), "Page");
     },
     "Popup"},
    {"in one canvas the later sibling is on top",
     [](EventsTest& t)
     {
         Transform* c = CreateCanvas("C")->transform();
         t.AddButton(c, "Under");
         t.AddButton(c, "Over");
     },
     "Over"},
    {"an image above a button takes the touch",
     [](EventsTest& t)
     {
         Transform* c = CreateCanvas("C")->transform();
         t.AddButton(c, "Button");
         t.AddCover(c);
     },
     ""},
    {"a group that does not block lets the touch through its image",
     [](EventsTest& t)
     {
         Transform* c = CreateCanvas("C")->transform();
         t.AddButton(c, "Button");
         // The cover is still the later sibling and lies on top. Only the group's switch lets the
         // touch reach the button.
         t.AddCover(c)->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
     },
     "Button"},
    {"a blocking popup canvas above hides the page below",
     [](EventsTest& t)
     {
         t.AddButton(CreateCanvas("Page", 1)->transform(), "Page");
         // The cover has no button, so the touch ends there. It must not fall through to the
         // canvas below.
         t.AddCover(CreateCanvas("Popup", 2)->transform(), "DarkPanel");
     },
     ""},
    {"an image that is no raycast target lets the touch through",
     [](EventsTest& t)
     {
         Transform* c = CreateCanvas("C")->transform();
         t.AddButton(c, "Button");
         t.AddCover(c)->raycastTarget = false;
     },
     "Button"},
    {"an inactive cover is ignored",
     [](EventsTest& t)
     {
         Transform* c = CreateCanvas("C")->transform();
         t.AddButton(c, "Button");
         t.AddCover(c)->gameObject()->SetActive(false);
     },
     "Button"},
    {"a button in a non-interactable group does not click and still covers what is below",
     [](EventsTest& t)
     {
         t.AddButton(CreateCanvas("Low", 1)->transform(), "Low");
         Canvas* top = CreateCanvas("Top", 2);
         // If the touch fell through a button that cannot be used, "Low" would click and the
         // expected "no click" would fail.
         top->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
         t.AddButton(top->transform(), "Top");
     },
     ""},
    {"a non-interactable button does not click",
     [](EventsTest& t) { t.AddButton(CreateCanvas("C")->transform(), "Button")->SetInteractable(false); }, ""},
    {"a disabled canvas takes no touches",
     [](EventsTest& t)
     {
         t.AddButton(CreateCanvas("Low", 1)->transform(), "Low");
         Canvas* top = CreateCanvas("Top", 2);
         t.AddButton(top->transform(), "Top");
         // Unlike the switched-off group above, a disabled canvas does not cover anything, so the
         // lower button clicks.
         top->SetEnabled(false);
     },
     "Low"},
};

} // namespace

TEST_F(EventsTest, TheTopmostTakingControlGetsTheTouch)
{
    for (const HitCase& c : kHitCases)
    {
        SCOPED_TRACE(c.name);
        // Run by hand to give each case an empty scene and the default layers. The framework's own
        // SetUp came before the first round, and its TearDown follows the last.
        TearDown();
        SetUp();
        clicks.clear();
        c.build(*this);
        Tap(kCentre);
        // Looks at the first character, which is zero for the empty name that means no click.
        if (*c.clicked)
        {
            EXPECT_EQ(clicks[c.clicked], 1);
            // Together with the line above: the right button clicked once and no other one did.
            EXPECT_EQ(Total(), 1);
        }
        else
            EXPECT_EQ(Total(), 0);
    }
}

TEST_F(EventsTest, AClickNeedsTheDownAndTheUpOnTheSameButton)
{
    Transform* c = CreateCanvas("C")->transform();
    AddButton(c, "A", {0, 300});
    AddButton(c, "B", {0, -300});
    // The same offsets as the buttons, so both points are button centres. The buttons are 100 high
    // and 600 apart, so no touch can hit both.
    const Vector2 a = kCentre + Vector2{0, 300}, b = kCentre + Vector2{0, -300};

    Tap(a);
    EXPECT_EQ(clicks["A"], 1);

    // Down on A, up on B: neither clicks.
    Input::InjectTouch(0, TouchPhase::Began, a);
    Frame();
    // The finger travels to B before it lifts, as in a real drag, so B is under it at the end and
    // still must not click.
    Input::InjectTouch(0, TouchPhase::Moved, b);
    Frame();
    Input::InjectTouch(0, TouchPhase::Ended, b);
    Frame();
    EXPECT_EQ(clicks["A"], 1);
    EXPECT_EQ(clicks["B"], 0);

    // Down on empty screen, up on a button: no click either.
    Input::InjectTouch(0, TouchPhase::Began, {100, 100});
    Frame();
    Input::InjectTouch(0, TouchPhase::Ended, b);
    Frame();
    EXPECT_EQ(clicks["B"], 0);

    // A cancelled touch never clicks.
    Input::InjectTouch(0, TouchPhase::Began, b);
    Frame();
    Input::InjectTouch(0, TouchPhase::Canceled, b);
    Frame();
    EXPECT_EQ(clicks["B"], 0);

    // Two fingers on two buttons at once both click.
    Input::InjectTouch(1, TouchPhase::Began, a);
    Input::InjectTouch(2, TouchPhase::Began, b);
    // Both touches arrive in the same frame, so the press has to be remembered per finger. A
    // single slot would lose one of the two clicks below.
    Frame();
    Input::InjectTouch(1, TouchPhase::Ended, a);
    Input::InjectTouch(2, TouchPhase::Ended, b);
    Frame();
    // One from the first tap and one from this pair. The drag in between added none.
    EXPECT_EQ(clicks["A"], 2);
    EXPECT_EQ(clicks["B"], 1);
}

TEST_F(EventsTest, AButtonMayDestroyItselfWhenClicked)
{
    Button* b = AddButton(CreateCanvas("C")->transform(), "Close");
    // Destroys the button from inside its own click, while the event system is still busy with
    // that touch.
    b->onClick.AddListener([b] { Destroy(b->gameObject()); });
    Tap(kCentre);
    // Frames for the destruction to take effect before the scene is searched.
    Frame(2);
    EXPECT_EQ(clicks["Close"], 1);
    EXPECT_EQ(SceneManager::Get().activeScene()->Find("Close"), nullptr);
    // The same spot again: a reference kept to the old button would show as a second click or a
    // crash.
    Tap(kCentre);
    EXPECT_EQ(clicks["Close"], 1);
}

TEST_F(EventsTest, TheGameLearnsWhetherATouchWentToTheUi)
{
    Transform* c = CreateCanvas("C")->transform();
    Button* button = AddButton(c, "Button", {0, 300});
    RectTransform* plain = CreateUiObject("Panel", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {200, 100});
    plain->gameObject()->AddComponent<UiImage>();

    Input::InjectTouch(0, TouchPhase::Began, kCentre + Vector2{0, 300});
    Frame();
    // Asked for only after a frame, because the UI makes its event system itself when there is
    // none.
    EventSystem* es = EventSystem::current();
    ASSERT_NE(es, nullptr) << "an event system is made when the UI has none";
    EXPECT_EQ(es->currentSelectedGameObject(), button->gameObject());
    EXPECT_TRUE(es->IsPointerOverUI(0));
    EXPECT_EQ(es->pressedObject(0), button->gameObject());
    Input::InjectTouch(0, TouchPhase::Ended, kCentre + Vector2{0, 300});
    Frame();
    EXPECT_TRUE(es->IsPointerOverUI(0)) << "still known in the frame the finger lifts";
    EXPECT_EQ(es->currentSelectedGameObject(), button->gameObject()) << "the selection outlives the touch";
    // The frame after the lift forgets the finger, while the selection stays until a touch lands
    // elsewhere.
    Frame();
    EXPECT_FALSE(es->IsPointerOverUI(0));

    // A touch on the play area clears the selection: the swipe may start.
    Input::InjectTouch(0, TouchPhase::Began, {100, 100});
    Frame();
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
    EXPECT_FALSE(es->IsPointerOverUI(0));
    Input::InjectTouch(0, TouchPhase::Ended, {100, 100});
    Frame();

    // A touch on a plain picture is on the UI but selects nothing.
    Input::InjectTouch(3, TouchPhase::Began, kCentre + Vector2{0, -300});
    Frame();
    EXPECT_TRUE(es->IsPointerOverUI(3));
    // Without an id the answer covers other fingers than 0: only finger 3 is down here.
    EXPECT_TRUE(es->IsPointerOverUI());
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
}

TEST_F(EventsTest, APickerDecidesTheHitInsteadOfTheRectangles)
{
    Transform* c = CreateCanvas("C")->transform();
    Button* far = AddButton(c, "Far", {0, 600});
    AddButton(c, "Near");
    // The picker below reads this by reference, so the test changes the answer by assigning to it.
    GameObject* pickedFrom = nullptr;
    EventSystem* es = nullptr;
    Frame();
    es = EventSystem::current();
    ASSERT_NE(es, nullptr);
    es->SetPicker([&](Vector2) { return pickedFrom; });

    pickedFrom = far->gameObject();
    // "Near" lies under this point and "Far" is 600 away, so a click on "Far" can only come from
    // the picker.
    Tap(kCentre);
    EXPECT_EQ(clicks["Far"], 1);
    EXPECT_EQ(clicks["Near"], 0);

    // Null is an answer of its own, and the event system must not fall back to the rectangles.
    pickedFrom = nullptr;
    Tap(kCentre);
    EXPECT_EQ(Total(), 1) << "the picker found nothing, so nothing is hit";

    // Brings the rectangles back into use. It also drops the lambda before the locals it refers to
    // go away.
    es->ClearPicker();
    Tap(kCentre);
    EXPECT_EQ(clicks["Near"], 1);
}

TEST_F(EventsTest, ControlsShowThePressAndTogglesFlip)
{
    Transform* c = CreateCanvas("C")->transform();
    Button* b = AddButton(c, "Button", {0, 300});
    // Measures the button on screen from the x of two opposite corners, so the shrinking while it
    // is held shows up here though its set size stays 200.
    auto width = [b]
    {
        const auto k = b->GetComponent<RectTransform>()->screenCorners();
        return k[3].x - k[0].x;
    };
    Input::InjectTouch(0, TouchPhase::Began, kCentre + Vector2{0, 300});
    // Several frames, since the press may take a moment to show.
    Frame(10);
    EXPECT_LT(width(), 199) << "a held button shrinks a little";
    EXPECT_GT(width(), 180);
    EXPECT_LT(b->GetComponent<UiImage>()->tint().r, 0.9f) << "and darkens";
    Input::InjectTouch(0, TouchPhase::Ended, kCentre + Vector2{0, 300});
    Frame(10);
    EXPECT_FLOAT_EQ(width(), 200) << "and comes back to its size";
    EXPECT_FLOAT_EQ(b->GetComponent<UiImage>()->tint().r, 1);

    RectTransform* box = CreateUiObject("Toggle", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {100, 100});
    box->gameObject()->AddComponent<UiImage>();
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    RectTransform* mark = CreateUiObject("Checkmark", box->transform());
    toggle->SetGraphic(mark->gameObject()->AddComponent<UiImage>());
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Tap(kCentre + Vector2{0, -300});
    Tap(kCentre + Vector2{0, -300});
    // The first tap reports false, so a new toggle starts switched on. The second tap brings it
    // back to true.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    // The second argument keeps the listeners quiet, but the checkmark still has to follow the
    // value.
    toggle->SetIsOn(false, false);
    EXPECT_FALSE(toggle->graphic()->enabled()) << "the mark hides while off";
    EXPECT_EQ(seen.size(), 2u) << "a silent change tells nobody";
}
