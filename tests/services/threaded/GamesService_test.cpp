// The games service over the real leaderboard server: scores held while signed out, one
// report per board after sign-in, failed reports retried at the next launch and never counted
// twice, sign-in refused or too slow, the leaderboard screen after a sign-in; and the local
// board file when no server is set.
#include "services/threaded/ServicesFixture.h"

#include "platform/online/GamesClient.h"
#include "services/GamesService.h"
#include "tools/leaderboard/LeaderboardServer.h"

#include <fstream>
#include <thread>

namespace
{

// Runs the games service, a singleton, against a leaderboard server in the same process, and
// compares what the server's boards hold with what the service still keeps to send. Launch gives
// the service a new client and resets its run, while the stored settings carry over, so one test
// can play several starts of the game. Tests submit and sign in, wait in Settle, then read both
// sides. The service outlives the fixture, so TearDown hands it back the shared client before the
// fixture's own is destroyed.
class GamesServiceTest : public ServicesTest
{
  protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its server.
        ASSERT_TRUE(boards.Start());
        eng::Settings::Get().SetString("leaderboard_url", boards.Url());
        Launch();
    }
    void TearDown() override
    {
        g().UseClient(&eng::GamesClient::Get());
        g().NewLaunch();
        ServicesTest::TearDown();
    }
    static game::GamesService& g() { return game::GamesService::Get(); }
    // A new run of the game: this run's sign-in and reports under way are gone.
    void Launch(eng::GamesClientOptions options = {.signInTimeoutMs = 500})
    {
        // Assigning destroys the previous client while the service was last given that one, so
        // nothing may use the service until the next line has run.
        client = std::make_unique<eng::GamesClient>(web, options);
        g().UseClient(client.get());
        g().NewLaunch();
        // Counts openings in this launch only.
        opened = 0;
        g().SetLeaderboardOpener([this] { ++opened; });
    }
    bool SignIn()
    {
        g().Authenticate(false);
        // Waits for the attempt to end, then asks how it ended. False can therefore mean refused,
        // timed out in the client, or still running when RunUntil gave up.
        return RunUntil([] { return !g().Authenticating(); }) && g().Authenticated();
    }
    // Waits until nothing is left to do. All four conditions must hold in the same check, because
    // one piece of work starts another: a sign-in that ends sends the held scores, so looking at
    // the sign-in alone would return too early.
    bool Settle()
    {
        return RunUntil(
            [this]
            {
                return !g().Authenticating() && g().ReportsInFlight() == 0 && web.Pending() == 0 &&
                       eng::MainThreadQueue::Get().Pending() == 0;
            });
    }
    // Asks the server object directly and not through the service, so it shows what arrived and
    // not what the game believes it sent.
    std::optional<std::int64_t> Best(const std::string& board) { return boards.Best(board, client->PlayerId()); }

    tools::LeaderboardServer boards;
    std::unique_ptr<eng::GamesClient> client;
    int opened = 0;
};

