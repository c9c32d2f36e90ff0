// The daily challenge in the real game, headless, on a pinned calendar: the same date gives
// the same objects in the same order whatever the data folder holds, another date others; a
// run of perfect cuts ends at the count-down on its card, counts one challenge (saved), and a
// second run that day, or a day with the clock set back, counts nothing; a block that needs
// one daily challenge opens after it.
#include "app/DailyDriver.h"
#include "progress/ChallengeGroup.h"
#include "progress/DailyChallenge.h"
#include "progress/GameClock.h"
#include "progress/LevelCatalogue.h"
#include "progress/ProgressStore.h"

#include <gtest/gtest.h>

#include <filesystem>

using driver::Daily;
using driver::json;
using driver::RunUntil;
using driver::State;

namespace
{

struct DailyTest : driver::GameTest
{
    DailyTest() : GameTest("daily") {}
    void TearDown() override
    {
        GameTest::TearDown();
        game::GameClock::SetNow(std::nullopt);
    }
    // The home scene on a date, the day's gift collected.
    void StartAtHome(const std::string& dir, int year, int month, int day)
    {
        game.Stop();
        game::GameClock::SetNow(game::GameClock::LocalDate(year, month, day));
        std::string error;
        ASSERT_TRUE(game.Start({.dataDir = dir, .scene = "HomeScene", .noVideo = true}, error)) << error;
        game.Wait(0.5f);
        if (State()["dailyReward"].is_object())
        {
            ASSERT_EQ(game.Press("CollectButton"), "");
            game.Wait(1);
        }
    }
    // The first objects of the day's run, as the run places them.
    std::vector<int> FirstObjects(int n)
    {
        std::vector<int> ids;
        if (!driver::EnterDaily(game))
            return ids;
        for (int i = 0; i < n; ++i)
            ids.push_back(driver::CutDailyObject(game));
        return ids;
    }
    static json Home() { return State()["home"]; }
};

TEST_F(DailyTest, ADateGivesTheSameObjectsInEveryDataFolderAndAnotherDateOthers)
{
    // A second folder of a player far along: progress must not change the day's objects.
    const std::string other = driver::MakeDataDir("daily-other");
    ASSERT_FALSE(other.empty());
    StartAtHome(other, 2027, 3, 14);
    for (int id = 1; id < 40; ++id)
        game::ProgressStore::Get().AddNormalLevel(id, 3, 50);
    const std::vector<int> far = FirstObjects(3);
    const std::vector<int> expected(game::DailyChallenge::Order("2027-03-14", *game::LevelCatalogue::Find()));

    StartAtHome(dataDir, 2027, 3, 14);
    const std::vector<int> fresh = FirstObjects(3);
    EXPECT_EQ(fresh, far);
    EXPECT_EQ(fresh, std::vector<int>(expected.begin(), expected.begin() + 3));
    EXPECT_EQ(Daily()["date"], "2027-03-14");

    StartAtHome(dataDir, 2027, 3, 15);
    EXPECT_NE(FirstObjects(3), fresh) << "the next day lines up other objects";
    game.Stop();
    std::filesystem::remove_all(other);
}

TEST_F(DailyTest, APerfectRunEndsAtTheCountDownAndCountsOnceADay)
{
    StartAtHome(dataDir, 2027, 5, 1);
    // A special block that needs one daily challenge, beside the game's own.
    game::LevelCatalogue& catalogue = *game::LevelCatalogue::Find();
    game::Catalogue lists = catalogue.Lists();
    game::ChallengeGroup needsOne = lists.specials.front();
    needsOne.id = 90;
    needsOne.condition = {};
    needsOne.condition.dailyChallenge = 1;
    lists.specials.push_back(needsOne);
    catalogue.SetCatalogue(lists);
    catalogue.CheckUnlocks();
    EXPECT_FALSE(game::ProgressStore::Get().IsBlockUnlocked(90, true));
    EXPECT_EQ(Home()["dailyNew"], true);
    EXPECT_EQ(Home()["dailyDone"], false);
    ASSERT_TRUE(driver::EnterDaily(game));
    EXPECT_EQ(Daily()["timeLeft"], 20.0) << "the clock waits for the first swipe";
    const std::vector<int> cut = driver::PlayDailyRun(game);
    json card = Daily()["endCard"];
    ASSERT_TRUE(card.is_object()) << State().dump();
    EXPECT_GE(cut.size(), 5u) << "twenty seconds give room for several objects";
    EXPECT_GE(card["stars"].get<int>(), static_cast<int>(cut.size())) << "every won cut brings a star or more";
    EXPECT_LE(card["stars"].get<int>(), 3 * static_cast<int>(cut.size()));
    EXPECT_EQ(card["counted"], true);
    EXPECT_EQ(card["best"], card["stars"]);
    EXPECT_EQ(card["streak"], 1);
    EXPECT_EQ(game::ProgressStore::Get().GetTotalDailyChallenge(), 1);
    const int firstStars = card["stars"];

    EXPECT_TRUE(game::ProgressStore::Get().IsBlockUnlocked(90, true)) << "the block that needs one opened with it";

    // Saved at once: a new start reads it back, and the home button says the day is done.
    StartAtHome(dataDir, 2027, 5, 1);
    EXPECT_EQ(game::ProgressStore::Get().GetTotalDailyChallenge(), 1);
    EXPECT_EQ(Home()["dailyDone"], true);
    EXPECT_EQ(Home()["dailyNew"], false);
    EXPECT_EQ(Home()["dailyStreak"], 1);

    // A second run that day: one object, then the clock runs out. It counts nothing.
    ASSERT_TRUE(driver::EnterDaily(game));
    driver::CutDailyObject(game);
    ASSERT_TRUE(RunUntil(
        game, [](const json& s) { return s["daily"]["endCard"].is_object(); }, 25))
        << State().dump();
    card = Daily()["endCard"];
    EXPECT_EQ(card["counted"], false);
    EXPECT_EQ(card["best"], std::max(firstStars, card["stars"].get<int>())) << "the day's best stays the better run";
    EXPECT_EQ(game::ProgressStore::Get().GetTotalDailyChallenge(), 1);

    // The clock set back a day: a date already behind the last counted one counts nothing.
    StartAtHome(dataDir, 2027, 4, 30);
    ASSERT_TRUE(driver::EnterDaily(game));
    driver::CutDailyObject(game);
    ASSERT_TRUE(RunUntil(
        game, [](const json& s) { return s["daily"]["endCard"].is_object(); }, 25));
    EXPECT_EQ(Daily()["endCard"]["counted"], false);
    EXPECT_EQ(game::ProgressStore::Get().GetTotalDailyChallenge(), 1);
}

} // namespace
