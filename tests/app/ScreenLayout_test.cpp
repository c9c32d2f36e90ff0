// End to end: the numbers and messages the screens fill in at run time, at their largest, fit
// where the layout puts them: a text keeps every character on its lines, inside its box, and
// clear of the pictures beside it.
#include "GameDriver.h"

#include "framework/Helpers.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progress/ProgressStore.h"
#include "screens/DailyRewardPage.h"
#include "screens/EndOfLevelPage.h"
#include "screens/FireModeEndPage.h"
#include "screens/LevelListPage.h"
#include "screens/PageHandler.h"
#include "screens/SettingsPage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace driver;

namespace
{

// The tests start the game themselves, through Start below or game.Start directly, so each can
// pick its own window size, scene or settings.
struct ScreenLayoutTest : GameTest
{
    ScreenLayoutTest() : GameTest("layout") {}
    // Opens the home scene straight away in a window of the given size. It may be called again
    // within one test: the loops over window sizes do so.
    void Start(int width, int height)
    {
        // The play from the loop's last round has to end before the next one starts on the same
        // data folder.
        game.Stop();
        std::string error;
        ASSERT_TRUE(game.Start({.width = width, .height = height, .dataDir = dataDir, .scene = "HomeScene"}, error))
            << error;
        game.Wait(0.5f);
    }
    // Every level won with a crown: the totals at the most the game can reach.
    static void WinEveryLevel(int levels)
    {
        game::ProgressStore& store = game::ProgressStore::Get();
        // Ids run from 0 to levels - 1, so 128 fills levels 0 to 127.
        for (int id = 0; id < levels; ++id)
            store.AddNormalLevel(id, 3, 50);
    }
    // Looks below the component's own object, at any depth, for a child of that name with a T.
    // Callers take null to mean there is none and check it before use.
    template <class T> static T* Find(const eng::Component& under, const std::string& name)
    {
        return fw::Helpers::FindChildRecursive<T>(*under.gameObject(), name);
    }
};

// A text's rectangle on the canvas where its laid-out lines are drawn.
eng::Rect InkRect(const eng::Text& t)
{
    // Only the sides come from the laid-out lines; top and bottom are those of the text's whole
    // box. Lines at x 10 with width 80 and at x 20 with width 60 give x0 = 10 and x1 = 90. With no
    // lines at all the starting values stay, and the width comes out hugely negative, so callers
    // check the line count or skip empty texts where that matters.
    const eng::TextLayout& l = t.layout();
    const eng::Rect r = t.rectTransform()->rect();
    float x0 = 1e9f, x1 = -1e9f;
    for (const eng::TextLine& line : l.lines)
    {
        x0 = std::min(x0, line.x);
        x1 = std::max(x1, line.x + line.width);
    }
    // Line positions count from the left edge of the box, hence r.x is added. Two opposite corners
    // are enough only while the text is not turned; TurnedInkBox is for the others.
    const eng::Affine2& m = t.rectTransform()->localToCanvas();
    const eng::Vector2 a = m.Apply({r.x + x0, r.y}), b = m.Apply({r.x + x1, r.y + r.height});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// A whole layout rectangle in canvas units, comparable with what InkRect returns. It maps two
// opposite corners, so it suits rectangles that are not turned. Canvas y grows upwards: y is the
// bottom edge and y + height the top.
eng::Rect CanvasRect(const eng::RectTransform& rt)
{
    const eng::Rect r = rt.rect();
    const eng::Affine2& m = rt.localToCanvas();
    const eng::Vector2 a = m.Apply({r.x, r.y}), b = m.Apply({r.x + r.width, r.y + r.height});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// Compares left and right edges only, with half a unit of slack for rounding. A caller that cares
// about top and bottom has to compare them itself, as the rating prompt test does.
bool Inside(const eng::Rect& in, const eng::Rect& out)
{
    return in.x >= out.x - 0.5f && in.x + in.width <= out.x + out.width + 0.5f;
}
// dx and dy are the width and height the two rectangles share, negative when they are apart. Both
// must exceed half a unit: spans 0 to 100 and 99.7 to 150 share 0.3 and count as merely touching.
bool Overlap(const eng::Rect& a, const eng::Rect& b)
{
    const float dx = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float dy = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return dx > 0.5f && dy > 0.5f;
}
// True when one lies wholly to the left of the other, give or take half a unit. Height plays no
// part, so two rectangles one above the other are not apart by this measure.
bool ApartAcross(const eng::Rect& a, const eng::Rect& b)
{
    return a.x + a.width <= b.x + 0.5f || b.x + b.width <= a.x + 0.5f;
}
// The canvas box around a text's laid-out lines, for a text turned at an angle too.
eng::Rect TurnedInkBox(const eng::Text& t)
{
    // All four corners are mapped, since after a turn any of them may be the outermost. Ink of 100
    // by 20 turned by 30 degrees gets a box of about 96.6 by 67.3. The box is larger than the
    // slanted text itself, so a check that it overlaps nothing is stricter than the eye.
    const eng::Rect r = t.rectTransform()->rect();
    float x0 = 1e9f, x1 = -1e9f;
    for (const eng::TextLine& line : t.layout().lines)
    {
        x0 = std::min(x0, line.x);
        x1 = std::max(x1, line.x + line.width);
    }
    const eng::Affine2& m = t.rectTransform()->localToCanvas();
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (const eng::Vector2 corner : {eng::Vector2{r.x + x0, r.y}, eng::Vector2{r.x + x1, r.y},
                                      eng::Vector2{r.x + x0, r.y + r.height}, eng::Vector2{r.x + x1, r.y + r.height}})
    {
        const eng::Vector2 c = m.Apply(corner);
        lo[0] = std::min(lo[0], c.x), lo[1] = std::min(lo[1], c.y);
        hi[0] = std::max(hi[0], c.x), hi[1] = std::max(hi[1], c.y);
    }
    return {lo[0], lo[1], hi[0] - lo[0], hi[1] - lo[1]};
}

} // namespace

// Both window sizes have the same shape, the second at twice the scale, so a layout that fits only
// at one scale fails here.
TEST_F(ScreenLayoutTest, TheLevelListsTotalsShowEveryDigitInsideTheirPanel)
{
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}})
    {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Start(w, h);
        // The day's gift may or may not be up at the start; if it is, it has to be collected
        // before the home page's buttons can be used.
        if (State()["dailyReward"].is_object())
        {
            ASSERT_EQ(game.Press("CollectButton"), "");
        }
        ASSERT_TRUE(RunUntil(
            game, [](const json& s) { return PageUp(s, "HomePage") && !PageUp(s, "DailyRewardPage"); }, 3))
            << State().dump();
        // The wins are added while the home page is already up, so the news of what they opened
        // can pop up over it and must be cleared before the level list is pressed.
        WinEveryLevel(128);
        game.Wait(0.5f);
        for (int i = 0; i < 4 && State()["popup"].is_string(); ++i) // the news of what opened, tapped away
        {
            game.Swipe({0, 0}, {0, 0}, 0.05f);
            game.Wait(1);
        }
        ASSERT_EQ(game.Press("LevelButton"), "") << State().dump();
        game.Wait(0.5f);
        const game::LevelListPage* list = game::PageHandler::Find()->GetMenu<game::LevelListPage>();
        ASSERT_TRUE(list && list->IsEnabled());
        const eng::UiImage* panel = Find<eng::UiImage>(*list, "Totals");
        ASSERT_TRUE(panel);
        struct Count
        {
            const char* text;
            const char* icon;
            std::string shows;
        };
        // The 128 levels won above count two stars and one crown each: 256 and 128.
        const Count counts[] = {{"StarText", "StarIcon", "256"}, {"CrownText", "CrownIcon", "128"}};
        for (const Count& c : counts)
        {
            SCOPED_TRACE(c.text);
            const eng::Text* t = Find<eng::Text>(*panel, c.text);
            const eng::UiImage* icon = Find<eng::UiImage>(*panel, c.icon);
            ASSERT_TRUE(t && icon);
            EXPECT_EQ(t->text(), c.shows);
            // text() is the string that was set, not what is drawn, so the layout is asked as well
            // whether it dropped characters or broke the line.
            EXPECT_FALSE(t->layout().truncated) << "a digit was dropped";
            EXPECT_EQ(t->layout().lines.size(), 1u) << "the number breaks";
            EXPECT_TRUE(Inside(InkRect(*t), CanvasRect(*panel->rectTransform()))) << "the number leaves its panel";
            EXPECT_TRUE(ApartAcross(InkRect(*t), CanvasRect(*icon->rectTransform())))
                << "the number runs into the icon";
        }
        eng::Transform* titleAt = list->transform()->Find("TitleText");
        const eng::Text* title = titleAt ? titleAt->GetComponent<eng::Text>() : nullptr;
        ASSERT_TRUE(title);
        // The title is centred on nothing the test relies on: only its drawn letters, not its
        // whole box, must end clear of the panel.
        EXPECT_TRUE(ApartAcross(InkRect(*title), CanvasRect(*panel->rectTransform())))
            << "the totals' panel covers the title";
    }
}

