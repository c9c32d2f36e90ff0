// Leaderboards as data: best per player, ranks with ties, the entries around the player,
// submissions counted once, and files that do not read as boards.
#include "platform/online/LeaderboardBook.h"

#include <gtest/gtest.h>

namespace
{

// Submits nine reports to one board, then checks the view, a save and reload of the book, and a
// view's own trip through JSON. The later checks depend on the standings the loop leaves: b 40, a
// 35, c 30, d 30, e 5.
TEST(LeaderboardBook, RanksBestScoresAndShowsThePlayersNeighbours)
{
    eng::LeaderboardBook b;
    const struct
    {
        const char* player;
        int score;
        const char* submission;
        // What Submit must return: whether the report was counted, not whether it raised the
        // score. a3 with 20 is counted although a stays at 35.
        bool taken;
    } reports[] = {
        {"a", 10, "a1", true},  {"b", 40, "b1", true}, {"c", 30, "c1", true}, {"d", 30, "d1", true},
        {"e", 5, "e1", true},   {"a", 35, "a2", true}, {"a", 20, "a3", true}, // a lower score keeps 35
        {"c", 99, "c1", false},                                               // the same submission again
        {"f", -1, "f1", false},
    };
    for (const auto& r : reports)
        EXPECT_EQ(b.Submit("stars", r.player, std::string("Name ") + r.player, r.score, r.submission), r.taken)
            << r.player << " " << r.score;

    // Asks for the top 3 and one neighbour on each side of c, so nearby is a, c, d.
    const eng::LeaderboardView v = b.View("stars", "c", 3, 1);
    EXPECT_EQ(v.players, 5);
    ASSERT_EQ(v.top.size(), 3u);
    EXPECT_EQ(v.top[0], (eng::LeaderboardEntry{1, "b", "Name b", 40}));
    EXPECT_EQ(v.top[1].player, "a");
    ASSERT_TRUE(v.me);
    EXPECT_EQ(v.me->rank, 3) << "c reached 30 before d did";
    ASSERT_EQ(v.nearby.size(), 3u);
    EXPECT_EQ(v.nearby[0].player, "a");
    EXPECT_EQ(v.nearby[2].player, "d");
    EXPECT_FALSE(b.View("stars", "nobody").me);
    EXPECT_TRUE(b.View("crowns", "c").top.empty());

    eng::LeaderboardBook again;
    // Going through dumped text checks what a saved file would hold, not just the JSON object in
    // memory.
    ASSERT_TRUE(again.FromJson(nlohmann::json::parse(b.ToJson().dump())));
    EXPECT_EQ(again.View("stars", "c", 3, 1).nearby, v.nearby);
    // 99 would beat c's 30, so only the remembered submission id c1 can make this false.
    EXPECT_FALSE(again.Submit("stars", "c", "", 99, "c1")) << "remembered across a save";
    const auto round = eng::LeaderboardBook::ViewFromJson(eng::LeaderboardBook::ViewToJson(v));
    ASSERT_TRUE(round);
    EXPECT_EQ(round->top, v.top);
    EXPECT_EQ(round->me, v.me);
}

TEST(LeaderboardBook, DocumentsThatAreNotBoardsReadAsEmpty)
{
    // Each text is valid JSON, so parse does not throw and FromJson itself has to cope with the
    // wrong shape.
    for (const char* text : {"[]", "{}", R"({"boards":[]})", "null", R"({"boards":{"s":"x"}})"})
    {
        eng::LeaderboardBook b;
        b.FromJson(nlohmann::json::parse(text));
        EXPECT_TRUE(b.View("s", "p").top.empty()) << text;
    }
    eng::LeaderboardBook b;
    // One bad entry must not cost the whole board: the negative score, the missing player and the
    // score given as text are dropped, while p stays and the load still succeeds.
    ASSERT_TRUE(b.FromJson(nlohmann::json::parse(
        R"({"boards":{"s":[{"player":"p","score":3},{"player":"q","score":-4},{"score":1},{"player":"r","score":"9"}]}})")));
    EXPECT_EQ(b.View("s", "p").players, 1) << "only the well-formed entry";
    EXPECT_FALSE(eng::LeaderboardBook::ViewFromJson(nlohmann::json::parse(R"({"board":1})")));
}

} // namespace

namespace
{

TEST(LeaderboardBook, NamesAreCleanedToTextOfAtMostTwentyFourCharacters)
{
    const struct
    {
        std::string in, out;
    } cases[] = {
        {"Mira", "Mira"},
        {"<size=300%><b>HACKED</b></size>", "HACKED"},
        {"a<b", "ab"},
        {"tab\there\nnew\x01line\x7f", "tab here new line"},
        {"  spaced   out  ", "spaced out"},
        {"\xe2\x80\xae"
         "evil",
         "evil"}, // a right-to-left override
        {std::string(30, 'z'), std::string(24, 'z')},
        {"\xc3\xa9" + std::string(30, 'e'), "\xc3\xa9" + std::string(23, 'e')},
        {"bad\xff\xc3(bytes", "bad(bytes"},
        {"\xf0\x9f\x98\x80 smile", "\xf0\x9f\x98\x80 smile"},
    };
    // The limit counts characters, not bytes: the accented case keeps 24 characters in 25 bytes.
    for (const auto& c : cases)
        EXPECT_EQ(eng::CleanPlayerName(c.in), c.out) << c.in;
    // The text is 65 bytes and the limit of 64 would split the two-byte last character, so that
    // character goes entirely and 63 bytes remain.
    EXPECT_EQ(eng::CutUtf8(std::string(63, 'a') + "\xc3\xa9", 64), std::string(63, 'a')) << "not inside a character";
}

TEST(LeaderboardBook, ABookWithANameCutAtItsLimitStillSaves)
{
    // A name whose 64th byte falls inside a character: the book kept on this device must still
    // be written out.
    eng::LeaderboardBook b;
    const std::string name = std::string(63, 'a') + "\xc3\xa9\xc3\xa9";
    ASSERT_TRUE(b.Submit("LB_TOP_STAR", std::string(63, 'p') + "\xc3\xa9", name, 5, "s1"));
    std::string text;
    // dump throws on invalid UTF-8 by default, so half a character left in the player id or the
    // name would fail here.
    EXPECT_NO_THROW(text = b.ToJson().dump());
    EXPECT_NO_THROW(text = eng::LeaderboardBook::ViewToJson(b.View("LB_TOP_STAR", "x")).dump());
}

} // namespace
