// The endless run in the real game, headless, with no rewarded video to give: it opens from the
// home page, its clock waits for the first swipe, a time-out ends the run, a won cut scores and
// the next object comes with a fresh bar, and the best survives a restart and only rises.
#include "app/GameDriver.h"
#include "app/Harness.h"
#include "gameplay/CuttableObject.h"
#include "gameplay/FloatingText.h"
#include "gameplay/LevelController.h"
#include "gameplay/ResultPresentation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "progress/ProgressStore.h"
#include "screens/FireModeEndPage.h"
#include "screens/PageHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

using driver::json;
using driver::RunUntil;
using driver::State;

namespace
{

struct FireTest : driver::GameTest
{
    FireTest() : GameTest("fire") {}
    // The home scene of a player for whom the endless challenge is open.
    void StartAtHome()
    {
        game.Stop();
        std::string error;
        ASSERT_TRUE(game.Start({.dataDir = dataDir, .scene = "HomeScene", .noVideo = true}, error)) << error;
        game.Wait(0.5f);
        if (State()["dailyReward"].is_object()) // the day's gift comes first
        {
            ASSERT_EQ(game.Press("CollectButton"), "");
            game.Wait(1);
        }
        if (!game::ProgressStore::Get().IsFireModeUnlocked())
            game::ProgressStore::Get().SetFireModeScore(0);
    }
    static json Fire() { return State()["fire"]; }
    static bool Phase(const json& s, const char* phase) { return s["fire"].is_object() && s["fire"]["phase"] == phase; }
    // From the home page into a run whose first object is in place.
    void StartRun()
    {
        ASSERT_EQ(game.Press("PlayEndlessButton"), "") << State().dump();
        ASSERT_TRUE(RunUntil(
            game, [](const json& s) { return Phase(s, "waiting") && s["object"].is_object(); }, 5))
            << State().dump();
        game.Wait(1.5f); // the object slides in
    }
    // Objects on the play field other than the live one (a cut object that should be gone).
    static int StrayObjects()
    {
        const game::LevelController* level = game::LevelController::Find();
        const game::CuttableObject* live = level ? level->GetCurrentObj() : nullptr;
        int strays = 0;
        for (eng::Scene* scene : eng::SceneManager::Get().loadedScenes())
            for (eng::GameObject* root : scene->roots())
                for (game::CuttableObject* o : root->GetComponentsInChildren<game::CuttableObject>())
                    strays += o != live ? 1 : 0;
        return strays;
    }
    // Counts the frames drawn with a stray object on the field from now on.
    void CountStrayFrames()
    {
        std::function<void()>& render = eng::Engine::Get().hooks().render;
        render = [this, draw = render]
        {
            strayFrames += StrayObjects() > 0 ? 1 : 0;
            if (draw)
                draw();
        };
    }
    int strayFrames = 0;
    // A swipe along the live object's perfect cut; runs until the next object is in place.
    void CutPerfectly()
    {
        const json s = State();
        auto point = [](const json& p) { return eng::Vector2{p[0].get<float>(), p[1].get<float>()}; };
        const eng::Vector2 a = point(s["object"]["perfect"][0]), b = point(s["object"]["perfect"][1]);
        const eng::Vector2 d = (b - a).Normalized();
        const int score = s["fire"]["score"];
        game.Swipe(a - d, b + d, 0.1f);
        ASSERT_TRUE(RunUntil(
            game, [score](const json& st) { return st["fire"]["score"] > score && st["cut"].is_null(); }, 6))
            << State().dump();
        game.Wait(0.8f);
    }
    // A swipe far from the object: no cut, but the run's clock starts.
    void SwipeBeside() { game.Swipe({-2.6f, -4.2f}, {2.6f, -4.2f}, 0.1f); }
};

TEST_F(FireTest, TheClockWaitsForTheFirstSwipeAndATimeOutEndsTheRun)
{
    StartAtHome();
    StartRun();
    json f = Fire();
    EXPECT_EQ(f["score"], 0);
    EXPECT_EQ(f["timeText"], "07:00");
    game.Wait(3);
    EXPECT_EQ(Fire()["timeLeft"], 7.0) << "no swipe yet: the bar waits";

    SwipeBeside();
    game.Frames(2);
    EXPECT_EQ(Fire()["phase"], "running") << State().dump();
    game.Wait(3.5f);
    f = Fire();
    EXPECT_NEAR(f["timeLeft"].get<double>(), 3.4, 0.2);
    ASSERT_TRUE(RunUntil(
        game, [](const json& s) { return Phase(s, "ended"); }, 5))
        << State().dump();
    EXPECT_EQ(State()["object"].is_object(), true) << "a time-out leaves the object whole";
    EXPECT_EQ(State()["cut"], nullptr);

    // 1.4 s after the end a new run waits, and the card shows the run that ended.
    ASSERT_TRUE(RunUntil(
        game, [](const json& s) { return Phase(s, "waiting"); }, 2))
        << State().dump();
    f = Fire();
    EXPECT_EQ(f["score"], 0);
    EXPECT_EQ(f["timeLeft"], 7.0);
    EXPECT_EQ(f["revived"], false);
    ASSERT_TRUE(f["endCard"].is_object()) << f.dump();
    EXPECT_EQ(f["endCard"]["score"], 0);
    EXPECT_EQ(f["display"], nullptr) << "behind the card the new run's display waits";
    ASSERT_EQ(game.Press("ReplayButton"), "");
    game.Frames(2);
    EXPECT_EQ(Fire()["endCard"], nullptr);
    EXPECT_EQ(Fire()["phase"], "waiting");
    EXPECT_EQ(Fire()["display"]["score"], "0");
}

TEST_F(FireTest, ACutUnderTheMarkEndsTheRunOnceItsPiecesHaveCountedUp)
{
    StartAtHome();
    StartRun();
    const json before = State();
    float top = -1e9f, left = 1e9f, right = -1e9f;
    for (const auto& p : before["object"]["outline"])
    {
        top = std::max(top, p[1].get<float>());
        left = std::min(left, p[0].get<float>());
        right = std::max(right, p[0].get<float>());
    }
    game.Swipe({left - 1, top - 0.4f}, {right + 1, top - 0.4f}); // a thin slice off the top
    ASSERT_TRUE(RunUntil(
        game, [](const json& s) { return s["cut"].is_object(); }, 2))
        << State().dump();
    EXPECT_EQ(State()["cut"]["win"], false);
    ASSERT_TRUE(RunUntil(
        game, [](const json& s) { return Phase(s, "ended"); }, 4))
        << State().dump();
    EXPECT_EQ(State()["cut"]["finished"], true) << "the run ends once the pieces have counted up";
    EXPECT_EQ(Fire()["score"], 0);
    ASSERT_TRUE(RunUntil(
        game, [](const json& s) { return Phase(s, "waiting"); }, 2))
        << State().dump();
    EXPECT_TRUE(Fire()["endCard"].is_object());
}

TEST_F(FireTest, AWonCutScoresAndTheNextObjectComesWithAFreshBar)
{
    StartAtHome();
    StartRun();
    const int firstBand = Fire()["band"];
    EXPECT_EQ(firstBand, 0);
    CountStrayFrames();
    CutPerfectly();
    json f = Fire();
    EXPECT_EQ(f["score"], 2);
    EXPECT_EQ(f["streak"], 1);
    EXPECT_EQ(f["phase"], "running");
    EXPECT_GT(f["timeLeft"].get<double>(), 5.5) << "seven seconds after a short grace";
    const json buttons = State()["buttons"];
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "HomeButton"), buttons.end())
        << "the HUD's way home is back for the next object";
    CutPerfectly();
    f = Fire();
    EXPECT_EQ(f["score"], 5);
    EXPECT_EQ(f["streak"], 2);
    EXPECT_EQ(f["band"], 1) << "score 5 draws from the second band";
    EXPECT_EQ(f["speedFactor"], 1.0);
    EXPECT_EQ(strayFrames, 0) << "a won object is drawn once the next one is in";
}

