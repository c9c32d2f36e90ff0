// The daily challenge's board against the leaderboard server on 127.0.0.1: a signed-in
// player's run goes to the day's board "daily-YYYY-MM-DD" and its card shows the day's rank
// among the players there; and the server's rule for daily boards (a week's dates, the stars a
// run can reach).
#include "app/DailyDriver.h"
#include "framework/TextCatalog.h"
#include "gameplay/DailyTexts.h"
#include "progress/DailyChallenge.h"
#include "progress/GameClock.h"
#include "screens/LeaderboardPage.h"
#include "screens/PageHandler.h"
#include "services/GamesService.h"
#include "support/TempDir.h"
#include "tools/leaderboard/DailyBoardRule.h"
#include "tools/leaderboard/LeaderboardServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace
{

using driver::Daily;
using driver::json;
using tools::DailyBoardRule;
using tools::DailyReport;

// The daily board rule is checked first on its own, as a table of board names and scores judged
// against a fixed day, and then through a running leaderboard server. The fixture seeds that
// server with three players, sets server and game to the same date, and starts the game against
// it. One test plays a daily run and follows its score to the server and its rank back to the end
// card; the other posts scores over HTTP to see which ones are refused.
TEST(DailyBoardRule, TakesAWeeksDatesAndTheStarsARunCanReach)
{
    // The day comes from a board name and not from the real clock, so the verdicts below stay the
    // same whenever the test runs. From here 24 April is 7 days back and still taken, 23 April is
    // 8 days back and refused.
    const long today = *DailyBoardRule::BoardDay("daily-2027-05-01");
    const struct
    {
        const char* board;
        std::int64_t score;
        DailyReport verdict;
    } cases[] = {
        {"LB_TOP_STAR", 5000, DailyReport::NotDaily},
        {"daily-2027-05-01", 0, DailyReport::Taken},
        {"daily-2027-05-01", DailyBoardRule::MAX_SCORE, DailyReport::Taken},
        {"daily-2027-05-01", DailyBoardRule::MAX_SCORE + 1, DailyReport::OutOfBounds},
        {"daily-2027-04-24", 10, DailyReport::Taken},       // a week ago
        {"daily-2027-04-23", 10, DailyReport::OutOfWindow}, // older
        {"daily-2027-05-02", 10, DailyReport::Taken},       // a player already in tomorrow
        {"daily-2027-05-03", 10, DailyReport::OutOfWindow},
        {"daily-2027-02-30", 10, DailyReport::OutOfWindow}, // no such date
        {"daily-", 10, DailyReport::OutOfWindow},
        {"daily-2027-05-01-extra", 10, DailyReport::OutOfWindow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DailyBoardRule::Judge(c.board, c.score, today), c.verdict) << c.board << " " << c.score;
    // Expiry uses the same edge as the reports: 8 days old is expired, 7 is not. A board without a
    // daily name does not expire by date.
    EXPECT_TRUE(DailyBoardRule::Expired("daily-2027-04-23", today));
    EXPECT_FALSE(DailyBoardRule::Expired("daily-2027-04-24", today));
    EXPECT_FALSE(DailyBoardRule::Expired("LB_TOP_STAR", today));
}

struct DailyBoardTest : ::testing::Test
{
    Harness game;
    std::filesystem::path dir;
    std::unique_ptr<tools::LeaderboardServer> boards;
    static constexpr const char* kBoard = "daily-2027-05-01";

    void SetUp() override
    {
        dir = testsupport::MakeTempDir("dailyboard");
        ASSERT_FALSE(dir.empty());
        // Three others played the day already: 2, 4 and 110 stars.
        boards = std::make_unique<tools::LeaderboardServer>(
            tools::LeaderboardServerOptions{.database = (dir / "boards.db").string()});
        // Must be the same date as the game clock set below. The server judges reports against its
        // own day, while the run is played on the game's day, so a gap between them could turn a
        // good score away.
        boards->serverDay = *DailyBoardRule::BoardDay(kBoard);
        ASSERT_TRUE(boards->Start());
        for (int score : {2, 4, 110})
            boards->AddPlayer("P" + std::to_string(score), {{kBoard, score}});
        // Set before the game starts, so it comes up on the pinned date from its first frame.
        game::GameClock::SetNow(game::GameClock::LocalDate(2027, 5, 1));
        std::string error;
        ASSERT_TRUE(game.Start({.dataDir = (dir / "data").string(),
                                .scene = "HomeScene",
                                .settings = {{"leaderboard_url", boards->Url()}, {"games_player_name", "Mira"}},
                                .noVideo = true},
                               error))
            << error;
        game.Wait(1.0f);
        // Press gives back an empty string when it worked, so the extra second is spent only if
        // there was a reward to collect.
        if (game.Press("CollectButton").empty())
            game.Wait(1.0f);
    }
    void TearDown() override
    {
        // The game stops before the server it talks to goes away. The clock override is static and
        // would carry over into later tests, so it is cleared too.
        game.Stop();
        boards.reset();
        game::GameClock::SetNow(std::nullopt);
        std::error_code ec;
        // With the error code a failed removal does not throw out of the teardown.
        std::filesystem::remove_all(dir, ec);
    }
    // Frames with a short sleep between them, so the network can answer; bounded.
    template <class Pred> bool RunUntil(Pred done, double seconds = 10)
    {
        // The limit is in real time, because the server answers in real time however fast the
        // frames run.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end)
        {
            game.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so a condition met by the very last frame still counts.
        return done();
    }
};

TEST_F(DailyBoardTest, ASignedInRunGoesToTheDaysBoardAndItsCardShowsTheRank)
{
    // The leaderboard button signs in, then shows the boards; back home.
    ASSERT_EQ(game.Press("LeaderboardButton"), "");
    // Signing in comes before the run, since the score is later looked up under the signed-in
    // player's id.
    ASSERT_TRUE(RunUntil([] { return game::GamesService::Get().Authenticated(); }));
    ASSERT_TRUE(RunUntil([] { return game::PageHandler::Find()->IsMenuEnabled<game::LeaderboardPage>(); }));
    game.Wait(1.0f);
    ASSERT_EQ(game.Press("BackButton"), "");
    ASSERT_TRUE(RunUntil([] { return driver::Pressable(driver::State(), "DailyChallengeButton"); }));

    ASSERT_TRUE(driver::EnterDaily(game));
    driver::PlayDailyRun(game);
    const int stars = Daily()["endCard"]["stars"];
    // The rank checked below holds only while the run lands strictly between 4 and 110: the order
    // is then 110, this run, 4, 2, which makes it second.
    ASSERT_GT(stars, 4) << "a perfect run beats the day's two weaker players";
    ASSERT_LT(stars, 110);
    // The rank stays 0 until the server has answered, so the frames go on until it changes.
    ASSERT_TRUE(RunUntil([] { return Daily()["endCard"]["rank"] != 0; })) << driver::State().dump();
    EXPECT_EQ(Daily()["endCard"]["rank"], 2);
    EXPECT_EQ(Daily()["endCard"]["rankText"], fw::Tr(game::DailyTexts::kRank, {"2"}));
    EXPECT_EQ(boards->Best(kBoard, game::GamesService::Get().client().PlayerId()), stars);
    httplib::Client http(boards->Url());
    const auto top = http.Get(std::string("/boards/") + kBoard);
    ASSERT_TRUE(top);
    const nlohmann::json view = nlohmann::json::parse(top->body);
    // The three seeded players and this one; index 1 in the list is second place.
    EXPECT_EQ(view["players"], 4);
    EXPECT_EQ(view["top"][1]["name"], "Mira");
    EXPECT_EQ(view["top"][1]["score"], stars);
}

TEST_F(DailyBoardTest, TheServerRefusesADailyBoardOutOfItsWeekOrBeyondARunsReach)
{
    httplib::Client http(boards->Url());
    const std::string token = [&]
    {
        const auto r = http.Post("/signin", R"({"name":"X","silent":false})", "application/json");
        // The result is tested before its status is read, because a request that got no response
        // has none. Failure gives an empty token, which the assertion below catches.
        return r && r->status == 200 ? nlohmann::json::parse(r->body)["token"].get<std::string>() : std::string();
    }();
    ASSERT_FALSE(token.empty());
    // The submission id joins board and score, so each report in this test has a different one. No
    // response gives -1, which matches none of the expected statuses.
    auto report = [&](const std::string& board, int score)
    {
        const nlohmann::json doc = {
            {"token", token}, {"board", board}, {"score", score}, {"submission", board + std::to_string(score)}};
        const auto r = http.Post("/scores", doc.dump(), "application/json");
        return r ? r->status : -1;
    };
    EXPECT_EQ(report(kBoard, 50), 200);
    EXPECT_EQ(report(kBoard, 121), 400);
    // 1 April lies 30 days before the server's day, so 5 stars are refused for the date and not
    // for the score.
    EXPECT_EQ(report("daily-2027-04-01", 5), 400);
    EXPECT_EQ(report("LB_TOP_STAR", 500), 200) << "other boards keep their own rules";
    EXPECT_EQ(report("daily-someday", 5), 404) << "a board the game does not have";
    const auto old = http.Get("/boards/daily-2027-04-01");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->status, 404) << "a board older than a week is no longer kept";
}

} // namespace
