// The game's calendar: today's date as the text the day counter and the daily reward store.
// Tests set the clock; otherwise it is the system clock in local time.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace game
{

class GameClock
{
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    // Pins the clock (none returns to the system clock).
    static void SetNow(std::optional<TimePoint> now);

    // "YYYY-MM-DD" of the local date. Two texts name the same day when they are equal; any
    // other value, earlier or later, is another day.
    static std::string DateText(TimePoint t);
    static std::string TodayText() { return DateText(Now()); }

    // Local noon of a calendar date (noon keeps clear of daylight-saving edges).
    static TimePoint LocalDate(int year, int month, int day);
};

} // namespace game