TEST_F(FireTest, TheBestSurvivesARestartAndOnlyRises)
{
    struct Run
    {
        int perfectCuts;
        int score;
        int best;
        bool backKey; // home by the back key instead of the card's home button
        bool newBest; // the card says "NEW BEST!": only a score above the best before the run
    };
    const Run runs[] = {{2, 5, 5, false, true}, {1, 2, 5, true, false}, {2, 5, 5, false, false}};
    StartAtHome();
    for (const Run& r : runs)
    {
        SCOPED_TRACE(r.score);
        StartRun();
        for (int i = 0; i < r.perfectCuts; ++i)
            CutPerfectly();
        ASSERT_TRUE(RunUntil(
            game, [](const json& s) { return Phase(s, "ended"); }, 9))
            << State().dump();
        EXPECT_EQ(Fire()["best"], r.best);
        ASSERT_TRUE(RunUntil(
            game, [](const json& s) { return s["fire"]["endCard"].is_object(); }, 3));
        EXPECT_EQ(Fire()["endCard"]["score"], r.score);
        EXPECT_EQ(Fire()["endCard"]["best"], r.best);
        EXPECT_EQ(Fire()["display"], nullptr) << "the card's score is the one that shows";
        const game::FireModeEndPage* card =
            game::PageHandler::Find() ? game::PageHandler::Find()->GetMenu<game::FireModeEndPage>() : nullptr;
        ASSERT_TRUE(card && card->parts().newBestBadge);
        EXPECT_EQ(card->parts().newBestBadge->activeSelf(), r.newBest);
        if (r.backKey)
            eng::Input::InjectBackKey();
        else
            ASSERT_EQ(game.Press("HomeButton"), "");
        ASSERT_TRUE(RunUntil(
            game, [](const json& s) { return s["home"].is_object(); }, 4))
            << State().dump();
        EXPECT_EQ(State()["home"]["endlessBest"], r.best);
    }
    StartAtHome(); // the program again, from its save
    EXPECT_EQ(State()["home"]["endlessBest"], 5);
    EXPECT_EQ(game::ProgressStore::Get().GetBestFireModeScore(), 5);
}