TEST_F(GamesServiceTest, ScoresHeldWhileSignedOutReachTheBoardAsOneReportOfTheBest)
{
    g().SubmitLeaderboard("LB_TOP_STAR", 10);
    g().SubmitLeaderboard("LB_TOP_STAR", 30);
    // Lower than the 30 before it, so it must not replace the held score.
    g().SubmitLeaderboard("LB_TOP_STAR", 20);
    g().SubmitLeaderboard("LB_TOP_CROWN", 2);
    EXPECT_EQ(g().HeldScores(), (std::map<std::string, int>{{"LB_TOP_CROWN", 2}, {"LB_TOP_STAR", 30}}));
    EXPECT_EQ(server.Seen().size(), 0u);
    ASSERT_TRUE(SignIn());
    ASSERT_TRUE(Settle());
    // Four submissions on two boards make two reports, since only the best of each board is held.
    EXPECT_EQ(boards.ReportsTaken(), 2);
    EXPECT_EQ(Best("LB_TOP_STAR"), 30);
    EXPECT_EQ(Best("LB_TOP_CROWN"), 2);
    EXPECT_TRUE(g().HeldScores().empty());

    // Signed in: straight to the board; a score the board has already is not sent again.
    g().SubmitLeaderboard("LB_TOP_STAR", 30);
    // Only this one goes out: 30 is already confirmed, so the count rises from 2 to 3 and not to
    // 4.
    g().SubmitLeaderboard("LB_TOP_STAR", 31);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(boards.ReportsTaken(), 3);
    EXPECT_EQ(Best("LB_TOP_STAR"), 31);

    // What the leaderboard page shows comes back from the server.
    std::optional<eng::LeaderboardView> view;
    g().LoadBoard("LB_TOP_STAR",
                  [&](bool ok, const eng::LeaderboardView& v, const std::string&)
                  {
                      if (ok)
                          view = v;
                  });
    // A failed load leaves the view empty, so it ends as a timeout here.
    ASSERT_TRUE(RunUntil([&] { return view.has_value(); }));
    ASSERT_TRUE(view->me);
    EXPECT_EQ(view->me->rank, 1);
    EXPECT_EQ(view->me->score, 31);
    EXPECT_EQ(view->players, 1);
    EXPECT_EQ(view->nearby.size(), 1u);
}

TEST_F(GamesServiceTest, AFailedReportIsSentAfterTheNextLaunchesSignInAndOnlyOnce)
{
    ASSERT_TRUE(SignIn());
    // Switched on after the sign-in, so that only the report fails.
    boards.failReports = true;
    g().SubmitLeaderboard("LB_TOP_FIRE_MODE", 40);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Logged("failed (")) << "the failure is logged";
    EXPECT_EQ(g().HeldScores().at("LB_TOP_FIRE_MODE"), 40);
    ASSERT_TRUE(eng::Settings::Get().Save());
    // Reads the settings back from the file, so the held score checked below must have been
    // written out and not just kept in memory.
    eng::Settings::Get().Reload();

    boards.failReports = false;
    Launch();
    EXPECT_EQ(g().HeldScores().at("LB_TOP_FIRE_MODE"), 40) << "kept across the launch";
    g().TrySilentSignIn(); // this player signed in before, so it works silently
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(g().Authenticated());
    EXPECT_EQ(Best("LB_TOP_FIRE_MODE"), 40);
    // The refused report of the first launch is not in this count.
    EXPECT_EQ(boards.ReportsTaken(), 1);

    // The next launch resubmits the same local best: nothing goes out.
    Launch();
    g().SubmitLeaderboard("LB_TOP_FIRE_MODE", 40);
    g().TrySilentSignIn();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(boards.ReportsTaken(), 1);
}

TEST_F(GamesServiceTest, AReportWhoseAnswerIsLostIsSentAgainAndCountsOnce)
{
    // The client gives up after 300 ms and the server takes the report at about 600 ms, so the
    // score arrives but its answer does not.
    Launch({.signInTimeoutMs = 500, .requestTimeoutMs = 300});
    ASSERT_TRUE(SignIn());
    boards.reportDelayMs = 600; // the server takes the report after the game has given up
    g().SubmitLeaderboard("LB_TOP_CROWN", 12);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(g().HeldScores().at("LB_TOP_CROWN"), 12);
    // The late report has to be counted before the relaunch. Otherwise the second report might be
    // the first to arrive, and the test would show nothing about duplicates.
    ASSERT_TRUE(RunUntil([&] { return boards.ReportsTaken() == 1; }, 5));

    boards.reportDelayMs = 0;
    Launch();
    g().TrySilentSignIn();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(g().HeldScores().empty()) << "the server's answer to the second report confirms it";
    EXPECT_EQ(boards.ReportsTaken(), 1) << "the same submission is not counted twice";
    EXPECT_EQ(Best("LB_TOP_CROWN"), 12);
}

