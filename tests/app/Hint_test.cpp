// Hints in the real game, headless: the hint button takes a free hint or a rewarded video from
// the stand-in advertising service, its face shows what
// the next hint costs, it shakes after two lost attempts, and a bought hint outlives a restart.
#include "GameDriver.h"
#include "app/Harness.h"
#include "framework/Helpers.h"
#include "gameplay/HintButtonIcon.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StateReport.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "progress/ProgressStore.h"
#include "screens/PageHandler.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

using nlohmann::json;

namespace
{

struct HintTest : driver::GameTest
{
    HintTest() : GameTest("hint") {}
    void Start(const std::string& adsMode)
    {
        game.Stop();
        std::string error;
        ASSERT_TRUE(
            game.Start({.dataDir = dataDir,
                        .settings = {{"ads_mode", adsMode}, {"ads_load_seconds", "0.2"}, {"ads_video_seconds", "1"}}},
                       error))
            << error;
        game.Wait(0.5f);
    }
    static json State() { return eng::StateReport::Get().Build(); }
    static json Hints() { return State()["hints"]; }
    bool RunUntil(const std::function<bool(const json&)>& done, float seconds)
    {
        for (long i = 0, n = game.FramesFor(seconds); i < n; ++i)
        {
            game.Frame();
            if (done(State()))
                return true;
        }
        return false;
    }
    static eng::Vector2 P(const json& p) { return {p[0].get<float>(), p[1].get<float>()}; }
    static bool Aiming(const json& s) { return s["cut"].is_null() && s["level"].is_object(); }

