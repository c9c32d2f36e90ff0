// The home page's leaderboard and rate buttons in the real game, against the leaderboard server
// on 127.0.0.1: sign-in first (refused: nothing opens), then the leaderboard page with the three
// boards, the player's rank and best and the players around; signing out and in on the page.
#include "app/Harness.h"
#include "platform/core/Log.h"
#include "platform/io/AppServices.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progress/Leaderboards.h"
#include "screens/HomePage.h"
#include "screens/LeaderboardPage.h"
#include "screens/PageHandler.h"
#include "services/GamesService.h"
#include "support/TempDir.h"
#include "tools/leaderboard/LeaderboardServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace
{

using game::LeaderboardPage;

std::string TextOf(const eng::Ref<eng::Text>& t) { return t ? t->text() : "<none>"; }

struct LeaderboardPageTest : ::testing::Test
{
    Harness game;
    std::filesystem::path dir;
    std::unique_ptr<tools::LeaderboardServer> boards;

    void SetUp() override
    {
        dir = testsupport::MakeTempDir("lbpage");
        ASSERT_FALSE(dir.empty());
        boards = std::make_unique<tools::LeaderboardServer>(
            tools::LeaderboardServerOptions{.database = (dir / "boards.sqlite").string()});
        // Ten other players on each board: scores 10, 20, ... 100.
        for (int i = 1; i <= 10; ++i)
            ASSERT_FALSE(
                boards
                    ->AddPlayer("P" + std::to_string(i),
                                {{"LB_TOP_STAR", 10 * i}, {"LB_TOP_CROWN", 10 * i}, {"LB_TOP_FIRE_MODE", 10 * i}})
                    .empty());
        ASSERT_TRUE(boards->Start());
        std::string error;
        ASSERT_TRUE(game.Start({.dataDir = (dir / "data").string(),
                                .scene = "HomeScene",
                                .settings = {{"leaderboard_url", boards->Url()},
                                             {"store_page_url", "https://store.example/tovara"},
                                             {"games_player_name", "Mira"},
                                             {"LB_TOP_STAR", "55"},
                                             {"LB_TOP_CROWN", "5"},
                                             {"LB_TOP_FIRE_MODE", "100"}}},
                               error))
            << error;
        game.Wait(1.5f);
        // The first visit of the day to the home scene offers the day's free hint first.
        if (game.Press("CollectButton").empty())
            game.Wait(1.0f);
    }
    void TearDown() override
    {
        game.Stop();
        boards.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Frames with a short sleep between them, so the network can answer; bounded.
    template <class Pred> bool RunUntil(Pred done, double seconds = 10)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end)
        {
            game.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    static LeaderboardPage* Page() { return game::PageHandler::Find()->GetMenu<LeaderboardPage>(); }
    static bool PageOpen() { return game::PageHandler::Find()->IsMenuEnabled<LeaderboardPage>(); }
    static game::GamesService& Games() { return game::GamesService::Get(); }
    // Signed in, and the page has shown it and has every board's answer.
    bool Loaded()
    {
        return RunUntil(
            []
            {
                return PageOpen() && Games().Authenticated() &&
                       TextOf(Page()->parts().accountText) == "Signed in as Mira" && Page()->Loading() == 0;
            });
    }
    // A board's rows as "rank name score", the player's own marked with '*'.
    static std::vector<std::string> Rows(int board)
    {
        std::vector<std::string> out;
        for (const LeaderboardPage::Row& r : Page()->parts().boards[static_cast<size_t>(board)].rows)
            if (r.root && r.root->activeInHierarchy())
                out.push_back(TextOf(r.rank) + " " + TextOf(r.name) + " " + TextOf(r.score) +
                              (r.highlight && r.highlight->enabled() ? "*" : ""));
        return out;
    }
};

TEST_F(LeaderboardPageTest, RateButtonOpensTheStorePage)
{
    eng::AppServices::Get().ClearOpenedURLs();
    ASSERT_EQ(game.Press("RateButton"), "");
    EXPECT_EQ(eng::AppServices::Get().OpenedURLs(), (std::vector<std::string>{"https://store.example/tovara"}));
}

TEST_F(LeaderboardPageTest, TheLeaderboardButtonSignsInThenShowsTheThreeBoards)
{
    boards->refuseSignIn = true;
    ASSERT_EQ(game.Press("LeaderboardButton"), "");
    ASSERT_TRUE(RunUntil([] { return !Games().Authenticating(); }));
    game.Frames(30);
    EXPECT_FALSE(PageOpen()) << "a refused sign-in opens nothing";
    EXPECT_TRUE(game::PageHandler::Find()->IsCurrMenu(typeid(game::HomePage)));

    boards->refuseSignIn = false;
    ASSERT_EQ(game.Press("LeaderboardButton"), "");
    ASSERT_TRUE(Loaded());
    LeaderboardPage* page = Page();
    // The bests the game held from its launch reached the server before the boards were read.
    const struct
    {
        const char* best;
        const char* status;
        std::vector<std::string> rows;
    } expected[] = {
        {"BEST 55", "RANK 6 OF 11", {"4 P7 70", "5 P6 60", "6 Mira 55*", "7 P5 50", "8 P4 40"}},
        {"BEST 5", "RANK 11 OF 11", {"9 P2 20", "10 P1 10", "11 Mira 5*"}},
        {"BEST 100", "RANK 2 OF 11", {"1 P10 100", "2 Mira 100*", "3 P9 90", "4 P8 80"}}, // ties: the earlier first
    };
    for (int b = 0; b < LeaderboardPage::kBoards; ++b)
    {
        SCOPED_TRACE(page->parts().boards[static_cast<size_t>(b)].id);
        EXPECT_EQ(TextOf(page->parts().boards[static_cast<size_t>(b)].best), expected[b].best);
        EXPECT_EQ(TextOf(page->parts().boards[static_cast<size_t>(b)].status), expected[b].status);
        EXPECT_EQ(Rows(b), expected[b].rows);
    }

    // Signed out, the page shows the bests kept on this device and offers to sign in again.
    ASSERT_EQ(game.Press("SignOutButton"), "");
    EXPECT_FALSE(Games().Authenticated());
    EXPECT_EQ(TextOf(page->parts().accountText), "Not signed in");
    EXPECT_EQ(Rows(0), (std::vector<std::string>{"- Mira 55*"}));
    EXPECT_EQ(TextOf(page->parts().boards[0].status), "Sign in to see where you stand");
    ASSERT_EQ(game.Press("SignInButton"), "");
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(TextOf(page->parts().boards[0].status), "RANK 6 OF 11");
    EXPECT_EQ(boards->ReportsTaken(), 3) << "each best reached its board once";

    ASSERT_EQ(game.Press("BackButton"), "");
    ASSERT_TRUE(RunUntil([] { return !PageOpen(); }));
    EXPECT_TRUE(game::PageHandler::Find()->IsCurrMenu(typeid(game::HomePage)));
}

TEST_F(LeaderboardPageTest, ABoardThatCannotBeReadShowsTheLocalBestAndSaysSo)
{
    boards->failBoards = true;
    ASSERT_EQ(game.Press("LeaderboardButton"), "");
    ASSERT_TRUE(Loaded());
    LeaderboardPage* page = Page();
    for (int b = 0; b < LeaderboardPage::kBoards; ++b)
    {
        SCOPED_TRACE(page->parts().boards[static_cast<size_t>(b)].id);
        EXPECT_EQ(TextOf(page->parts().boards[static_cast<size_t>(b)].status), "The board cannot be reached now");
        EXPECT_TRUE(Rows(b).empty());
    }
    EXPECT_EQ(TextOf(page->parts().boards[0].best), "BEST 55");
    EXPECT_TRUE(std::ranges::any_of(eng::RecentLog(), [](const std::string& l)
                                    { return l.find("Leaderboard LB_TOP_STAR: ") != std::string::npos; }))
        << "the reason is logged";

    // The next refresh, with the boards back, fills them.
    boards->failBoards = false;
    ASSERT_EQ(game.Press("SignOutButton"), "");
    ASSERT_EQ(game.Press("SignInButton"), "");
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(TextOf(page->parts().boards[0].status), "RANK 6 OF 11");
}

TEST_F(LeaderboardPageTest, TheNextLaunchSignsInSilentlyAndItsBestsReachTheServer)
{
    ASSERT_EQ(game.Press("LeaderboardButton"), "");
    ASSERT_TRUE(Loaded());
    const std::string id = Games().client().PlayerId();
    ASSERT_FALSE(id.empty());
    ASSERT_EQ(boards->Best("LB_TOP_STAR", id), 55);
    game.Stop();
    game::Leaderboards::SetService(nullptr); // a new process starts with no service attached

    // The next launch, through the game's own start scene, holds a better best; nothing is
    // pressed.
    std::string error;
    ASSERT_TRUE(game.Start({.dataDir = (dir / "data").string(),
                            .settings = {{"leaderboard_url", boards->Url()},
                                         {"games_player_name", "Mira"},
                                         {"LB_TOP_STAR", "66"},
                                         {"LB_TOP_CROWN", "5"},
                                         {"LB_TOP_FIRE_MODE", "100"}}},
                           error))
        << error;
    EXPECT_TRUE(RunUntil([&] { return boards->Best("LB_TOP_STAR", id) == 66; }))
        << "the launch's silent sign-in and its bests arrived";
    EXPECT_TRUE(Games().Authenticated());
}

} // namespace
