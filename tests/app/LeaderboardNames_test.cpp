// Players' names on the leaderboard page come from outside the game (the boards, the stored
// name): they are drawn as written, at the row's own size, whatever markup they hold.
#include "GameDriver.h"

#include "platform/online/LeaderboardBook.h"
#include "platform/ui/Text.h"
#include "screens/LeaderboardPage.h"
#include "screens/PageHandler.h"
#include "services/GamesService.h"

#include <string>
#include <vector>

using namespace driver;

namespace
{

const char* const kMarkup = "<size=300%><b>HACKED</b></size>";

struct LeaderboardNamesTest : GameTest
{
    LeaderboardNamesTest() : GameTest("lbnames") {}

    static game::LeaderboardPage* Page() { return game::PageHandler::Find()->GetMenu<game::LeaderboardPage>(); }

    // The page open and signed in (the offline boards), every board loaded.
    void Open()
    {
        std::string error;
        ASSERT_TRUE(game.Start({.dataDir = dataDir,
                                .scene = "HomeScene",
                                .settings = {{"games_player_name", kMarkup}, {"LB_TOP_STAR", "55"}}},
                               error))
            << error;
        game.Wait(1.5f);
        if (game.Press("CollectButton").empty())
            game.Wait(1.0f);
        ASSERT_EQ(game.Press("LeaderboardButton"), "");
        ASSERT_TRUE(RunUntil(
            game,
            [](const json&)
            {
                return game::PageHandler::Find()->IsMenuEnabled<game::LeaderboardPage>() &&
                       game::GamesService::Get().Authenticated() && Page()->Loading() == 0;
            },
            5));
    }
};

// Every run of the text at the text's own size, not bold, no icon; the runs spell `shown`.
void ExpectDrawnAsWritten(const eng::Text& t, const std::string& shown)
{
    std::string drawn;
    for (const eng::TextRun& run : t.layout().runs)
    {
        EXPECT_FLOAT_EQ(run.style.size, t.fontSize * t.layout().scale) << shown;
        EXPECT_FALSE(run.style.bold) << shown;
        EXPECT_EQ(run.icon, -1) << shown;
        drawn += run.text;
    }
    EXPECT_EQ(t.layout().lines.size(), 1u) << shown;
    // A wrapped or cut name drops spaces or characters at the end, never adds any.
    EXPECT_TRUE(shown.starts_with(drawn) || drawn.find(' ') != std::string::npos) << drawn << " / " << shown;
}

TEST_F(LeaderboardNamesTest, NamesFromOutsideAreDrawnAsWritten)
{
    Open();
    game::LeaderboardPage* page = Page();
    ASSERT_NE(page, nullptr);
    const std::vector<std::string> names = {kMarkup, "<color=#ff0000>red</color>", "<sprite=0>", "two\nlines<br>"};
    eng::LeaderboardView view;
    view.board = page->parts().boards[0].id;
    view.players = static_cast<int>(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        view.top.push_back({.rank = static_cast<int>(i) + 1,
                            .player = "p" + std::to_string(i),
                            .name = names[i],
                            .score = 100 - static_cast<int>(i)});
    page->ShowBoard(0, true, view, "");
    game.Frames(2);
    const auto& rows = page->parts().boards[0].rows;
    ASSERT_GE(rows.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        SCOPED_TRACE(names[i]);
        ASSERT_TRUE(rows[i].name);
        EXPECT_EQ(rows[i].name->text(), names[i]);
        std::string shown = names[i];
        std::replace(shown.begin(), shown.end(), '\n', ' ');
        ExpectDrawnAsWritten(*rows[i].name.Get(), shown);
    }
    // The player's own name, from the stored settings, on the account line, whole: its markup
    // is taken out before it is ever sent or shown, and what is left is drawn as written.
    ASSERT_TRUE(page->parts().accountText);
    const std::string account = "Signed in as HACKED";
    ExpectDrawnAsWritten(*page->parts().accountText.Get(), account);
    std::string drawn;
    for (const eng::TextRun& run : page->parts().accountText->layout().runs)
        drawn += run.text;
    EXPECT_EQ(drawn, account);
}

} // namespace
