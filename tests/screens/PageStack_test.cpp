// Pages and their handler: the navigation stack, drawing orders (and the pinned one), which
// pages take touches under a modal popup, the fade that hides a disabled page, a second handler,
// and buttons told apart by their names.
#include "screens/Page.h"
#include "screens/PageHandler.h"
#include "screens/RadiusPicker.h"

#include "framework/TypeName.h"

#include "platform/ui_test_util.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Raycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

#include <string>
#include <vector>

using game::Page;
using game::PageHandler;

namespace
{

// Pages that count their visits and remember the buttons pressed on them.
struct CountingPage : Page
{
    // Each OnEnable call adds one, so a visit to a page that is already shown counts as well.
    int visits = 0;
    std::vector<std::string> pressed;
    void OnEnable() override { ++visits; }
    void OnButtonClicked(eng::Button* b) override
    {
        // The base handler runs first; the name is then appended, so pressed keeps the order of
        // the presses and keeps repeats.
        Page::OnButtonClicked(b);
        pressed.push_back(b->gameObject()->name());
    }
};
// The page types are empty because the handler looks pages up by C++ type. AddPage also names each
// object after its type, and the stack strings below rely on that.
struct MenuA : CountingPage
{
};
struct MenuB : CountingPage
{
};
struct MenuC : CountingPage
{
};
struct Popup : CountingPage
{
};
struct Pinned : CountingPage
{
};
struct NotAPage : CountingPage // a type the root has no page of
{
};

// Builds a fresh root with five pages for each test. The handler pointer is not owned here; it
// belongs to the root object in the scene.
struct PageTest : uitest::UiTest
{
    PageHandler* handler = nullptr;

    void SetUp() override
    {
        UiTest::SetUp();
        eng::SetLogEcho(false); // pressed buttons write their names to the log
        // The clock is static state and one test sets its scale to 0, so it is reset before and
        // after each test.
        eng::Time::Reset();
        handler = MakeRoot("UIRoot");
    }
    void TearDown() override
    {
        UiTest::TearDown();
        eng::Time::Reset();
    }

