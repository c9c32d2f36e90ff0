/*
 * Reads and writes play and day counters directly in the settings, where a missing number reads as
 * 0 and a missing text as empty. Counting a day compares today's text with the stored last day and
 * then replaces it.
 */
#include "progress/UserData.h"

#include "platform/io/Settings.h"
#include "progress/GameClock.h"

using eng::Settings;

int UserData::GetPlayGamesTime() { return Settings::Get().GetInt(PLAY_GAMES, 0); }
void UserData::IncreasePlayGame() { Settings::Get().SetInt(PLAY_GAMES, GetPlayGamesTime() + 1); }
int UserData::GetConsecutiveDays() { return Settings::Get().GetInt(CONSECUTIVE_DAYS, 0); }
void UserData::IncreaseConsecutiveDays() { Settings::Get().SetInt(CONSECUTIVE_DAYS, GetConsecutiveDays() + 1); }
std::string UserData::GetLastDay() { return Settings::Get().GetString(LAST_DAY, ""); }
void UserData::SetLastDay(const std::string& day) { Settings::Get().SetString(LAST_DAY, day); }
std::string UserData::GetDailyRewardedDay() { return Settings::Get().GetString(DAILY_REWARED, ""); }
void UserData::SetDailyRewardedDay(const std::string& day) { Settings::Get().SetString(DAILY_REWARED, day); }

void UserData::CountDay(const std::string& today)
{
    const std::string last = GetLastDay();
    if (last.empty())
    {
        SetLastDay(today);
        return;
    }
    // Texts are compared only for being equal, so a gap of five days adds one, the same as a gap
    // of one.
    if (last != today)
    {
        IncreaseConsecutiveDays();
        SetLastDay(today);
    }
}

void UserData::CountDay() { CountDay(GameClock::TodayText()); }
