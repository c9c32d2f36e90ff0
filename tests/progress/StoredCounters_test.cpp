// The stored counters: games played and the day count over starts on various dates.
#include "ProgressFixture.h"

#include "progress/StoredCounters.h"

using namespace game;

TEST_F(ProgressTest, DayCountRisesOnceOnEachNewDateWhateverTheGap)
{
    struct Start
    {
        int year, month, day;
        int days; // CONSECUTIVE_DAYS after the start
    } starts[] = {
        {2026, 3, 10, 0},                   // first start ever: only the date is recorded
        {2026, 3, 10, 0},                   // same day again
        {2026, 3, 11, 1}, {2026, 3, 21, 2}, // a ten-day break still counts one
        {2026, 3, 21, 2}, {2026, 3, 19, 3}, // a clock set back is another day too
    };
    for (const auto& s : starts)
    {
        GameClock::SetNow(GameClock::LocalDate(s.year, s.month, s.day));
        StoredCounters::CountDay();
        EXPECT_EQ(StoredCounters::GetConsecutiveDays(), s.days) << s.month << "/" << s.day;
        EXPECT_EQ(StoredCounters::GetLastDay(), GameClock::TodayText());
    }
    EXPECT_EQ(GameClock::DateText(GameClock::LocalDate(2026, 3, 9)), "2026-03-09");
}

TEST_F(ProgressTest, CountersReadTheirDefaultsAndCount)
{
    EXPECT_EQ(StoredCounters::GetPlayGamesTime(), 0);
    EXPECT_EQ(StoredCounters::GetDailyRewardedDay(), "");
    StoredCounters::IncreasePlayGame();
    StoredCounters::IncreasePlayGame();
    EXPECT_EQ(eng::Settings::Get().GetInt("PLAY_GAMES", 0), 2);
    StoredCounters::SetDailyRewardedDay("2026-03-10");
    EXPECT_EQ(eng::Settings::Get().GetString("DAILY_REWARED"), "2026-03-10");
}