// Goes through the buttons under the page handler and checks those that have both an "Icon" and a
// "Label" child; the rest are skipped.
TEST_F(ScreenLayoutTest, EveryButtonsLabelStaysClearOfItsIcon)
{
    Start(540, 960);
    const std::vector<eng::Button*> buttons =
        game::PageHandler::Find()->gameObject()->GetComponentsInChildren<eng::Button>(true);
    int checked = 0;
    for (const eng::Button* b : buttons)
    {
        eng::Transform* iconAt = b->transform()->Find("Icon");
        eng::Transform* labelAt = b->transform()->Find("Label");
        if (!iconAt || !labelAt)
            continue;
        const eng::Text* label = labelAt->GetComponent<eng::Text>();
        const auto* icon = iconAt->GetComponent<eng::RectTransform>();
        if (!label || !icon || label->text().empty())
            continue;
        ++checked;
        // The drawn letters are measured rather than the label's box, which may reach under the
        // icon without any letter there.
        EXPECT_TRUE(ApartAcross(InkRect(*label), CanvasRect(*icon)))
            << b->gameObject()->name() << ": \"" << label->text() << "\" runs into its icon";
        EXPECT_FALSE(label->layout().truncated) << b->gameObject()->name();
        // A label broken over two lines is narrower and could pass the check against the icon, so
        // a break is a failure of its own.
        EXPECT_EQ(label->layout().lines.size(), 1u)
            << b->gameObject()->name() << ": \"" << label->text() << "\" breaks";
    }
    // Without this the test would pass with nothing checked if the children were renamed and every
    // button skipped. At least four must have been compared.
    EXPECT_GT(checked, 3);
}