    // Builds one page: canvas, group and picker on the page object, then its children, and the
    // page component last. The root is still inactive at this point, so the order given to the
    // canvas is in place before the page first wakes.
    template <class P> static P* AddPage(eng::Transform* root, bool modal = false, int order = 0)
    {
        eng::RectTransform* rt = eng::CreateUiObject(fw::TypeName<P>(), root);
        eng::GameObject* go = rt->gameObject();
        go->AddComponent<eng::Canvas>()->SetSortingOrder(order);
        go->AddComponent<eng::CanvasGroup>();
        go->AddComponent<game::RadiusPicker>();
        // The full difference between a modal page and the others here is this child image that
        // takes touches. IsModalUI is expected to tell them apart by it.
        if (modal)
            eng::CreateUiObject("DarkPanel", rt->transform())
                ->gameObject()
                ->AddComponent<eng::UiImage>()
                ->raycastTarget = true;
        // Two buttons per page, made in this order. The tests rely on both the count and the order
        // when they collect the buttons and compare the recorded presses.
        for (const char* name : {"PlayButton", "BackButton"})
        {
            eng::GameObject* b = eng::CreateUiObject(name, rt->transform())->gameObject();
            b->AddComponent<eng::UiImage>();
            b->AddComponent<eng::Button>();
        }
        return go->AddComponent<P>();
    }
    // A UI root whose direct children are the pages, made inactive and switched on at once, as
    // the game loader makes it from its template.
    static PageHandler* MakeRoot(const std::string& name)
    {
        // Created inactive so that nothing wakes while the tree is half built. The handler is
        // added after the pages and finds them all when SetActive switches the root on.
        eng::GameObject* root = eng::GameObject::CreateInactive(name);
        root->AddComponent<eng::RectTransform>();
        AddPage<MenuA>(root->transform());
        AddPage<MenuB>(root->transform());
        AddPage<MenuC>(root->transform());
        AddPage<Popup>(root->transform(), true);
        AddPage<Pinned>(root->transform(), false, Page::kPinnedOnTop);
        auto* h = root->AddComponent<PageHandler>();
        root->SetActive(true);
        return h;
    }
    // Gives null for a type the root has no page of. The callers below use the result unchecked,
    // so call it only with the five types added in MakeRoot.
    template <class P> P* Get() const { return handler->GetMenu<P>(); }
    // Joins the names bottom first with single spaces, so going to A and then B reads "MenuA
    // MenuB". An empty stack gives an empty string.
    std::string Stack() const
    {
        std::string s;
        for (Page* p : handler->MenuStack())
            s += (s.empty() ? "" : " ") + p->gameObject()->name();
        return s;
    }
    // Reports the handler's list in the order it holds at that moment. It does not sort, so a test
    // can see when the handler itself sorts.
    std::string Enabled() const // topmost first
    {
        std::string s;
        for (Page* p : handler->ActiveMenus())
            s += (s.empty() ? "" : " ") + p->gameObject()->name();
        return s;
    }
    static float Alpha(Page* p) { return p->GetComponent<eng::CanvasGroup>()->alpha; }
    // Looks the picker up by its raycaster base type. A page without one counts as not taking
    // touches, the same as a page whose picker is switched off.
    static bool Picks(Page* p)
    {
        const eng::BaseRaycaster* r = p->GetComponent<eng::BaseRaycaster>();
        return r && r->enabled();
    }
};

TEST_F(PageTest, EveryPageStartsHiddenAndDisabledAndIsFoundByItsType)
{
    ASSERT_EQ(PageHandler::Find(), handler);
    const std::vector<Page*> menus = handler->Menus();
    // Fatal on a mismatch, since the loop checks each page's index against its place in this list.
    ASSERT_EQ(menus.size(), 5u);
    for (size_t i = 0; i < menus.size(); ++i)
    {
        Page* p = menus[i];
        EXPECT_FALSE(p->gameObject()->activeSelf()) << i;
        EXPECT_FALSE(p->IsEnabled()) << i;
        EXPECT_EQ(Alpha(p), 0) << i;
        EXPECT_EQ(p->GetIndex(), static_cast<int>(i));
        EXPECT_EQ(p->Buttons().size(), 2u) << "inactive buttons are collected too";
    }
    EXPECT_EQ(Get<MenuB>()->gameObject()->name(), "MenuB");
    EXPECT_EQ(handler->GetMenu<NotAPage>(), nullptr);
    EXPECT_TRUE(Get<Popup>()->IsModalUI());
    EXPECT_FALSE(Get<MenuA>()->IsModalUI());
    // The dark panel is still there after this call, so being modal takes both the panel and a
    // picker.
    Get<Popup>()->KeepOutOfTouches();
    EXPECT_FALSE(Get<Popup>()->IsModalUI()) << "a page without its picker is never modal";
}

TEST_F(PageTest, TheNavigationStack)
{
    // Each step acts on the handler; then the stack (bottom first) and the current menu.
    struct Step
    {
        const char* what;
        void (*act)(PageHandler&);
        const char* stack;
    };
    // The steps share one handler and each starts from the stack the previous one left, so a step
    // cannot be moved or removed alone. The step with NotAPage asks to replace the stack and still
    // leaves it whole: the page must be looked up before anything is emptied.
    const Step steps[] = {
        {"go to A", [](PageHandler& h) { h.GotoMenu<MenuA>(); }, "MenuA"},
        {"go to B", [](PageHandler& h) { h.GotoMenu<MenuB>(); }, "MenuA MenuB"},
        {"a type with no page changes nothing", [](PageHandler& h) { h.GotoMenu<NotAPage>(true); }, "MenuA MenuB"},
        {"going to the current menu keeps one entry", [](PageHandler& h) { h.GotoMenu<MenuB>(); }, "MenuA MenuB"},
        {"replace the last: C takes B's place", [](PageHandler& h) { h.GotoMenu<MenuC>(false, true); }, "MenuA MenuC"},
        {"back: A returns, not B", [](PageHandler& h) { h.PopMenu(); }, "MenuA"},
        {"going to a page on the stack moves it to the top",
         [](PageHandler& h)
         {
             // The stack is "MenuA" here. Going to B gives "MenuA MenuB"; going to A takes its old
             // entry from the bottom and puts it on top, giving "MenuB MenuA" with no duplicate.
             h.GotoMenu<MenuB>();
             h.GotoMenu<MenuA>();
         },
         "MenuB MenuA"},
        {"replace the stack", [](PageHandler& h) { h.GotoMenu<MenuC>(true); }, "MenuC"},
        {"back to nothing", [](PageHandler& h) { h.PopMenu(); }, ""},
        {"back on an empty stack", [](PageHandler& h) { h.PopMenu(); }, ""},
    };
    for (const Step& s : steps)
    {
        s.act(*handler);
        EXPECT_EQ(Stack(), s.stack) << s.what;
        Page* cur = handler->GetCurrMenu();
        // Tests the first character: an empty expected stack means there must be no current menu
        // at all.
        if (*s.stack)
        {
            ASSERT_NE(cur, nullptr) << s.what;
            EXPECT_TRUE(cur->IsEnabled()) << s.what;
            EXPECT_TRUE(cur->gameObject()->activeSelf()) << s.what;
            EXPECT_EQ(handler->ActiveMenus().front(), cur) << s.what << ": the current menu is drawn on top";
        }
        else
            EXPECT_EQ(cur, nullptr) << s.what;
    }
    // No frame has run in this test, so a page leaves the active list as soon as it is disabled,
    // not when its fade ends.
    EXPECT_EQ(Enabled(), "") << "the menus left behind fade out";
}

TEST_F(PageTest, EveryVisitRefreshesThePageEvenWhenItIsAlreadyShown)
{
    handler->GotoMenu<MenuA>();
    // The count is read rather than assumed to be 1, because one visit may enable the page more
    // than once. Later checks compare against this value.
    const int first = Get<MenuA>()->visits;
    EXPECT_GE(first, 1);
    handler->GotoMenu<MenuA>();
    EXPECT_GT(Get<MenuA>()->visits, first);
    handler->GotoMenu<MenuB>();
    const int b = Get<MenuB>()->visits;
    // The first pop removes B and returns to A, the second removes A. Neither may add a visit to
    // B.
    handler->PopMenu();
    handler->PopMenu();
    EXPECT_EQ(Get<MenuB>()->visits, b) << "popping the page itself does not visit it";
}

TEST_F(PageTest, DrawingOrdersRiseWithEachPageBroughtForwardExceptThePinnedOne)
{
    handler->GotoMenu<MenuA>();
    const int a = Get<MenuA>()->GetSortingOrder();
    EXPECT_EQ(a, handler->SortingOrder());
    handler->GotoMenu<MenuB>();
    EXPECT_GT(Get<MenuB>()->GetSortingOrder(), a);

    // Call this value n. Enabling Pinned leaves the counter at n, and enabling Popup then takes n
    // + 1.
    const int counter = handler->SortingOrder();
    Get<Pinned>()->Enable(true);
    EXPECT_EQ(Get<Pinned>()->GetSortingOrder(), Page::kPinnedOnTop) << "pinned on top stays there";
    EXPECT_EQ(handler->SortingOrder(), counter) << "and the counter does not move";
    EXPECT_EQ(Enabled(), "Pinned MenuB");
    Get<Popup>()->Enable(true);
    EXPECT_EQ(Enabled(), "Pinned Popup MenuB") << "a popup enabled later still draws beneath the pinned page";

    // A raise by type gives Pinned the next number, n + 2, in place of its fixed order. It is then
    // an ordinary page, so MenuB passes it when enabled with a higher number.
    handler->UpdateSortingOrder(typeid(Pinned));
    EXPECT_EQ(Get<Pinned>()->GetSortingOrder(), counter + 2) << "the handler's own raise has no exception";
    EXPECT_EQ(Enabled(), "Pinned Popup MenuB") << "the list is sorted on the next enable only";
    Get<MenuB>()->Enable(true);
    EXPECT_EQ(Enabled(), "MenuB Pinned Popup");

    // The comparison puts the higher order first: 5 against 3 gives -1. This is what makes the
    // active list read from the topmost page down.
    const struct
    {
        int o1, o2, result;
    } sorts[] = {{5, 3, -1}, {3, 5, 1}, {4, 4, 0}};
    for (const auto& c : sorts)
    {
        Get<MenuA>()->SetSortingOrder(c.o1);
        Get<MenuC>()->SetSortingOrder(c.o2);
        EXPECT_EQ(Page::SortingOrderSort(Get<MenuA>(), Get<MenuC>()), c.result) << c.o1 << " vs " << c.o2;
    }
    EXPECT_EQ(Page::SortingOrderSort(Get<MenuA>(), Get<MenuA>()), 0);
}

TEST_F(PageTest, AModalPopupTakesTouchesFromThePagesBeneathUntilItGoes)
{
    Get<MenuA>()->Enable(true);
    Get<MenuB>()->Enable(true);
    EXPECT_TRUE(Picks(Get<MenuA>()) && Picks(Get<MenuB>()));
    EXPECT_FALSE(handler->HaveModalNode());

    Get<Popup>()->Enable(true);
    EXPECT_EQ(Enabled(), "Popup MenuB MenuA");
    EXPECT_TRUE(handler->HaveModalNode());
    EXPECT_TRUE(Picks(Get<Popup>())) << "the modal page keeps its picker";
    EXPECT_FALSE(Picks(Get<MenuA>()));
    EXPECT_FALSE(Picks(Get<MenuB>()));

    // MenuC is enabled after the popup and so gets a higher order. Only pages below the popup lose
    // their pickers, and MenuB stays blocked.
    Get<MenuC>()->Enable(true);
    EXPECT_TRUE(Picks(Get<MenuC>())) << "a page drawn above the popup takes touches";
    EXPECT_FALSE(Picks(Get<MenuB>()));

    // The pickers are checked with no frame in between, so they must come back within this call
    // and not when the popup has faded out.
    Get<Popup>()->Enable(false);
    EXPECT_FALSE(handler->HaveModalNode());
    for (Page* p :
         {static_cast<Page*>(Get<MenuA>()), static_cast<Page*>(Get<MenuB>()), static_cast<Page*>(Get<MenuC>())})
        EXPECT_TRUE(Picks(p)) << p->gameObject()->name() << " has its picker back";
}

TEST_F(PageTest, ADisabledPageFadesOutBeforeItHidesAndAFrozenClockHoldsTheFade)
{
    MenuA* a = Get<MenuA>();
    handler->GotoMenu<MenuA>();
    Frame(60);
    EXPECT_GT(Alpha(a), 0.99f) << "faded in";

    a->Enable(false);
    // Three frames are enough for the alpha to drop but too few for the page to hide, so both
    // states can be seen together.
    Frame(3);
    EXPECT_TRUE(a->gameObject()->activeSelf()) << "still fading out";
    EXPECT_LT(Alpha(a), 0.99f);

    // The fade runs on scaled time. With the scale at 0 the factor must stay exactly equal over 30
    // frames, hence the plain comparison of floats.
    eng::Time::SetTimeScale(0);
    const float held = a->TransitionFactor();
    Frame(30);
    EXPECT_EQ(a->TransitionFactor(), held) << "paused: the fade stands still";
    EXPECT_TRUE(a->gameObject()->activeSelf());

    eng::Time::SetTimeScale(1);
    int frames = 0;
    // The limit of 120 frames ends the loop if the page never hides, so the test fails instead of
    // hanging.
    while (a->gameObject()->activeSelf() && frames < 120)
    {
        Frame();
        ++frames;
    }
    EXPECT_FALSE(a->gameObject()->activeSelf()) << "hidden once the fade falls below 0.01";
    EXPECT_LT(a->TransitionFactor(), 0.01f);
    EXPECT_GT(frames, 10) << "not at once";
}

TEST_F(PageTest, ASecondHandlerDestroysItselfAndTheFirstKeepsItsPages)
{
    handler->GotoMenu<MenuA>();
    handler->GotoMenu<MenuB>();
    // A Ref reads as null once its object is destroyed. A plain pointer to the second handler
    // would be left dangling and could not be checked.
    const eng::Ref<PageHandler> second(MakeRoot("UIRoot2"));
    Frame();
    EXPECT_EQ(PageHandler::Find(), handler);
    EXPECT_EQ(second.Get(), nullptr) << "the second root is gone";
    EXPECT_EQ(Stack(), "MenuA MenuB");
    EXPECT_EQ(handler->Menus().size(), 5u);
    EXPECT_EQ(handler->GetMenu<MenuA>()->transform()->parent(), handler->transform());
}

TEST_F(PageTest, APagesButtonsReachItsHandlerByName)
{
    handler->GotoMenu<MenuB>();
    Frame();
    // Invokes the click events directly, without touches or pickers, so only the wiring from
    // button to page is tested. Passing true includes inactive buttons.
    for (eng::Button* b : Get<MenuB>()->gameObject()->GetComponentsInChildren<eng::Button>(true))
        b->onClick.Invoke();
    EXPECT_EQ(Get<MenuB>()->pressed, (std::vector<std::string>{"PlayButton", "BackButton"}));
    EXPECT_TRUE(Get<MenuA>()->pressed.empty());

    // Wiring again replaces the listeners: one press, one call.
    Get<MenuB>()->UpdateButtonOnClickedListener(true);
    // Cleared so that only the next press is counted. If the second wiring had added listeners
    // instead of replacing them, that press would be recorded twice.
    Get<MenuB>()->pressed.clear();
    Get<MenuB>()->Buttons().front()->onClick.Invoke();
    EXPECT_EQ(Get<MenuB>()->pressed.size(), 1u);
}

} // namespace
