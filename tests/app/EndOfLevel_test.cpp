// End to end: the end-of-level page after a won level, and the HUD's way out, on the real
// game, headless.
#include "GameDriver.h"
#include "app/Harness.h"
#include "gameplay/LevelController.h"
#include "platform/core/Engine.h"
#include "platform/core/StateReport.h"
#include "platform/input/Input.h"
#include "progress/LevelCatalogue.h"
#include "progress/ProgressStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>

#include <unistd.h>

using nlohmann::json;
using namespace game;
using driver::PageUp;
using driver::Pressable;
using driver::State;

namespace
{

// Each test gets a running game in an empty data folder, so play begins at level 0 with nothing
// won. The base class stops the game and deletes the folder afterwards.
struct EndOfLevelTest : driver::GameTest
{
    EndOfLevelTest() : GameTest("endgame") {}
    void SetUp() override
    {
        GameTest::SetUp();
        // An ASSERT in the base SetUp returns from that function only, so without this check the
        // game would start with an empty data folder path.
        if (HasFatalFailure())
            return;
        std::string error;
        ASSERT_TRUE(game.Start({.dataDir = dataDir}, error)) << error;
        game.Wait(3.5f); // past the first-time tutorial
    }
    bool RunUntil(const std::function<bool(const json&)>& done, float seconds)
    {
        return driver::RunUntil(game, done, seconds);
    }
    // Swipes along the live object's perfect line, extended by one unit at both ends so that the
    // stroke starts and finishes beyond the two points. For points (0,-1) and (0,1) the direction
    // is (0,1) and the swipe runs from (0,-2) to (0,2). The object has to be in place first, since
    // the points are read from the current state.
    void PerfectCut()
    {
        const json s = State();
        ASSERT_TRUE(s["object"]["perfect"].is_array());
        const eng::Vector2 a{s["object"]["perfect"][0][0].get<float>(), s["object"]["perfect"][0][1].get<float>()};
        const eng::Vector2 b{s["object"]["perfect"][1][0].get<float>(), s["object"]["perfect"][1][1].get<float>()};
        const eng::Vector2 d = (b - a).Normalized();
        game.Swipe(a - d, b + d);
    }
};

} // namespace

TEST_F(EndOfLevelTest, ReplayingAWonLevelOffersTheButtonsAtOnceAndAddsNoProgress)
{
    PerfectCut();
    ASSERT_TRUE(RunUntil([](const json& s) { return Pressable(s, "ReplayButton"); }, 12)) << State().dump();
    const json firstWin = State()["totals"];
    ASSERT_EQ(game.Press("ReplayButton"), "");
    // The list must hold the HUD alone: finding it among other pages would not show that the
    // end-of-level page has closed.
    ASSERT_TRUE(RunUntil([](const json& s) { return s["pages"] == json::array({"HudPage"}); }, 3)) << State().dump();
    EXPECT_EQ(State()["level"]["id"], 0);
    game.Wait(1.5f);
    PerfectCut();
    ASSERT_TRUE(RunUntil([](const json& s) { return s["endGame"].is_object(); }, 8)) << State().dump();
    // Taken on the first frame that reports the page, with no further wait, so the button check
    // below shows that all three are there from the start.
    const json s = State();
    EXPECT_FALSE(s["endGame"]["progress"]["shown"].get<bool>()) << "the block has this level already";
    EXPECT_EQ(s["endGame"]["buttons"], json::array({"BackButton", "ReplayButton", "NextButton"}));
    EXPECT_EQ(s["totals"], firstWin) << "a second crown of the same level counts once";
}

TEST_F(EndOfLevelTest, TheFinalLevelShowsTheFinishNoticeUntilGotItAndNextLeavesTheLevel)
{
    LevelCatalogue* cat = LevelCatalogue::Find();
    ASSERT_NE(cat, nullptr);
    // Counts up from level 0 to the catalogue's end level. The bound makes the test fail instead
    // of looping forever if no level is marked as the end.
    int last = 0;
    while (!cat->IsEndLevel(last))
        ASSERT_LT(++last, 10000);
    // Every level before the final one won with one star.
    ProgressStore& p = ProgressStore::Get();
    for (int id = 0; id < last; ++id)
    {
        const LevelId key{LevelId::BlockOf(id), id, false};
        p.AddLevel(key, 1, 46);
        cat->NextLevel(key);
    }
    ASSERT_EQ(p.GetLastLevel(), last);
    ASSERT_NE(LevelController::Find(), nullptr);
    LevelController::Find()->PlayLevel({LevelId::BlockOf(last), last, false});
    // Waits for the id as well, because a level was already live before the call.
    ASSERT_TRUE(RunUntil([&](const json& s) { return s["level"].is_object() && s["level"]["id"] == last; }, 3));
    game.Wait(3.5f); // the hint tutorial holds input for its first seconds
    PerfectCut();

    ASSERT_TRUE(RunUntil([](const json& s) { return s["endGame"].is_object() && s["endGame"]["finishNotice"]; }, 14))
        << State().dump();
    json s = State();
    // While the notice is up, neither replay nor next is offered.
    EXPECT_EQ(s["endGame"]["buttons"], json::array({"BackButton", "GotItButton"}));
    // The final level finishes its block too: the block's reward comes over the notice.
    ASSERT_TRUE(RunUntil([](const json& st) { return Pressable(st, "CollectButton"); }, 3)) << State().dump();
    game.Wait(0.5f);
    ASSERT_EQ(game.Press("CollectButton"), "");
    // Gives the notice time to vanish if collecting the reward were to dismiss it.
    game.Wait(1);
    EXPECT_TRUE(State()["endGame"]["finishNotice"].get<bool>()) << "the notice waits for the player";
    ASSERT_EQ(game.Press("GotItButton"), "") << State().dump();
    // Accepting the notice does not leave the level by itself; it brings the next button, which
    // does.
    ASSERT_TRUE(RunUntil([](const json& st) { return Pressable(st, "NextButton"); }, 2)) << State().dump();
    ASSERT_EQ(game.Press("NextButton"), "");
    // Past the final level there is no next one: the player is taken to the menus.
    ASSERT_TRUE(RunUntil([](const json& st) { return st["scene"] == "HomeScene" || st["levelList"].is_object(); }, 5))
        << State().dump();
}

TEST_F(EndOfLevelTest, TheHudsBackButtonAndTheBackKeyLeaveThePlayFieldForTheLevelList)
{
    const json s = State();
    ASSERT_EQ(s["pages"], json::array({"HudPage"}));
    EXPECT_FALSE(Pressable(s, "HomeButton")) << "the home button is Fire mode's";
    // The second round depends on the first having returned to the play field through the level
    // list.
    for (const bool key : {false, true})
    {
        SCOPED_TRACE(key ? "the back key" : "the back button");
        if (key)
            eng::Input::InjectBackKey();
        else
            ASSERT_EQ(game.Press("BackButton"), "");
        // One frame is all that either way out gets to take the HUD down, while the level list has
        // up to two seconds to appear.
        game.Frame();
        EXPECT_FALSE(PageUp(State(), "HudPage")) << "the HUD goes at once";
        ASSERT_TRUE(RunUntil([](const json& st) { return st["levelList"].is_object(); }, 2)) << State().dump();
        game.Wait(0.5f);
        ASSERT_EQ(game.Press("LevelButton1"), ""); // and play again
        ASSERT_TRUE(RunUntil([](const json& st) { return PageUp(st, "HudPage"); }, 3)) << State().dump();
    }
}