// The reward page's title ribbon, the gift and its badge over it, and the page's contents below.
struct RewardPage
{
    // Borrowed, not owned: the page must outlive this helper, which is made anew for each showing.
    const game::DailyRewardPage* page;
    // The rectangles of what shows in the window below the ribbon, top to bottom.
    std::vector<std::pair<float, float>> Bands() const
    {
        std::vector<std::pair<float, float>> bands; // top, bottom
        eng::Transform* window = page->transform()->Find("Window");
        // Only direct children that are switched on count. The ribbon is left out because
        // WidestGap starts from its bottom edge. A missing window gives no bands.
        for (size_t i = 0; window && i < window->childCount(); ++i)
        {
            eng::Transform* c = window->GetChild(i);
            if (!c->gameObject()->activeSelf() || c->gameObject()->name() == "Ribbon")
                continue;
            const eng::Text* t = c->GetComponent<eng::Text>();
            // InkRect keeps the box's full height, so a text fills its whole box here even if its
            // lines take up less.
            const eng::Rect r = t ? InkRect(*t) : CanvasRect(*c->GetComponent<eng::RectTransform>());
            bands.push_back({r.y + r.height, r.y});
        }
        // Highest top first, the order WidestGap needs to find the gaps in one pass.
        std::sort(bands.begin(), bands.end(), [](auto a, auto b) { return a.first > b.first; });
        return bands;
    }
    // The widest empty stretch from the ribbon's bottom down to the last thing in the window.
    float WidestGap() const
    {
        eng::Transform* ribbon = page->transform()->Find("Window/Ribbon");
        // The sweep carries the lowest edge reached so far. With the ribbon's bottom at 300 and
        // bands 280-200, 250-220 and 150-100, the steps are 20, -50 and 50, so the answer is 50.
        // Space below the last band is not counted.
        float last = CanvasRect(*ribbon->GetComponent<eng::RectTransform>()).y, widest = 0;
        for (auto [top, bottom] : Bands())
        {
            widest = std::max(widest, last - top);
            // The minimum keeps a band lying within a taller one from lifting the edge again:
            // after 280-200, the band 250-220 leaves it at 200.
            last = std::min(last, bottom);
        }
        return widest;
    }
};

