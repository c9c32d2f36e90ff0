// The player's counters kept in the stored settings rather than the save record: games played,
// the day count and its last day, and the day of the last daily reward.
#pragma once

#include <string>

namespace game
{

class StoredCounters
{
  public:
    static constexpr const char* PLAY_GAMES = "PLAY_GAMES";
    static constexpr const char* CONSECUTIVE_DAYS = "CONSECUTIVE_DAYS";
    static constexpr const char* LAST_DAY = "LAST_DAY";
    static constexpr const char* DAILY_REWARDED = "DAILY_REWARED";

    static int GetPlayGamesTime();
    static void IncreasePlayGame();
    static int GetConsecutiveDays();
    static void IncreaseConsecutiveDays();
    static std::string GetLastDay();
    static void SetLastDay(const std::string& day);
    static std::string GetDailyRewardedDay();
    static void SetDailyRewardedDay(const std::string& day);

    // The game loader's day count, run at every scene start: the first start on a date other
    // than the last one adds one day. Never reset; a skipped day or a clock set back still
    // counts one. The first start ever only records the date.
    static void CountDay(const std::string& today);
    static void CountDay();
};

} // namespace game