    // A swipe along the live object's perfect cut, and the game run until the next object is in.
    void Win()
    {
        const json s = State();
        const int id = s["level"]["id"];
        const eng::Vector2 a = P(s["object"]["perfect"][0]), b = P(s["object"]["perfect"][1]);
        const eng::Vector2 d = (b - a).Normalized();
        game.Swipe(a - d, b + d);
        ASSERT_TRUE(driver::RunPressingNext(
            game, [&](const json& st) { return Aiming(st) && st["level"]["id"] != id; }, 16))
            << State().dump();
        game.Wait(2.5f); // the object slides in
    }
    // A swipe that clips a thin edge off the top, and the game run until the level is in again.
    void Lose()
    {
        float top = -1e9f, left = 1e9f, right = -1e9f;
        const json s = State();
        for (const auto& p : s["object"]["outline"])
        {
            top = std::max(top, p[1].get<float>());
            left = std::min(left, p[0].get<float>());
            right = std::max(right, p[0].get<float>());
        }
        game.Swipe({left - 1, top - 0.25f}, {right + 1, top - 0.25f});
        ASSERT_TRUE(RunUntil([](const json& st) { return st["cut"].is_object(); }, 2)) << State().dump();
        ASSERT_FALSE(State()["cut"]["win"].get<bool>());
        ASSERT_TRUE(RunUntil(Aiming, 8)) << State().dump();
        game.Wait(2.5f);
    }
    // The first level, with its tutorial, is behind the player; `freeHints` are held.
    void ReachSecondLevel(int freeHints)
    {
        game.Wait(3.0f); // the first-play tutorial holds input for 3 s
        game::SaveData record = game::ProgressStore::Get().Record();
        record.m_freeHint = freeHints;
        game::ProgressStore::Get().ReplaceRecord(record);
        Win();
        ASSERT_EQ(State()["level"]["id"], 1);
    }
    static std::string BadgeText()
    {
        auto* icon = fw::Helpers::FindChildRecursive<game::HintButtonIcon>(*game::PageHandler::Find()->gameObject(),
                                                                           game::HintButtonIcon::kButtonName);
        return icon ? icon->badgeText() : "";
    }
    static bool Logged(const std::string& fragment)
    {
        const auto& log = eng::RecentLog();
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
    }
};

TEST_F(HintTest, TheButtonTakesAFreeHintOrAVideoAndTellsThePlayerWhenThereIsNone)
{
    struct Case
    {
        const char* what;
        int free;
        const char* ads;
        const char* button; // what the button offers before the press
        bool videoPage;     // the press opens the video page
        bool hint;          // the line shows in the end
        int freeAfter;
        bool notAvailable; // "ADS NOT AVAILABLE!"
    };
    const Case cases[] = {
        {"free hint", 2, "ok", "badge", false, true, 1, false},
        {"video to the end", 0, "ok", "video", true, true, 0, false},
        {"video closed early", 0, "early-close", "video", true, false, 0, false},
        {"no video to give", 0, "none", "video", false, false, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        Start(c.ads);
        ReachSecondLevel(c.free);
        EXPECT_EQ(Hints()["button"], c.button);
        EXPECT_EQ(Hints()["active"], false);
        eng::ClearRecentLog();

        ASSERT_EQ(game.Press(game::HintButtonIcon::kButtonName), "");
        game.Frames(2); // the line follows its markers from the next frame
        const json pressed = State();
        EXPECT_TRUE(pressed["cut"].is_null()) << "a press on the button is not a swipe";
        EXPECT_EQ(pressed["ads"]["page"], c.videoPage);
        if (c.videoPage)
        {
            EXPECT_FALSE(pressed["hint"].get<bool>()) << "nothing is shown before the video has paid";
            ASSERT_TRUE(RunUntil([](const json& s) { return !s["ads"]["showing"].get<bool>(); }, 5));
            game.Frames(2);
        }
        const json after = State();
        EXPECT_EQ(after["hint"], c.hint);
        EXPECT_EQ(after["hints"]["active"], c.hint);
        EXPECT_EQ(after["hints"]["free"], c.freeAfter);
        EXPECT_EQ(after["hints"]["button"], c.hint ? json(nullptr) : json(c.button)) << "hidden once the line shows";
        EXPECT_EQ(Logged("ADS NOT AVAILABLE!"), c.notAvailable);
        if (c.videoPage)
        {
            EXPECT_TRUE(RunUntil([](const json& s) { return s["ads"]["loaded"].get<bool>(); }, 2))
                << "the next video is asked for";
        }
    }
}

TEST_F(HintTest, ASpentFreeHintIsSavedAndTheBadgeShowsTheRestTheNextTime)
{
    Start("ok");
    ReachSecondLevel(2);
    EXPECT_EQ(BadgeText(), "2");
    ASSERT_EQ(game.Press(game::HintButtonIcon::kButtonName), "");
    EXPECT_EQ(Hints()["free"], 1);
    Win(); // along the hint line: the next level offers the button again
    EXPECT_EQ(Hints()["active"], false) << "a win ends the hint";
    EXPECT_EQ(Hints()["button"], "badge");
    EXPECT_EQ(BadgeText(), "1");

    Start("ok"); // the count came from the save file
    EXPECT_EQ(Hints()["free"], 1);
}

TEST_F(HintTest, AHintShownBeforeALostAttemptShowsAgainOnTheRestartedLevelForFree)
{
    Start("ok");
    ReachSecondLevel(1);
    ASSERT_EQ(game.Press(game::HintButtonIcon::kButtonName), "");
    ASSERT_EQ(Hints()["free"], 0);
    Lose();
    const json s = State();
    EXPECT_EQ(s["level"]["id"], 1) << "the same level again";
    EXPECT_TRUE(s["hint"].get<bool>()) << "the line is back on the new object";
    EXPECT_EQ(s["hints"]["free"], 0);
    EXPECT_EQ(s["hints"]["button"], nullptr);
    EXPECT_EQ(s["ads"]["page"], false);
}

TEST_F(HintTest, TwoLostAttemptsInARowShakeTheButtonAndAWinStopsIt)
{
    Start("ok");
    ReachSecondLevel(0);
    auto* button = fw::Helpers::FindChildRecursive<game::HintButtonIcon>(*game::PageHandler::Find()->gameObject(),
                                                                         game::HintButtonIcon::kButtonName);
    ASSERT_NE(button, nullptr);
    eng::Transform* icon = button->transform()->Find("Icon");
    ASSERT_NE(icon, nullptr);
    auto tilt = [&] { return std::fabs(std::remainder(icon->localEulerAngles().z, 360.0f)); };
    // The largest tilt over a stretch of play (a whole cycle of the shake is six seconds).
    auto largestTilt = [&](float seconds)
    {
        float most = 0;
        for (long i = 0, n = game.FramesFor(seconds); i < n; ++i)
        {
            game.Frame();
            most = std::max(most, tilt());
        }
        return most;
    };

    Lose();
    EXPECT_EQ(Hints()["wiggle"], false);
    EXPECT_LT(largestTilt(1), 0.01f) << "one lost attempt";
    Lose();
    EXPECT_EQ(Hints()["wiggle"], true);
    EXPECT_GT(largestTilt(6.5f), 10.0f);
    Win();
    EXPECT_EQ(Hints()["wiggle"], false);
    EXPECT_LT(largestTilt(1), 0.01f);
}

} // namespace