TEST_F(ScreenLayoutTest, TheRewardPagesGiftLeavesItsTitleInSightAndTheBlockRewardHasNoHole)
{
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}})
    {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Start(w, h);
        // Looked up again after each Start, since the restart builds the scene anew.
        game::DailyRewardPage* page = game::DailyRewardPage::Find();
        ASSERT_TRUE(page);
        float gaps[2] = {};
        // The daily gift goes first because it may already be up when the home scene opens; the
        // block reward is then opened on the closed page.
        for (bool daily : {true, false})
        {
            SCOPED_TRACE(daily ? "daily" : "block");
            // A closed page is opened with the wanted kind of reward. One already open can only be
            // the daily gift, and the test stops if it is not.
            if (!page->IsEnabled())
                page->FreeHint(daily);
            else
                ASSERT_TRUE(State()["dailyReward"]["daily"].get<bool>());
            game.Wait(0.8f);
            ASSERT_EQ(State()["dailyReward"]["daily"], daily);
            const RewardPage reward{page};
            eng::Transform* titleAt = page->transform()->Find("Window/Ribbon/TitleText");
            ASSERT_TRUE(titleAt);
            const eng::Rect title = InkRect(*titleAt->GetComponent<eng::Text>());
            for (const char* over : {"GiftIcon", "BulbBadge"})
            {
                eng::Transform* at = page->transform()->Find(over);
                ASSERT_TRUE(at) << over;
                EXPECT_FALSE(Overlap(CanvasRect(*at->GetComponent<eng::RectTransform>()), title))
                    << over << " covers the title";
            }
            gaps[daily ? 0 : 1] = reward.WidestGap();
            // Collecting closes the page, which the next round needs in order to open it with the
            // other kind.
            ASSERT_EQ(game.Press("CollectButton"), "") << State().dump();
            game.Wait(2);
            ASSERT_FALSE(page->IsEnabled());
        }
        // The daily layout is the yardstick, not a fixed number: with a widest gap of 40 there,
        // the block reward may have 41 but not more.
        EXPECT_LE(gaps[1], gaps[0] + 1) << "the block reward leaves a hole where the daily title is";
    }
}

// No scene is given, so the game goes its normal way into the first level, and the end-of-level
// page comes up with the rating prompt over it.
TEST_F(ScreenLayoutTest, BehindTheRatingPromptTheEndOfLevelPagesButtonsFinishTheirSlideIntoTheCard)
{
    std::string error;
    ASSERT_TRUE(game.Start({.dataDir = dataDir, .settings = {{"rating_pop_up", "1"}}}, error)) << error;
    game.Wait(3); // the first launch plays the first level
    // A negative result means the cut did not come off, and nothing after it would make sense.
    const int cut = CutPerfectly(game);
    ASSERT_GE(cut, 0);
    ASSERT_TRUE(RunUntil(
        game, [](const json& s) { return s["ratePrompt"].is_object(); }, 14))
        << State().dump();
    game.Wait(0.5f); // the buttons' slide takes about as long
    // Checked again after the wait: if the prompt had gone, the slide would not have been tested
    // behind it.
    ASSERT_TRUE(State()["ratePrompt"].is_object()) << "the prompt waits for an answer";
    const game::EndOfLevelPage* page = game::PageHandler::Find()->GetMenu<game::EndOfLevelPage>();
    ASSERT_TRUE(page && page->IsEnabled());
    eng::Transform* cardAt = page->transform()->Find("Card");
    ASSERT_TRUE(cardAt);
    const eng::Rect card = CanvasRect(*cardAt->GetComponent<eng::RectTransform>());
    for (const char* name : {"BackButton", "ReplayButton", "NextButton"})
    {
        const eng::UiImage* button = Find<eng::UiImage>(*page, name);
        ASSERT_TRUE(button) << name;
        const eng::Rect r = CanvasRect(*button->rectTransform());
        // Inside covers only left and right, so the top and bottom edges are compared here with
        // the same half unit of slack.
        EXPECT_TRUE(r.y >= card.y - 0.5f && r.y + r.height <= card.y + card.height + 0.5f && Inside(r, card))
            << name << " sticks out of the card: its bottom at " << r.y << ", the card's at " << card.y;
    }
}