TEST_F(GamesServiceTest, ABoardAskedForWhileAReportIsUnderWayShowsTheReport)
{
    ASSERT_TRUE(SignIn());
    // Slow enough that a board read sent at once would be answered before the 12 is in, leaving
    // the player's own entry empty.
    boards.reportDelayMs = 300;
    g().SubmitLeaderboard("LB_TOP_STAR", 12);
    std::optional<eng::LeaderboardView> view;
    g().LoadBoard("LB_TOP_STAR",
                  [&](bool ok, const eng::LeaderboardView& v, const std::string&)
                  {
                      if (ok)
                          view = v;
                  });
    ASSERT_TRUE(RunUntil([&] { return view.has_value(); }));
    ASSERT_TRUE(view->me) << "the board was read before the report reached it";
    EXPECT_EQ(view->me->score, 12);
}

TEST_F(GamesServiceTest, TheLeaderboardButtonSignsInFirstAndOpensTheBoardOnlyOnSuccess)
{
    // The slow case takes 2000 ms against the 500 ms sign-in limit that Launch sets by default.
    struct
    {
        const char* name;
        bool refuse;
        int delayMs;
        bool opens;
    } cases[] = {
        {"refused", true, 0, false},
        {"too slow", false, 2000, false},
        {"accepted", false, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Launch();
        boards.refuseSignIn = c.refuse;
        boards.signInDelayMs = c.delayMs;
        // A held score survives Launch, so the 5 from a failed round is still there when the next
        // round submits it again. The accepted round, which comes last, empties it.
        g().SubmitLeaderboard("LB_TOP_STAR", 5);
        g().ShowLeaderboardUI();
        EXPECT_EQ(opened, 0);
        EXPECT_TRUE(g().OpensLeaderboardAfterSignIn());
        ASSERT_TRUE(Settle());
        EXPECT_EQ(g().Authenticated(), c.opens);
        EXPECT_EQ(opened, c.opens ? 1 : 0);
        // The wish to open the board is dropped after a failed sign-in too, so a later sign-in
        // does not bring the screen up unasked.
        EXPECT_FALSE(g().OpensLeaderboardAfterSignIn());
        EXPECT_EQ(g().HeldScores().count("LB_TOP_STAR"), c.opens ? 0u : 1u) << "kept until it is sent";
    }
    // The last round left the player signed in with one opening counted, and there was no Launch
    // since, so this makes two.
    g().ShowLeaderboardUI(); // signed in: opens at once
    EXPECT_EQ(opened, 2);
}

TEST_F(GamesServiceTest, RepeatedSignInRequestsAreIgnored)
{
    // Keeps the first sign-in under way while the next two calls come in.
    boards.signInDelayMs = 200;
    g().Authenticate(true);
    g().Authenticate(true);
    g().TrySilentSignIn();
    EXPECT_TRUE(Logged("Ignoring repeated call to Authenticate()."));
    ASSERT_TRUE(Settle());
    g().SignOut();
    g().Authenticate(true); // an automatic attempt is made once per run
    EXPECT_FALSE(g().Authenticating());
}

TEST_F(GamesServiceTest, WithoutAServerTheBoardsLiveInAFileInTheDataFolder)
{
    // Removes the address that SetUp stored; the Launch after it makes a client that starts
    // without one.
    eng::Settings::Get().DeleteKey("leaderboard_url");
    Launch();
    g().TrySilentSignIn();
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(g().Authenticated()) << "never signed in before: silent sign-in fails";
    g().SubmitLeaderboard("LB_TOP_CROWN", 7);
    ASSERT_TRUE(SignIn());
    ASSERT_TRUE(Settle());
    std::ifstream f(m_dir / eng::GamesClient::LOCAL_FILE);
    // With exceptions turned off, a missing or broken file gives a discarded value, and the
    // FromJson check below reports it.
    const auto doc = nlohmann::json::parse(f, nullptr, false);
    eng::LeaderboardBook book;
    ASSERT_TRUE(book.FromJson(doc));
    EXPECT_EQ(book.Best("LB_TOP_CROWN", client->PlayerId()), 7);
    EXPECT_TRUE(g().HeldScores().empty());
}

TEST_F(GamesServiceTest, ABoardThatLostConfirmedScoresGetsTheGamesBestsAgain)
{
    ASSERT_TRUE(SignIn());
    g().SubmitLeaderboard("LB_TOP_STAR", 30);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Best("LB_TOP_STAR"), 30);

    // The studio starts its boards afresh: the server no longer knows the player or the score.
    tools::LeaderboardServer fresh;
    ASSERT_TRUE(fresh.Start());
    eng::Settings::Get().SetString("leaderboard_url", fresh.Url());
    Launch();
    // On the old server this same resubmission would send nothing, as 30 was confirmed there. What
    // counts is what the server signed in to holds.
    g().SubmitLeaderboard("LB_TOP_STAR", 30); // the launch-time resubmission of the local best
    ASSERT_TRUE(SignIn());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(fresh.Best("LB_TOP_STAR", client->PlayerId()), 30) << "sent again where the server holds less";
}

