/*
 * Keeps small numbers and date texts straight in the shared settings, with no copy held here, so
 * each increase reads the stored number and writes it back plus one. A number not stored yet reads
 * as 0 and a text as empty. The day count rests on the last day's text, which CountDay compares
 * with today's.
 */
#include "progress/StoredCounters.h"

#include "platform/io/Settings.h"
#include "progress/GameClock.h"

namespace game
{

using eng::Settings;

int StoredCounters::GetPlayGamesTime() { return Settings::Get().GetInt(PLAY_GAMES, 0); }
void StoredCounters::IncreasePlayGame() { Settings::Get().SetInt(PLAY_GAMES, GetPlayGamesTime() + 1); }
int StoredCounters::GetConsecutiveDays() { return Settings::Get().GetInt(CONSECUTIVE_DAYS, 0); }
void StoredCounters::IncreaseConsecutiveDays() { Settings::Get().SetInt(CONSECUTIVE_DAYS, GetConsecutiveDays() + 1); }
std::string StoredCounters::GetLastDay() { return Settings::Get().GetString(LAST_DAY, ""); }
void StoredCounters::SetLastDay(const std::string& day) { Settings::Get().SetString(LAST_DAY, day); }
std::string StoredCounters::GetDailyRewardedDay() { return Settings::Get().GetString(DAILY_REWARDED, ""); }
void StoredCounters::SetDailyRewardedDay(const std::string& day) { Settings::Get().SetString(DAILY_REWARDED, day); }

void StoredCounters::CountDay(const std::string& today)
{
    if (today.empty())
        return; // a clock the calendar cannot read counts no day
    const std::string last = GetLastDay();
    if (last.empty())
    {
        SetLastDay(today);
        return;
    }
    if (last != today)
    {
        // With last "A", today "B" and a count of 4, this stores 5; a second call with "B" changes
        // nothing.
        IncreaseConsecutiveDays();
        SetLastDay(today);
    }
}

void StoredCounters::CountDay() { CountDay(GameClock::TodayText()); }

} // namespace game