TEST_F(ScreenLayoutTest, TheEndOfLevelCardComesUpWithoutShareLabelsShowingThroughIt)
{
    std::string error;
    ASSERT_TRUE(game.Start({.dataDir = dataDir}, error)) << error;
    game.Wait(3); // the first launch plays the first level
    ASSERT_GE(CutPerfectly(game), 0);
    // Before the card the shares show beside the pieces; once it is up no share shows under it.
    bool labelsBeforeCard = false;
    ASSERT_TRUE(RunUntil(
        game,
        [&labelsBeforeCard](const json& s)
        {
            // The flag stays set once a share of "50%" has been seen with the card not yet up;
            // half each is what the perfect cut gives. It is noted inside the condition because
            // the wait ends as soon as the card appears, when that moment is past.
            labelsBeforeCard = labelsBeforeCard || (!PageUp(s, "EndOfLevelPage") && s["labels"][0] == "50%");
            return PageUp(s, "EndOfLevelPage");
        },
        12))
        << State().dump();
    // Otherwise labels that never showed at all would pass the check below.
    EXPECT_TRUE(labelsBeforeCard);
    game.Frames(2);
    for (const char* name : {"Obj1PercentText", "Obj2PercentText"})
    {
        const eng::Text* label = nullptr;
        // The labels are searched for from the roots of every loaded scene, not under the page,
        // and the first match is kept.
        for (eng::Scene* scene : eng::SceneManager::Get().loadedScenes())
            for (eng::GameObject* root : scene->roots())
                if (!label)
                    label = fw::Helpers::FindChildRecursive<eng::Text>(*root, name);
        ASSERT_TRUE(label) << name;
        // Either way of hiding will do: the text switched off, or its object or any parent
        // inactive.
        EXPECT_FALSE(label->enabled() && label->gameObject()->activeInHierarchy()) << name << " shows under the card";
    }
}

