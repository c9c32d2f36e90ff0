// The leaderboard server answers a page from another origin (the browser build): the browser's
// question before a JSON post, and the headers on the answers themselves.
#include "tools/leaderboard/LeaderboardServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

namespace
{

TEST(LeaderboardCors, APageOnAnotherOriginMayPostScoresAndReadBoards)
{
    tools::LeaderboardServer boards;
    ASSERT_TRUE(boards.Start());
    httplib::Client client(boards.Url());
    client.set_connection_timeout(2, 0);
    client.set_read_timeout(5, 0);
    const httplib::Headers from = {{"Origin", "http://127.0.0.1:8080"},
                                   {"Access-Control-Request-Method", "POST"},
                                   {"Access-Control-Request-Headers", "content-type"}};

    const auto preflight = client.Options("/scores", from);
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("Content-Type"), std::string::npos);

    // The answers carry it too, errors included, so the page can read why a request failed.
    const auto board = client.Get("/boards/no-such-board", {{"Origin", "http://127.0.0.1:8080"}});
    ASSERT_TRUE(board);
    EXPECT_EQ(board->get_header_value("Access-Control-Allow-Origin"), "*");
    const auto bad = client.Post("/scores", {{"Origin", "http://127.0.0.1:8080"}}, "not json", "application/json");
    ASSERT_TRUE(bad);
    EXPECT_GE(bad->status, 400);
    EXPECT_EQ(bad->get_header_value("Access-Control-Allow-Origin"), "*");
}

} // namespace
