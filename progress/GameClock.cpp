/*
 * Tells the time from the system clock, or from the pinned value while SetNow holds one, and
 * converts between time points and local calendar dates.
 */
#include "progress/GameClock.h"

#include <cstdio>
#include <ctime>

namespace game
{

namespace
{
std::optional<GameClock::TimePoint>& Pinned()
{
    // Process-wide like the system clock it stands in for: tests pin it before a game starts.
    static std::optional<GameClock::TimePoint> t;
    return t;
}
} // namespace

GameClock::TimePoint GameClock::Now() { return Pinned() ? *Pinned() : std::chrono::system_clock::now(); }
void GameClock::SetNow(std::optional<TimePoint> now) { Pinned() = now; }

std::string GameClock::DateText(TimePoint t)
{
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    // A time that cannot be converted gives an empty text.
    if (!localtime_r(&tt, &tm))
        return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buf;
}

GameClock::TimePoint GameClock::LocalDate(int year, int month, int day)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    // -1 leaves it to mktime to work out whether daylight-saving time applies.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

} // namespace game
