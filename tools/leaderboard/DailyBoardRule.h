// The leaderboard server's rule for the daily challenge's boards: one board a date, named
// "daily-YYYY-MM-DD". A report to one is taken while the date is at most KEEP_DAYS before the
// server's date (or one day after it: a player east of the server is already in tomorrow), and
// its score is a run's stars, 0 to MAX_SCORE. Any other board name is not this rule's concern.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tools
{

enum class DailyReport
{
    NotDaily,    // not a daily board: the other rules decide
    Taken,       // a daily board within its week, a score a run can reach
    OutOfWindow, // the date is too old, too far ahead, or no date at all
    OutOfBounds, // more stars than a run can reach
};

struct DailyBoardRule
{
    static constexpr const char* PREFIX = "daily-";
    static constexpr long KEEP_DAYS = 7;
    // Three stars for each of the forty objects a day lines up (a run of twenty seconds cannot
    // place more: every object takes over half a second).
    static constexpr std::int64_t MAX_SCORE = 120;

    // The days since 1970-01-01 of a daily board's date; none for another name.
    static std::optional<long> BoardDay(const std::string& board);
    // The server's date as days since 1970-01-01 (UTC).
    static long Today();
    static DailyReport Judge(const std::string& board, std::int64_t score, long today);
    // Whether a kept board has aged out (a daily board more than KEEP_DAYS before today).
    static bool Expired(const std::string& board, long today);
};

} // namespace tools
