// The daily challenge as the progress data knows it: which objects a date plays, and what the
// player has done with the challenges so far.
//
// The objects of a date come from a fixed integer hash of the date text and a small generator
// of our own, so the same date gives the same objects in the same order on every machine and
// in every build (no library hash or distribution, whose results differ between libraries).
//
// The record: the first finished run of a date counts one completed challenge (the store's
// IncreaseDailyChallenge, saved at once). Only a date later than the last counted one counts:
// a second run that day, or a clock set back, counts nothing. The streak is the days in a row
// that were counted; the day's best is kept for the date it was played on. These live in the
// stored settings next to the day count; the completed count is in the save record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game
{

class LevelCatalogue;
struct LevelEntry;

// A small generator with a fixed sequence for a seed (a 64-bit mix of a counter).
class DailyRandom
{
  public:
    explicit DailyRandom(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next();
    // A whole number in 0 .. n-1 (n > 0), without the bias of a plain remainder.
    std::uint32_t Below(std::uint32_t n);

  private:
    std::uint64_t m_state;
};

class DailyChallenge
{
  public:
    // Stored-settings keys.
    static constexpr const char* COUNTED_DAY = "DAILY_CHALLENGE_DAY";   // last date counted
    static constexpr const char* STREAK = "DAILY_CHALLENGE_STREAK";     // days in a row to it
    static constexpr const char* BEST_DAY = "DAILY_CHALLENGE_BEST_DAY"; // date of the best below
    static constexpr const char* BEST = "DAILY_CHALLENGE_BEST";         // stars of that date's best run
    // The objects come from the normal levels of this block on: the blocks whose objects move.
    static constexpr int FIRST_BLOCK = 2;
    // The objects a day lines up (a 20 s run cannot see more: each object takes over half a second).
    static constexpr int OBJECTS_PER_DAY = 40;
    // The most stars a run can reach: three per object.
    static constexpr int MAX_STARS = 3 * OBJECTS_PER_DAY;

    // The seed of a date text ("2027-01-04"): FNV-1a over its bytes, then a final mix.
    static std::uint64_t Seed(const std::string& date);
    // The level ids a date plays, in order, from the candidates (level ids, in any order):
    // a shuffle of the sorted candidates by the date's seed, the first OBJECTS_PER_DAY of it.
    static std::vector<int> Order(const std::string& date, std::vector<int> candidates);
    // The catalogue's candidates (normal levels of FIRST_BLOCK on; all of them when there are
    // none there) and a date's order of them.
    static std::vector<int> Candidates(const LevelCatalogue& catalogue);
    static std::vector<int> Order(const std::string& date, const LevelCatalogue& catalogue);

    // The day number of a "YYYY-MM-DD" text (days since 1970-01-01), none for another text.
    static std::optional<long> DayNumber(const std::string& date);
    // The leaderboard of a date: "daily-YYYY-MM-DD".
    static std::string BoardName(const std::string& date);
    // Whether a board is a date's board older than KEEP_DAYS before `today` (the leaderboard
    // keeps a date's board for a week).
    static bool BoardExpired(const std::string& board, const std::string& today);
    static constexpr long KEEP_DAYS = 7;

    // Where the player stands on a date.
    struct Standing
    {
        bool done = false; // the date's challenge is counted
        int streak = 0;    // days in a row up to today or yesterday; 0 once a day was missed
        int best = -1;     // the date's best run in stars, -1 before a run that day
        int completed = 0; // challenges completed in all
    };
    static Standing StandingOn(const std::string& date);

    // A run of `date` finished with `stars`. Keeps the day's best; counts the challenge when
    // the date is later than the last one counted (saving the record). True when it counted.
    static bool RunFinished(const std::string& date, int stars);
};

} // namespace game