TEST_F(GamesServiceTest, TheSecretStaysInTheDataFolderAndOutOfTheLog)
{
    ASSERT_TRUE(SignIn());
    std::ifstream f(m_dir / eng::GamesClient::IDENTITY_FILE);
    const auto doc = nlohmann::json::parse(f, nullptr, false);
    // Has to be fatal, because indexing a value that is not an object throws. The file keeps one
    // secret and player id under each server address.
    ASSERT_TRUE(doc.is_object());
    const std::string secret = doc["servers"][boards.Url()]["secret"];
    EXPECT_EQ(secret.size(), 64u);
    EXPECT_EQ(doc["servers"][boards.Url()]["player"], client->PlayerId());
    EXPECT_FALSE(Logged(secret));
    const auto perms = std::filesystem::status(m_dir / eng::GamesClient::IDENTITY_FILE).permissions();
    // Only the group and other bits are tested: mode 0600 leaves nothing after the mask, while
    // 0644 leaves 0044 and fails.
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);

    // The next launch signs in silently with it.
    Launch();
    g().TrySilentSignIn();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(g().Authenticated());
}

TEST_F(GamesServiceTest, AReportAfterTheSessionRanOutSignsInAgainAndArrives)
{
    tools::LeaderboardServer brief({.sessionSeconds = 1});
    ASSERT_TRUE(brief.Start());
    eng::Settings::Get().SetString("leaderboard_url", brief.Url());
    Launch();
    ASSERT_TRUE(SignIn());
    std::this_thread::sleep_for(std::chrono::milliseconds(2100)); // the session's second has passed
    brief.sessionSeconds = 3600; // the next session outlasts the test, however slow the machine
    // The test does not sign in again itself, so the service and its client must renew the session
    // and still deliver this report.
    g().SubmitLeaderboard("LB_TOP_CROWN", 9);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(brief.Best("LB_TOP_CROWN", client->PlayerId()), 9);
    EXPECT_TRUE(g().Authenticated()) << "signed in again with the kept secret";
    EXPECT_TRUE(g().HeldScores().empty());
}

TEST(GamesClientAddress, ASecretGoesOnlyOverHttpsOrToThisMachine)
{
    const struct
    {
        const char* url;
        bool safe;
    } cases[] = {
        {"https://boards.example", true}, {"http://127.0.0.1:8787", true},  {"http://localhost", true},
        {"HTTP://[::1]:9/x", true},       {"http://boards.example", false}, {"http://127.0.0.1.example", false},
        {"http://127.0.0.1@evil", false}, {"ftp://127.0.0.1", false},       {"https://", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eng::GamesClient::SafeAddress(c.url), c.safe) << c.url;
}

} // namespace
