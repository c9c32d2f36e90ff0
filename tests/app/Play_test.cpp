// End to end: the real game, headless, driven by swipes like a player.
#include "GameDriver.h"
#include "app/Harness.h"
#include "gameplay/FloatingText.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelEvents.h"
#include "gameplay/ResultPresentation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/StateReport.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progress/ProgressStore.h"
#include "progress/SaveFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

using game::FloatingText;
using game::LevelController;
using nlohmann::json;

namespace
{

// Every test in this fixture begins with a running game on its own data folder, past the time in
// which the tutorial holds input.
struct PlayTest : driver::GameTest
{
    PlayTest() : GameTest("play") {}
    void SetUp() override
    {
        GameTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it is checked
        // here before a game is started on a folder that may not exist.
        if (!HasFatalFailure())
            Restart();
    }
    // Starts without stopping, so a test that calls it again stops the running game first. The
    // data folder decides what opens: an empty one leads to level 0, one with a win in it to the
    // home scene.
    void Restart()
    {
        std::string error;
        ASSERT_TRUE(game.Start({.dataDir = dataDir}, error)) << error;
        game.Wait(3.5f); // the object slides in; a first-time player's tutorial holds input for 3 s
    }
    static json State() { return eng::StateReport::Get().Build(); }
    // Runs frames until the condition holds; false after `seconds` of game time.
    bool RunUntil(const std::function<bool(const json&)>& done, float seconds)
    {
        // The condition is asked once after each frame, never before the first. Tests rely on this
        // to collect sounds or check the drawing frame by frame inside the condition.
        for (long i = 0, n = game.FramesFor(seconds); i < n; ++i)
        {
            game.Frame();
            if (done(State()))
                return true;
        }
        return false;
    }
    static eng::Vector2 P(const json& p) { return {p[0].get<float>(), p[1].get<float>()}; }
    // The cut is null until a swipe has cut something, so its type is tested before "finished" is
    // read.
    static bool CutFinished(const json& s) { return s["cut"].is_object() && s["cut"]["finished"].get<bool>(); }
};

// The screen rectangle a shown text's letters take (its box is larger), or none while hidden
// or faded out.
std::optional<eng::Rect> DrawnText(const eng::Text* t)
{
    // Text that has faded below 5% opacity counts as hidden, so a label on its way out cannot
    // clash with the next one.
    if (!t || !t->gameObject()->activeInHierarchy() || t->color.a < 0.05f || t->text().empty())
        return std::nullopt;
    const eng::RectTransform* rt = t->rectTransform();
    const eng::Rect box = rt->rect();
    // The letters are taken to sit in the middle of their box: with a 200 wide box centred on 0
    // and letters 80 wide, the rectangle runs from -40 to 40 before the transform.
    const eng::Vector2 size = t->PreferredSize(box.width), c = box.center();
    const eng::Affine2 m = rt->localToScreen();
    const eng::Vector2 a = m.Apply(c - size * 0.5f), b = m.Apply(c + size * 0.5f);
    // A transform may flip an axis and swap the two corners, so the smaller coordinate becomes the
    // origin and the sizes are made positive.
    return eng::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// The screen rectangle around a picture's corners, turned and scaled as drawn.
eng::Rect DrawnImage(const eng::UiImage* img)
{
    const eng::RectTransform* rt = img->rectTransform();
    const eng::Rect box = rt->rect();
    const eng::Affine2 m = rt->localToScreen();
    // The bounds start inside out, so the first corner replaces all four.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    // Once a picture is turned, any corner can be the outermost one. A unit square turned by 45
    // degrees, for example, reaches about 1.41 across, which two opposite corners alone would not
    // show.
    for (const eng::Vector2 corner : {eng::Vector2{box.x, box.y}, eng::Vector2{box.xMax(), box.y},
                                      eng::Vector2{box.x, box.yMax()}, eng::Vector2{box.xMax(), box.yMax()}})
    {
        const eng::Vector2 p = m.Apply(corner);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const eng::Rect& a, const eng::Rect& b)
{
    // Strict comparisons let rectangles touch: 0..10 and 10..20 share an edge but do not overlap.
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

} // namespace

TEST_F(PlayTest, SwipeThroughThePerfectPointsWinsWithACrownAndTheEndOfLevelPageOpensTheNextLevel)
{
    json s = State();
    ASSERT_EQ(s["scene"], "IngameScene");
    ASSERT_EQ(s["level"]["id"], 0);
    ASSERT_TRUE(s["object"]["perfect"].is_array()) << "level 0 needs perfect points";
    const eng::Vector2 a = P(s["object"]["perfect"][0]), b = P(s["object"]["perfect"][1]);
    const eng::Vector2 d = (b - a).Normalized();
    // The swipe runs one unit past both points along their own line. For points at (-1, 0) and (1,
    // 0) it goes from (-2, 0) to (2, 0), so it still passes exactly through them.
    game.Swipe(a - d * 1.0f, b + d * 1.0f);

    // Every frame's state line: the sounds since the last line, and the labels while counting.
    std::vector<std::string> sounds;
    bool sawTwoDecimals = false;
    auto record = [&](const json& st)
    {
        for (const auto& n : st["sounds"])
            sounds.push_back(n.get<std::string>());
        for (const auto& l : st["labels"])
        {
            const std::string t = l.get<std::string>();
            // In "49.37%" the fourth character from the end is the point, which marks two
            // decimals; "50%" is too short. The length test comes first because size() is unsigned
            // and would wrap round below four.
            sawTwoDecimals |= t.size() >= 4 && t[t.size() - 4] == '.' && t.back() == '%';
        }
    };
    ASSERT_TRUE(RunUntil(
        [&](const json& st)
        {
            // Recorded before the condition is answered, so the frame that ends the wait is in the
            // list too.
            record(st);
            return CutFinished(st);
        },
        5))
        << State().dump();
    EXPECT_TRUE(sawTwoDecimals) << "the labels count up with two decimals";
    s = State();
    // This state is built apart from the loop's, so whatever sounds it carries are added as well:
    // the list is compared whole and in order at the end.
    record(s);
    EXPECT_EQ(s["labels"], json::array({"50%", "50%"}));
    EXPECT_EQ(s["cut"]["part1"], 50);
    EXPECT_EQ(s["cut"]["part2"], 50);
    EXPECT_TRUE(s["cut"]["win"].get<bool>());
    EXPECT_TRUE(s["cut"]["perfect"].get<bool>());
    EXPECT_EQ(s["cut"]["stars"], 3);

    // The end-of-level page: the block's meter fills by the new level, then it offers the
    // next level; the game waits for the press.
    ASSERT_TRUE(RunUntil(
        [&](const json& st)
        {
            record(st);
            return st["endGame"].is_object();
        },
        6))
        << State().dump();
    s = State();
    EXPECT_EQ(s["endGame"]["title"], "GROCERIES");
    EXPECT_TRUE(s["endGame"]["progress"]["shown"].get<bool>()) << "a first win adds to the block";
    EXPECT_EQ(s["endGame"]["buttons"], json::array({"BackButton"})) << "next and replay wait for the fill";
    ASSERT_TRUE(RunUntil(
        [&](const json& st)
        {
            record(st);
            // The back button was there from the start; next and replay bring the count to three
            // once the meter has filled.
            return st["endGame"]["buttons"].size() == 3;
        },
        4))
        << State().dump();
    // One level won of the block's sixteen.
    EXPECT_EQ(State()["endGame"]["progress"]["text"], "1/16");
    game.Wait(2);
    EXPECT_EQ(State()["level"]["id"], 0) << "the page holds the level until a button is pressed";
    ASSERT_EQ(game.Press("NextButton"), "");
    ASSERT_TRUE(RunUntil(
        [&](const json& st)
        {
            record(st);
            return st["level"].is_object() && st["level"]["id"] == 1;
        },
        4))
        << State().dump();
    // The order matters: the slice, the count-up, one sound for each of the three stars, then the
    // perfect cut's sound and the bonus.
    const std::vector<std::string> expected{"Slice",     "PercentSliceFill", "GotSatr01", "GotSatr02",
                                            "GotSatr03", "PerfectStart",     "BonusGain"};
    EXPECT_EQ(sounds, expected);
    // The win's totals go to the leaderboards; signed out on a first launch, they are held.
    const json held = State()["services"]["pendingScores"];
    // The cut itself reported 3 stars, but the total held for the boards counts 2 of them beside
    // the one crown.
    EXPECT_EQ(held, (json{{"LB_TOP_CROWN", 1}, {"LB_TOP_STAR", 2}})) << held.dump(); // a crown level: 2 stars

    // The win is kept: a new run opens the home scene, whose play button opens level 1.
    game.Stop();
    Restart();
    EXPECT_EQ(State()["scene"], "HomeScene");
    // The day's free hint is offered first.
    ASSERT_EQ(game.Press("CollectButton"), "");
    game.Wait(1.0f);
    ASSERT_EQ(game.Press("PlayLevelButton"), "");
    ASSERT_TRUE(RunUntil([](const json& st) { return st["level"].is_object(); }, 3)) << State().dump();
    EXPECT_EQ(State()["level"]["id"], 1);
}

// A win is one change of progress: its result, the level it opens and the tutorial it ends
// reach the save file in one write.
TEST_F(PlayTest, AWinWritesTheSaveFileOnce)
{
    // Starting the game may already have saved, so the test counts the difference and not the
    // total.
    const int saves = game::ProgressStore::Get().saveCount();
    ASSERT_EQ(driver::WinToEndOfLevel(game), 0);
    EXPECT_EQ(game::ProgressStore::Get().saveCount() - saves, 1);
    // Read back from the disk, not from the store in memory, to show that the single write already
    // held the stars, the opened level and the finished tutorial.
    const auto text = game::SaveFile::Load();
    ASSERT_TRUE(text.has_value());
    const auto onDisk = game::SaveData::FromJson(*text);
    ASSERT_TRUE(onDisk.has_value());
    ASSERT_NE(onDisk->GetLevelByID(0), nullptr);
    EXPECT_EQ(onDisk->GetLevelByID(0)->m_star, 3);
    EXPECT_NE(onDisk->GetLevelByID(1), nullptr) << "the next level is open";
    EXPECT_TRUE(onDisk->m_tutOneHandShown);
}

TEST_F(PlayTest, AnEndOfLevelPageTakesOverAfterAWinAndMovesOnItself)
{
    // The screens as an end-of-level page answers them: it takes over after a win with the
    // level's result, and the level waits for it to move on.
    struct EndPage : game::LevelEvents
    {
        std::optional<game::LevelResult> result;
        int placed = 0;
        void ObjectPlaced(const game::CuttableObject&) override { ++placed; }
        // Returning true tells the level that a page has taken over, and the level then stays
        // until Next() is called.
        bool OpenEndOfLevelPage(const game::LevelResult& r) override
        {
            result = r;
            return true;
        }
    } page;
    // Declared after the page, so it is destroyed before it, also when an ASSERT leaves the test
    // early. The controller therefore never keeps a pointer to a page that is gone. It is looked
    // up again because the one hooked at the start may no longer exist.
    struct Unhook
    {
        ~Unhook()
        {
            if (game::LevelController* level = game::LevelController::Find())
                level->SetEvents(nullptr);
        }
    } unhook;
    ASSERT_TRUE(game::LevelController::Find());
    game::LevelController::Find()->SetEvents(&page);

    const json s = State();
    const eng::Vector2 a = P(s["object"]["perfect"][0]), b = P(s["object"]["perfect"][1]);
    const eng::Vector2 d = (b - a).Normalized();
    game.Swipe(a - d * 1.0f, b + d * 1.0f);
    ASSERT_TRUE(RunUntil([&](const json&) { return page.result.has_value(); }, 10)) << State().dump();
    EXPECT_EQ(page.result->level.id, 0);
    EXPECT_EQ(page.result->stars, 3);
    EXPECT_TRUE(page.result->perfect);
    EXPECT_FLOAT_EQ(page.result->percentage, 50);

    game.Wait(3);
    EXPECT_EQ(State()["level"]["id"], 0) << "a page that took over moves on itself";
    // Level 0's object was in place before the page was hooked up, so the count stays at zero
    // until the next level's object arrives.
    EXPECT_EQ(page.placed, 0);

    ASSERT_NE(game::LevelController::Find(), nullptr);
    game::LevelController::Find()->Next();
    ASSERT_TRUE(RunUntil([](const json& st) { return st["level"].is_object() && st["level"]["id"] == 1; }, 5))
        << State().dump();
    EXPECT_EQ(page.placed, 1);
}

TEST_F(PlayTest, ClippingAThinEdgeLosesAndTheSameLevelStartsAgain)
{
    json s = State();
    ASSERT_TRUE(s["object"]["outline"].is_array());
    float top = -1e9f, left = 1e9f, right = -1e9f;
    for (const auto& p : s["object"]["outline"])
    {
        top = std::max(top, p[1].get<float>());
        left = std::min(left, p[0].get<float>());
        right = std::max(right, p[0].get<float>());
    }
    // A quarter unit below the highest point of the outline, which leaves a thin strip above the
    // cut. The swipe starts and ends one unit outside the object, so it crosses the full width.
    const float y = top - 0.25f;
    game.Swipe({left - 1, y}, {right + 1, y});

    ASSERT_TRUE(RunUntil(CutFinished, 5)) << State().dump();
    s = State();
    EXPECT_FALSE(s["cut"]["win"].get<bool>());
    // Either part may be the thin one, so the smaller of the two is tested.
    EXPECT_LT(std::min(s["cut"]["part1"].get<float>(), s["cut"]["part2"].get<float>()), 45);

    // The level restarts by itself: a fresh, uncut copy of level 0.
    ASSERT_TRUE(RunUntil([](const json& st) { return st["cut"].is_null() && st["level"].is_object(); }, 6))
        << State().dump();
    EXPECT_EQ(State()["level"]["id"], 0);
}

// Stands outside the fixture, whose start waits 3.5 seconds and would miss the time in which input
// is closed.
TEST(PlayTutorial, AFirstTimePlayerGetsTheHintLineAndInputOpensAfterThreeSeconds)
{
    std::string dir = driver::MakeDataDir("tutorial");
    ASSERT_FALSE(dir.empty());
    Harness game;
    std::string error;
    ASSERT_TRUE(game.Start({.dataDir = dir}, error)) << error;
    game.Wait(1.0f);
    json s = eng::StateReport::Get().Build();
    EXPECT_EQ(s["tutorial"], 1);
    EXPECT_TRUE(s["hint"].get<bool>()) << "the hint line shows where the hand swipes";
    const eng::Vector2 a{s["object"]["perfect"][0][0].get<float>(), s["object"]["perfect"][0][1].get<float>()};
    const eng::Vector2 b{s["object"]["perfect"][1][0].get<float>(), s["object"]["perfect"][1][1].get<float>()};
    const eng::Vector2 d = (b - a).Normalized();
    // About one second in, while the tutorial still holds input. The same swipe is repeated after
    // 0.5 and 2 more seconds, past the three second mark, so time alone makes the difference.
    game.Swipe(a - d, b + d);
    game.Wait(0.5f);
    EXPECT_TRUE(eng::StateReport::Get().Build()["cut"].is_null()) << "input is closed while the tutorial shows";
    game.Wait(2.0f);
    game.Swipe(a - d, b + d);
    game.Wait(0.2f);
    EXPECT_TRUE(eng::StateReport::Get().Build()["cut"].is_object());
    // The game is stopped before its folder is removed, so it cannot write there afterwards.
    game.Stop();
    std::filesystem::remove_all(dir);
}

TEST_F(PlayTest, ASwipeThatMissesCutsNothing)
{
    // The line passes above the object, slightly tilted; neither a cut nor a lost level may come
    // of it.
    game.Swipe({-2.5f, 4.5f}, {2.5f, 4.6f});
    game.Wait(0.5f);
    const json s = State();
    EXPECT_TRUE(s["cut"].is_null());
    EXPECT_EQ(s["level"]["id"], 0);
}

TEST_F(PlayTest, TheResultKeepsItsTextsApartAndItsBadgeOnScreen)
{
    // Cuts beside the perfect line of level 0, by how far they miss it, the stars they earn
    // and the badge they get.
    struct Case
    {
        // Sideways distance from the perfect line, in the units of the object's own coordinates.
        float miss;
        int stars;
        const char* badge;
    };
    for (const Case c : {Case{0, 3, "PerfectPopup"}, Case{0.035f, 2, "GoodJobPopup"}, Case{0.09f, 1, "GoodJobPopup"}})
    {
        SCOPED_TRACE("a cut " + std::to_string(c.miss) + " off the perfect line");
        game.Stop();
        // An emptied folder makes the player a first-time one again, so every round starts on
        // level 0 with the tutorial up. The running game is stopped before its files go.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        Restart();
        // The first level's tutorial snaps a swipe near the perfect line onto it.
        LevelController* level = LevelController::Find();
        ASSERT_NE(level, nullptr);
        // With snapping on, a swipe 0.035 or 0.09 off could be pulled onto the perfect line and
        // earn three stars. It is set after Restart, on the controller that belongs to the new
        // run.
        level->SetSnapDistance(0);
        const json s = State();
        ASSERT_TRUE(s["object"]["perfect"].is_array());
        const eng::Vector2 a = P(s["object"]["perfect"][0]), b = P(s["object"]["perfect"][1]);
        // A quarter turn of the swipe's direction: for d = (1, 0) it is (0, -1). Both ends move by
        // the same amount along it, so the cut stays parallel to the perfect line.
        const eng::Vector2 d = (b - a).Normalized(), side{d.y, -d.x};
        eng::Scene* scene = eng::SceneManager::Get().activeScene();
        ASSERT_NE(scene, nullptr);
        eng::GameObject* tutorial = scene->Find("FirstTUT");
        ASSERT_NE(tutorial, nullptr);
        ASSERT_TRUE(tutorial->activeInHierarchy()) << "a first-time player is told what to do";
        game.Swipe(a - d + side * c.miss, b + d + side * c.miss);

        // Labels, badge and popups are looked up once and then read in every frame below, so these
        // objects have to live until level 1 is placed.
        const eng::Text* labels[2] = {};
        for (int i = 0; i < 2; ++i)
        {
            eng::GameObject* go = scene->Find(i == 0 ? "Obj1PercentText" : "Obj2PercentText");
            ASSERT_NE(go, nullptr);
            labels[i] = go->GetComponent<eng::Text>();
        }
        eng::GameObject* badge = scene->Find(c.badge);
        ASSERT_NE(badge, nullptr);
        const game::ResultPresentation* result = level->result();
        ASSERT_NE(result, nullptr);
        const FloatingText* popups[3] = {result->starPopup(0), result->starPopup(1), result->starPopup(2)};
        // Minus one stands for "no cut was reported", which matches no case and so fails the
        // comparison at the end.
        int framesWithPopup = 0, framesWithBadge = 0, stars = -1;
        std::string shownLast;
        // Through the count-up and the result, until the next level is placed.
        ASSERT_TRUE(RunUntil(
            [&](const json& st)
            {
                int shown = 0;
                for (const FloatingText* p : popups)
                {
                    // A missing popup is passed on as null and comes back as not drawn, the same
                    // as a hidden one.
                    const auto r = DrawnText(p ? p->text() : nullptr);
                    if (!r)
                        continue;
                    ++shown;
                    // Overwritten with every popup seen, so after the run it holds the last one,
                    // whose number must agree with the stars.
                    shownLast = p->text()->text();
                    for (const eng::Text* l : labels)
                    {
                        const auto lr = DrawnText(l);
                        // A label that is not drawn has no rectangle and cannot be covered.
                        EXPECT_FALSE(lr && Overlap(*r, *lr))
                            << p->text()->text() << " over the label " << l->text() << " at frame " << game.frames();
                    }
                }
                EXPECT_LE(shown, 1) << "star popups on top of each other at frame " << game.frames();
                // Counts frames, not popups: a frame adds one however many are shown.
                framesWithPopup += shown > 0;
                if (badge->activeInHierarchy())
                {
                    ++framesWithBadge;
                    // Every picture of the badge, the crown and its shadow too, stays whole on
                    // the screen while it pops in.
                    for (const eng::UiImage* img : badge->GetComponentsInChildren<eng::UiImage>())
                    {
                        const eng::Rect r = DrawnImage(img);
                        // The screen is 540 by 960, and half a pixel of slack on every side allows
                        // for rounding.
                        EXPECT_TRUE(r.x >= -0.5f && r.xMax() <= 540.5f && r.y >= -0.5f && r.yMax() <= 960.5f)
                            << img->gameObject()->name() << " of " << c.badge << " leaves the screen at frame "
                            << game.frames() << ": " << r.x << ".." << r.xMax();
                    }
                    EXPECT_FALSE(tutorial->activeInHierarchy()) << "the tutorial's sentence stays over the result";
                }
                // The last value is kept because the cut is no longer reported once the next level
                // is placed.
                if (st["cut"].is_object())
                    stars = st["cut"]["stars"].get<int>();
                const auto& pressable = st["buttons"];
                // Pressed from inside the loop because the page holds the level until then;
                // without it level 1 would not come and the twelve seconds would run out.
                if (std::find(pressable.begin(), pressable.end(), "NextButton") != pressable.end())
                    game.Press("NextButton"); // the end-of-level page
                return st["level"].is_object() && st["level"]["id"] == 1;
            },
            12))
            << State().dump();
        // The checks inside the loop also pass when nothing is drawn, so these counts prove that a
        // popup and the badge were there to be checked, for more than 20 frames each.
        EXPECT_GT(framesWithPopup, 20) << "the star popup is seen";
        EXPECT_GT(framesWithBadge, 20) << "the badge is seen";
        EXPECT_EQ(stars, c.stars);
        ASSERT_FALSE(shownLast.empty());
        // stof reads the leading number and ignores what follows, so a text such as "50%" gives
        // 50. The popup's number must earn the same stars as the cut did.
        EXPECT_EQ(LevelController::GetStar(std::stof(shownLast)), c.stars) << "the last popup is " << shownLast;
    }
}