TEST_F(FireTest, TheInGameScreenNamesItsModeAndTheNameFollowsTheMode)
{
    StartAtHome();
    StartRun();
    EXPECT_EQ(State()["modeText"], "ENDLESS CHALLENGE");
    ASSERT_EQ(game.Press("HomeButton"), "");
    ASSERT_TRUE(RunUntil(
        game, [](const json& s) { return s["home"].is_object(); }, 4))
        << State().dump();
    EXPECT_EQ(State()["modeText"], nullptr) << "no in-game screen";
    ASSERT_EQ(game.Press("PlayLevelButton"), "");
    ASSERT_TRUE(RunUntil(
        game, [](const json& s) { return s["mode"] == "ClassicMode" && s["object"].is_object(); }, 5))
        << State().dump();
    EXPECT_EQ(State()["modeText"], "CLASSIC");
    EXPECT_EQ(State()["fire"], nullptr);
}

} // namespace

TEST_F(FireTest, ACutCountsUpAtOnceWithOneChimeAndAStarPopupThatReadsTheSmallerShare)
{
    StartAtHome();
    StartRun();
    // The perfect line moved aside so the smaller piece is about 46.5 %: a one-star win. Moving
    // the line by d changes the share by about chord * d / area.
    const json placed = State();
    auto point = [](const json& p) { return eng::Vector2{p[0].get<float>(), p[1].get<float>()}; };
    float area = 0;
    const json& outline = placed["object"]["outline"];
    for (size_t i = 0; i < outline.size(); ++i)
    {
        const eng::Vector2 p = point(outline[i]), q = point(outline[(i + 1) % outline.size()]);
        area += p.x * q.y - q.x * p.y;
    }
    area = std::fabs(area) / 2;
    const eng::Vector2 a = point(placed["object"]["perfect"][0]), b = point(placed["object"]["perfect"][1]);
    const eng::Vector2 d = (b - a).Normalized(), side{-d.y, d.x};
    const eng::Vector2 shift = side * (0.035f * area / (b - a).Magnitude());
    game.Swipe(a - d + shift, b + d + shift, 0.1f);

    const game::ResultPresentation* result = game::LevelController::Find()->result();
    ASSERT_TRUE(result);
    int popupsSeen = 0;
    for (long f = 0; f < game.FramesFor(2.5f); ++f)
    {
        game.Frame();
        const json st = State();
        const json& sounds = st["sounds"];
        EXPECT_LE(std::count_if(sounds.begin(), sounds.end(),
                                [](const json& n) { return n.get<std::string>().rfind("GotSatr", 0) == 0; }),
                  1)
            << "frame " << f << ": " << sounds.dump();
        if (!st["cut"].is_object() || !st["labels"].is_array())
            continue;
        const float part1 = st["cut"]["part1"].get<float>();
        const std::string smaller = st["labels"][part1 <= 50 ? 0 : 1];
        for (const game::FloatingText* popup : {result->starPopup(0), result->starPopup(1), result->starPopup(2)})
            if (popup && popup->gameObject()->activeInHierarchy() && popup->textObject() &&
                popup->textObject()->activeInHierarchy() && popup->text())
            {
                ++popupsSeen;
                EXPECT_EQ(popup->text()->text(), smaller) << "frame " << f << ", labels " << st["labels"].dump();
            }
    }
    EXPECT_TRUE(State()["cut"].is_object() || Fire()["score"] > 0) << State().dump();
    EXPECT_GT(popupsSeen, 0) << "the won cut shows its star";
}
