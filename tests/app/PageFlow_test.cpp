// End to end, headless: the ways between the pages a player takes on every visit: the level
// list over a level and over the home page, PLAY once every level is won, the home page after an
// announcement, a block whose condition came true on another day, the back key over a sticky
// message and on the leaderboards, and RATE without a store page.
#include "GameDriver.h"

#include "framework/TextCatalog.h"
#include "gameplay/PlayMode.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/io/AppServices.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "progress/GameClock.h"
#include "progress/LevelCatalogue.h"
#include "progress/ProgressStore.h"
#include "screens/LeaderboardPage.h"
#include "screens/PageHandler.h"
#include "screens/StoreButton.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace driver;
using game::GameClock;
using game::LevelCatalogue;
using game::LevelId;
using game::ProgressStore;

namespace
{

struct PageFlowTest : FixedDayGameTest
{
    PageFlowTest() : FixedDayGameTest("pageflow") {}
    void Start(const std::vector<std::pair<std::string, std::string>>& settings = {})
    {
        std::string error;
        ASSERT_TRUE(game.Start({.dataDir = dataDir, .scene = "HomeScene", .settings = settings}, error)) << error;
        game.Wait(0.5f);
    }
    // Collects the day's reward, which the first visit of the day to the home scene offers.
    void Collect()
    {
        ASSERT_EQ(game.Press("CollectButton"), "") << State().dump();
        ASSERT_TRUE(RunUntil(
            game, [](const json& s) { return !PageUp(s, "DailyRewardPage"); }, 2))
            << State().dump();
    }
    // Levels 0 ... last won with `stars` each, as a player who played them would have them.
    static void Won(int last, int stars)
    {
        ProgressStore& p = ProgressStore::Get();
        LevelCatalogue* cat = LevelCatalogue::Find();
        ASSERT_NE(cat, nullptr);
        for (int id = 0; id <= last; ++id)
        {
            const LevelId key{LevelId::BlockOf(id), id, false};
            p.AddLevel(key, stars, 46);
            cat->NextLevel(key);
        }
    }
    static bool AtHome(const json& s) { return s["scene"] == "HomeScene" && s["home"].is_object(); }
    void Back(float seconds = 0.5f)
    {
        eng::Input::InjectBackKey();
        game.Wait(seconds);
    }
};

} // namespace

TEST_F(PageFlowTest, TheLevelListDrawsItsOwnBackdropOverALevelHoweverOftenHomeWasShown)
{
    Start();
    Won(0, 3);
    Collect();
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round == 0 ? "the first visit" : "home and back again");
        // Over the home page the scene's backdrop shows through: the list leaves its own off.
        ASSERT_EQ(game.Press("LevelButton"), "");
        ASSERT_TRUE(RunUntil(
            game, [](const json& s) { return s["levelList"].is_object(); }, 2))
            << State().dump();
        EXPECT_EQ(State()["levelList"]["backdrop"], false);
        game.Wait(0.5f);
        ASSERT_EQ(game.Press("BackButton"), "");
        ASSERT_TRUE(RunUntil(game, AtHome, 2)) << State().dump();

        // Over a level it must cover the level: its caption, its star bar and its object.
        ASSERT_EQ(game.Press("PlayLevelButton"), "");
        ASSERT_TRUE(RunUntil(
            game, [](const json& s) { return s["level"].is_object() && Pressable(s, "BackButton"); }, 4))
            << State().dump();
        ASSERT_EQ(game.Press("BackButton"), "");
        ASSERT_TRUE(RunUntil(
            game, [](const json& s) { return s["levelList"].is_object(); }, 2))
            << State().dump();
        EXPECT_EQ(State()["scene"], "IngameScene");
        EXPECT_EQ(State()["levelList"]["backdrop"], true) << "the level shows through the list";
        game.Wait(0.5f);
        ASSERT_EQ(game.Press("BackButton"), "");
        ASSERT_TRUE(RunUntil(game, AtHome, 4)) << State().dump();
    }
}

TEST_F(PageFlowTest, PlayWithEveryLevelWonOpensTheLevelList)
{
    Start();
    Collect();
    game.Wait(0.5f); // the visit's news, of which there is none yet
    LevelCatalogue* cat = LevelCatalogue::Find();
    ASSERT_NE(cat, nullptr);
    int last = 0;
    while (!cat->IsEndLevel(last))
        ASSERT_LT(++last, 10000);
    Won(last, 1);
    ASSERT_TRUE(cat->IsAllLevelsFinished());

    ASSERT_EQ(game.Press("PlayLevelButton"), "");
    ASSERT_TRUE(RunUntil(
        game, [](const json& s) { return s["levelList"].is_object(); }, 2))
        << "PLAY did nothing: " << State().dump();
    json s = State();
    EXPECT_EQ(s["scene"], "HomeScene");
    EXPECT_EQ(s["stack"], json::array({"HomePage", "LevelListPage"}));
    game.Wait(0.5f);
    ASSERT_EQ(game.Press("BackButton"), "");
    EXPECT_TRUE(RunUntil(game, AtHome, 2)) << "the list steps back to the home page: " << State().dump();
}