TEST_F(ScreenLayoutTest, TheSettingsOffMarkCrossesItsIconAndLeavesMostOfItInSight)
{
    Start(540, 960);
    if (State()["dailyReward"].is_object())
    {
        ASSERT_EQ(game.Press("CollectButton"), "");
    }
    // The settings button can be pressed only once nothing covers the home page, so this also
    // waits for the gift to go.
    ASSERT_TRUE(RunUntil(
        game, [](const json& s) { return Pressable(s, "SettingsButton"); }, 3))
        << State().dump();
    game.Wait(0.5f);
    ASSERT_EQ(game.Press("SettingsButton"), "") << State().dump();
    game.Wait(0.5f);
    ASSERT_EQ(game.Press("SoundButton"), "");
    ASSERT_EQ(game.Press("VibrateButton"), "");
    game.Wait(0.3f);
    // One press each has turned both sound and vibration off, which is what brings the marks up.
    ASSERT_EQ(State()["settings"]["soundOff"], json::array({true, true}));
    const game::SettingsPage* page = game::PageHandler::Find()->GetMenu<game::SettingsPage>();
    ASSERT_TRUE(page);
    // Both layouts: the one this desktop shows and the other phones' one.
    for (const eng::GameObject* mark :
         {page->parts().soundAndroidOffIcon.Get(), page->parts().vibrateAndroidOffIcon.Get(),
          page->parts().soundIosOffIcon.Get(), page->parts().vibrateIosOffIcon.Get()})
    {
        ASSERT_TRUE(mark);
        // activeSelf, not activeInHierarchy: the layout not in use here may be hidden as a whole
        // while its mark is still set correctly.
        ASSERT_TRUE(mark->activeSelf());
        eng::Transform* iconAt = mark->transform()->parent()->Find("Icon");
        ASSERT_TRUE(iconAt);
        const eng::Rect icon = CanvasRect(*iconAt->GetComponent<eng::RectTransform>());
        // The canvas area the mark's pictures cover (turned or not), against the icon's.
        float covered = 0;
        for (const eng::UiImage* part : mark->GetComponentsInChildren<eng::UiImage>())
        {
            const eng::Rect r = part->rectTransform()->rect();
            // The determinant turns local area into canvas area whatever the angle, and the alpha
            // counts a faint part for less. A 60 by 10 bar at scale 2 and alpha 0.5 covers 0.5 *
            // 600 * 4 = 1200. Parts that cross are counted twice, so the sum errs on the high
            // side.
            covered +=
                part->color.a * r.width * r.height * std::fabs(part->rectTransform()->localToCanvas().Determinant());
        }
        const std::string what = mark->transform()->parent()->gameObject()->name();
        // For an icon of 100 by 100 the mark has to stay below 4000 square units.
        EXPECT_LT(covered, 0.4f * icon.width * icon.height) << what << ": the mark hides the icon";
        const auto* markRt = mark->GetComponent<eng::RectTransform>();
        const eng::Rect local = markRt->rect();
        // The middle of the rectangle is mapped, not the object's origin, so neither the pivot nor
        // a turn shifts the result.
        const eng::Vector2 centre =
            markRt->localToCanvas().Apply({local.x + local.width / 2, local.y + local.height / 2});
        EXPECT_NEAR(centre.x, icon.x + icon.width / 2, 1) << what << ": the mark is not over the icon";
        EXPECT_NEAR(centre.y, icon.y + icon.height / 2, 1) << what;
    }
}

TEST_F(ScreenLayoutTest, TheGameOverCardsNewBestStampStaysClearOfTheScoreAndItsLabel)
{
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}})
    {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Start(w, h);
        // The card is filled and shown directly, without playing a run, so the score can be
        // chosen.
        game::FireModeEndPage* page = game::PageHandler::Find()->GetMenu<game::FireModeEndPage>();
        ASSERT_TRUE(page);
        // The widest score a run shows in practice, as a new best.
        page->ShowResult(9999, 9999, true);
        game.Wait(1); // the stamp's pop-in
        const eng::Text* stamp = Find<eng::Text>(*page, "NewBestBadge");
        ASSERT_TRUE(stamp && stamp->gameObject()->activeInHierarchy());
        // The stamp may be turned, so the box round all its corners is used.
        const eng::Rect box = TurnedInkBox(*stamp);
        for (const char* name : {"ScoreLabel", "ScoreText", "BestText", "FireIcon"})
        {
            const eng::Component* at = Find<eng::Text>(*page, name);
            // The names belong to texts and to pictures alike: a text is tried first, then a
            // picture, and each is measured in its own way below.
            if (!at)
                at = Find<eng::UiImage>(*page, name);
            ASSERT_TRUE(at) << name;
            const auto* text = dynamic_cast<const eng::Text*>(at);
            const eng::Rect r = text ? TurnedInkBox(*text) : CanvasRect(*at->GetComponent<eng::RectTransform>());
            EXPECT_FALSE(Overlap(box, r)) << "NEW BEST! runs into " << name;
        }
        eng::Transform* windowAt = page->transform()->Find("Window");
        ASSERT_TRUE(windowAt);
        // Left and right edges only; the stamp's height against the window is not compared.
        EXPECT_TRUE(Inside(box, CanvasRect(*windowAt->GetComponent<eng::RectTransform>())))
            << "NEW BEST! sticks out of the card";
        page->Enable(false);
    }
}
