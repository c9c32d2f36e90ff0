/*
 * Turns a daily board's name into days since 1970-01-01 and compares that number with the day the
 * caller passes in. Judge and Expired both use BoardDay and KEEP_DAYS, so a board still open for
 * reports does not count as expired on the same day.
 */
#include "tools/leaderboard/DailyBoardRule.h"

#include <chrono>
#include <cstdio>

namespace tools
{

std::optional<long> DailyBoardRule::BoardDay(const std::string& board)
{
    const std::string prefix = PREFIX;
    if (board.size() != prefix.size() + 10 || board.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    unsigned y = 0, m = 0, d = 0;
    char rest = 0;
    // Three filled fields mean the text ended after the day; a further character would make the
    // count four.
    if (std::sscanf(board.c_str() + prefix.size(), "%4u-%2u-%2u%c", &y, &m, &d, &rest) != 3)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(y)), std::chrono::month(m),
                                           std::chrono::day(d)};
    // Refuses dates the calendar lacks, such as 2025-02-30.
    if (!date.ok())
        return std::nullopt;
    return std::chrono::sys_days(date).time_since_epoch().count();
}

long DailyBoardRule::Today()
{
    return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()).time_since_epoch().count();
}

DailyReport DailyBoardRule::Judge(const std::string& board, std::int64_t score, long today)
{
    if (board.compare(0, std::string(PREFIX).size(), PREFIX) != 0)
        return DailyReport::NotDaily;
    const std::optional<long> day = BoardDay(board);
    // With today at 20000, days 19993 to 20001 pass.
    if (!day || *day < today - KEEP_DAYS || *day > today + 1)
        return DailyReport::OutOfWindow;
    if (score < 0 || score > MAX_SCORE)
        return DailyReport::OutOfBounds;
    return DailyReport::Taken;
}

bool DailyBoardRule::Expired(const std::string& board, long today)
{
    const std::optional<long> day = BoardDay(board);
    return day && *day < today - KEEP_DAYS;
}

} // namespace tools