TEST_F(PageFlowTest, TheHomePageShowsWhatAnAnnouncementOpenedWhileItIsAnnounced)
{
    Start();
    Won(11, 2); // 24 stars: the endless challenge's condition, met before this visit
    ASSERT_EQ(State()["home"]["endlessLocked"], true) << State().dump();
    Collect(); // the news comes once the reward page has closed
    ASSERT_TRUE(RunUntil(
        game, [](const json& s) { return s["popup"] == "Endless Challenge Unlocked"; }, 2))
        << State().dump();
    EXPECT_EQ(State()["home"]["endlessLocked"], false) << "the padlock stays on the button under the news";
}

TEST_F(PageFlowTest, ABlockWhoseConditionCameTrueSinceTheLastWinOpensAtTheNextSceneStart)
{
    // The fourth block asks the player to come back another day.
    const struct
    {
        const char* what;
        bool endOfBlockWon; // the last level of the third block is won, not only open
        bool nextDay;
        bool opens;
    } cases[] = {
        {"the same day", true, false, false},
        {"the next day", true, true, true},
        {"the next day, the block's last level still to win", false, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        game.Stop();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        GameClock::SetNow(GameClock::LocalDate(2026, 5, 4));
        Start();
        Won(c.endOfBlockWon ? 47 : 46, 2);
        ProgressStore& p = ProgressStore::Get();
        ASSERT_EQ(p.GetLastLevel(), 47);
        ASSERT_FALSE(p.IsBlockUnlocked(3, false));
        if (c.nextDay)
            GameClock::SetNow(GameClock::LocalDate(2026, 5, 5));
        ASSERT_EQ(game.LoadScene("HomeScene"), "");
        EXPECT_EQ(p.IsBlockUnlocked(3, false), c.opens);
        EXPECT_EQ(p.GetLastLevel(), c.opens ? 48 : 47);
    }
}

TEST_F(PageFlowTest, TheBackKeyLetsAStickyMessageGoBeforeItAsksToLeave)
{
    Start();
    Won(11, 2);
    Collect();
    ASSERT_TRUE(RunUntil(
        game, [](const json& s) { return s["popup"] == "Endless Challenge Unlocked"; }, 2))
        << State().dump();
    // At first the key is ignored, as a tap is: the message is read before it goes.
    Back(0.1f);
    json s = State();
    EXPECT_EQ(s["popup"], "Endless Challenge Unlocked");
    EXPECT_TRUE(s["messageBox"].is_null()) << "a box under the message bar";
    game.Wait(0.5f);
    Back(1.5f);
    s = State();
    EXPECT_TRUE(s["popup"].is_null()) << s.dump();
    EXPECT_TRUE(s["messageBox"].is_null()) << "the key was the message's";
    // The message gone, the key asks as it always does on the home page.
    Back();
    s = State();
    ASSERT_TRUE(s["messageBox"].is_object()) << s.dump();
    EXPECT_EQ(s["messageBox"]["title"], "LEAVE?");
}

TEST_F(PageFlowTest, TheLeaderboardsNameTheEndlessRunAsTheGameDoesAndTheBackKeyLeavesThem)
{
    Start();
    Collect();
    game::PageHandler::Find()->GotoMenu<game::LeaderboardPage>(); // as the games service opens it
    game.Wait(0.5f);
    ASSERT_TRUE(PageUp(State(), "LeaderboardPage")) << State().dump();
    eng::Transform* page = game::PageHandler::Find()->GetMenu<game::LeaderboardPage>()->transform();
    for (const char* board : {"StarBoard", "CrownBoard", "FireBoard"})
    {
        SCOPED_TRACE(board);
        eng::Transform* title = page->Find(std::string(board) + "/TitleText");
        ASSERT_NE(title, nullptr);
        const eng::Text* text = title->GetComponent<eng::Text>();
        if (board == std::string("FireBoard"))
        {
            EXPECT_EQ(text->text(), fw::Tr(game::ModeCaption(game::PlayMode::FireMode)));
        }
        EXPECT_EQ(text->layout().lines.size(), 1u) << "the whole title on its line";
        EXPECT_FALSE(text->layout().truncated);
    }
    Back();
    const json s = State();
    EXPECT_FALSE(PageUp(s, "LeaderboardPage")) << s.dump();
    EXPECT_TRUE(AtHome(s)) << s.dump();
    EXPECT_TRUE(s["messageBox"].is_null()) << "one press, one step back";
}

TEST_F(PageFlowTest, RateAnswersThePlayerWhetherOrNotTheStorePageCanOpen)
{
    const struct
    {
        const char* what;
        const char* url;
        bool opened;
    } cases[] = {
        {"a store page", "https://store.example/tovara", true},
        {"no store page", "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        game.Stop();
        Start({{"store_page_url", c.url}});
        if (PageUp(State(), "DailyRewardPage"))
            Collect();
        eng::AppServices::Get().ClearOpenedURLs();
        ASSERT_EQ(game.Press("RateButton"), "");
        game.Frames(2);
        EXPECT_EQ(eng::AppServices::Get().OpenedURLs().size(), c.opened ? 1u : 0u);
        EXPECT_EQ(State()["popup"], c.opened ? json(nullptr) : json(fw::Tr(game::kStoreNotAvailable)));
    }
}
