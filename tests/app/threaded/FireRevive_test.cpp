// The endless run's revive in the real game, headless, with the stand-in advertising service on
// its own thread: a lost object offers the revive panel while a video is ready; a video watched
// to its end revives the run with a full bar that waits for a swipe and keeps the score; a video
// closed early, a panel left to run out, or no video at all end the run; a second loss in the
// same run offers nothing.
#include "app/GameDriver.h"
#include "app/Harness.h"
#include "gameplay/LevelController.h"
#include "gameplay/PieceFillRect.h"
#include "gameplay/ResultPresentation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/ProgressStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

using driver::json;
using driver::RunUntil;
using driver::State;

namespace
{

struct FireReviveTest : driver::GameTest
{
    FireReviveTest() : GameTest("fire-revive") {}
    void StartRun(const std::string& ads)
    {
        game.Stop();
        std::string error;
        ASSERT_TRUE(
            game.Start({.dataDir = dataDir,
                        .scene = "HomeScene",
                        .settings = {{"ads_mode", ads}, {"ads_load_seconds", "0.2"}, {"ads_video_seconds", "1"}}},
                       error))
            << error;
        game.Wait(0.5f);
        if (State()["dailyReward"].is_object())
        {
            ASSERT_EQ(game.Press("CollectButton"), "");
            game.Wait(1);
        }
        game::ProgressStore::Get().SetFireModeScore(0);
        ASSERT_EQ(game.Press("PlayEndlessButton"), "") << State().dump();
        ASSERT_TRUE(RunUntil(
            game, [](const json& s) { return Phase(s, "waiting") && s["object"].is_object(); }, 5));
        game.Wait(1.5f);
    }
    static json Fire() { return State()["fire"]; }
    static bool BackKeyAt(const char* where, std::string_view place) { return where && place == where; }
    static bool Phase(const json& s, const char* phase) { return s["fire"].is_object() && s["fire"]["phase"] == phase; }
    void CutPerfectly()
    {
        const json s = State();
        auto point = [](const json& p) { return eng::Vector2{p[0].get<float>(), p[1].get<float>()}; };
        const eng::Vector2 a = point(s["object"]["perfect"][0]), b = point(s["object"]["perfect"][1]);
        const eng::Vector2 d = (b - a).Normalized();
        game.Swipe(a - d, b + d, 0.1f);
        ASSERT_TRUE(RunUntil(
            game, [](const json& st) { return st["fire"]["score"] > 0 && st["cut"].is_null(); }, 6))
            << State().dump();
    }
    // What of the last cut's result still shows on the play field: its share labels, the
    // pieces' rectangles and their fill frames.
    static std::vector<std::string> ResultLeftOnTheField()
    {
        std::vector<std::string> shown;
        const game::LevelController* level = game::LevelController::Find();
        const game::ResultPresentation* r = level ? level->result() : nullptr;
        if (!r)
            return {"no result presentation"};
        auto note = [&shown](const char* what, const eng::Component* c)
        {
            if (c && c->gameObject()->activeInHierarchy())
                shown.push_back(what);
        };
        note("label 1", r->labelMarker(0));
        note("label 2", r->labelMarker(1));
        note("rectangle 1", r->pieceRect(0));
        note("rectangle 2", r->pieceRect(1));
        note("fill frame 1", r->pieceFill(0));
        note("fill frame 2", r->pieceFill(1));
        return shown;
    }
    // The bar runs out on the live object. True when the revive panel then comes up.
    bool TimeOutOffersRevive()
    {
        game.Swipe({-2.6f, -4.2f}, {2.6f, -4.2f}, 0.1f); // beside the object: the clock runs
        EXPECT_TRUE(RunUntil(
            game, [](const json& s) { return !Phase(s, "running") && !Phase(s, "waiting"); }, 9))
            << State().dump();
        return RunUntil(
                   game, [](const json& s) { return s["fire"]["revivePanel"].is_number() || Phase(s, "ended"); }, 2) &&
               Fire()["revivePanel"].is_number();
    }
};

TEST_F(FireReviveTest, AWatchedVideoRevivesTheRunOnceAndAnythingElseEndsIt)
{
    struct Case
    {
        const char* what;
        const char* ads;
        bool panel;          // the lost object offers the revive
        bool press;          // the player presses the revive button
        const char* backKey; // where the player presses the back key: "panel", "video" or nowhere
        bool revived;        // the run goes on
    };
    const Case cases[] = {
        {"video watched", "ok", true, true, nullptr, true},
        {"video closed early", "early-close", true, true, nullptr, false},
        {"panel left to run out", "ok", true, false, nullptr, false},
        {"back key over the panel", "ok", true, false, "panel", false},
        {"back key over the video", "ok", true, true, "video", false},
        {"no video to give", "none", false, false, nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StartRun(c.ads);
        CutPerfectly();
        game.Wait(1.5f); // the next object slides in; its bar already runs
        ASSERT_EQ(TimeOutOffersRevive(), c.panel) << State().dump();
        if (c.press)
        {
            game.Wait(0.6f);
            ASSERT_EQ(game.Press("ReviveButton"), "");
            game.Frame();
            EXPECT_EQ(State()["ads"]["page"], true);
            EXPECT_EQ(Fire()["revived"], true);
        }
        if (BackKeyAt(c.backKey, "video"))
        {
            game.Wait(0.3f);
            eng::Input::InjectBackKey();
            game.Frames(2);
            EXPECT_EQ(State()["ads"]["page"], false) << "the key closes the video before its end";
            game.Wait(1);
            EXPECT_EQ(State()["scene"], "IngameScene") << "the key leaves the run's scene alone";
        }
        if (BackKeyAt(c.backKey, "panel"))
        {
            game.Wait(0.6f);
            eng::Input::InjectBackKey();
            game.Frames(2);
            EXPECT_EQ(Fire()["revivePanel"], nullptr) << "the key says no at once, as a press beside the button";
            game.Wait(1);
            EXPECT_EQ(State()["home"], nullptr) << "the key leaves the run's scene alone";
        }
        ASSERT_TRUE(RunUntil(
            game, [](const json& s) { return Phase(s, "waiting") || Phase(s, "ended"); }, 8))
            << State().dump();
        json f = Fire();
        EXPECT_EQ(f["phase"], c.revived ? "waiting" : "ended");
        EXPECT_EQ(f["score"], 2) << "the score stays, revived or not";
        EXPECT_EQ(f["best"], c.revived ? 0 : 2);
        if (!c.revived)
            continue;
        EXPECT_EQ(f["timeLeft"], 7.0);
        game.Wait(3);
        EXPECT_EQ(Fire()["timeLeft"], 7.0) << "after a revive the bar waits for a swipe";
        const json buttons = State()["buttons"];
        EXPECT_NE(std::find(buttons.begin(), buttons.end(), "HomeButton"), buttons.end()) << "the HUD is back";
        EXPECT_EQ(State()["ads"]["loaded"], true) << "the next video is there";
        EXPECT_FALSE(TimeOutOffersRevive()) << "one revive a run";
        EXPECT_EQ(Fire()["phase"], "ended");
        EXPECT_EQ(Fire()["best"], 2);
        ASSERT_TRUE(RunUntil(
            game, [](const json& s) { return Phase(s, "waiting"); }, 2));
        EXPECT_EQ(Fire()["revived"], false) << "the next run has its revive again";
    }
}

TEST_F(FireReviveTest, AfterACutThatLostTheRevivedRunsObjectComesOnAClearField)
{
    StartRun("ok");
    const json placed = State();
    float top = -1e9f, left = 1e9f, right = -1e9f;
    for (const auto& p : placed["object"]["outline"])
    {
        top = std::max(top, p[1].get<float>());
        left = std::min(left, p[0].get<float>());
        right = std::max(right, p[0].get<float>());
    }
    game.Swipe({left - 1, top - 0.4f}, {right + 1, top - 0.4f}); // a thin slice off the top
    ASSERT_TRUE(RunUntil(
        game, [](const json& s) { return s["fire"]["revivePanel"].is_number(); }, 6))
        << State().dump();
    EXPECT_FALSE(ResultLeftOnTheField().empty()) << "the lost cut's result shows while the offer is up";
    game.Wait(0.6f);
    ASSERT_EQ(game.Press("ReviveButton"), "");
    ASSERT_TRUE(RunUntil(
        game, [](const json& s) { return Phase(s, "waiting"); }, 8))
        << State().dump();
    EXPECT_EQ(ResultLeftOnTheField(), std::vector<std::string>{}) << "the new object comes on a clear field";
    EXPECT_TRUE(State()["object"].is_object());
}

} // namespace
