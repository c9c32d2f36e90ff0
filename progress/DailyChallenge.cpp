/*
 * Picks the levels a date plays and keeps the record of played days. Order seeds a DailyRandom
 * with the hash of the date text and shuffles the sorted ids, so the picks follow from the date
 * and the candidates alone. DayNumber turns dates into numbers, by which RunFinished, StandingOn
 * and BoardExpired compare days. RunFinished writes the settings that StandingOn reads back.
 */
#include "progress/DailyChallenge.h"

#include "platform/core/Log.h"
#include "platform/io/Settings.h"
#include "progress/LevelCatalogue.h"
#include "progress/ProgressStore.h"

#include <algorithm>
#include <cstdio>

namespace game
{

namespace
{
std::uint64_t Mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
} // namespace

std::uint64_t DailyRandom::Next()
{
    m_state += 0x9e3779b97f4a7c15ULL;
    return Mix(m_state);
}

std::uint32_t DailyRandom::Below(std::uint32_t n)
{
    if (n <= 1)
        return 0;
    // Draws past the last whole multiple of n are drawn again.
    const std::uint64_t limit = (0x100000000ULL / n) * n;
    // For n = 40 the limit is 4294967280, so the top 16 of the 2^32 possible draws are thrown away
    // and the rest divide evenly among 0 to 39.
    for (;;)
    {
        const std::uint64_t r = Next() >> 32;
        if (r < limit)
            return static_cast<std::uint32_t>(r % n);
    }
}

std::uint64_t DailyChallenge::Seed(const std::string& date)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    // unsigned char gives bytes above 127 the same value whether or not plain char is signed.
    for (unsigned char c : date)
    {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return Mix(h);
}

std::vector<int> DailyChallenge::Order(const std::string& date, std::vector<int> candidates)
{
    // Sorted and without repeats, the ids give the same picks whatever order they came in.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    DailyRandom random(Seed(date));
    // Fisher-Yates from the front: the first picks do not depend on how many follow.
    const std::size_t n = candidates.size();
    const std::size_t take = std::min<std::size_t>(n, OBJECTS_PER_DAY);
    for (std::size_t i = 0; i < take; ++i)
    {
        const std::size_t j = i + random.Below(static_cast<std::uint32_t>(n - i));
        std::swap(candidates[i], candidates[j]);
    }
    candidates.resize(take);
    return candidates;
}

std::vector<int> DailyChallenge::Candidates(const LevelCatalogue& catalogue)
{
    std::vector<int> ids, all;
    for (const LevelEntry& e : catalogue.Lists().levels)
    {
        all.push_back(e.id);
        if (e.GetBlockID() >= FIRST_BLOCK)
            ids.push_back(e.id);
    }
    return ids.empty() ? all : ids;
}

std::vector<int> DailyChallenge::Order(const std::string& date, const LevelCatalogue& catalogue)
{
    return Order(date, Candidates(catalogue));
}

std::optional<long> DailyChallenge::DayNumber(const std::string& date)
{
    int y = 0, m = 0, d = 0;
    char rest = 0;
    // The %c must find nothing: "2027-1-04x" also has ten characters, but it gives four matches
    // and is refused.
    if (date.size() != 10 || std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &rest) != 3)
        return std::nullopt;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1970 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1])
        return std::nullopt;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (m == 2 && d == 29 && !leap)
        return std::nullopt;
    // Days from the civil date (March-based years).
    const int yy = m <= 2 ? y - 1 : y;
    // For 1970-01-01 the year becomes 1969, with era 4, yoe 369, doy 306 and doe 135080; 4 *
    // 146097 + 135080 - 719468 = 0.
    const long era = yy / 400;
    const long yoe = yy - era * 400;
    const long doy = (153L * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::string DailyChallenge::BoardName(const std::string& date) { return "daily-" + date; }

bool DailyChallenge::BoardExpired(const std::string& board, const std::string& today)
{
    const std::string prefix = BoardName("");
    if (board.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::optional<long> day = DayNumber(board.substr(prefix.size())), now = DayNumber(today);
    // On 2027-01-11 the board of 2027-01-04 is kept and that of 2027-01-03 has expired. A board
    // with the prefix but no readable date counts as expired too; if today is unreadable, none
    // does.
    return now && (!day || *day < *now - KEEP_DAYS);
}

DailyChallenge::Standing DailyChallenge::StandingOn(const std::string& date)
{
    eng::Settings& s = eng::Settings::Get();
    Standing st;
    const std::string counted = s.GetString(COUNTED_DAY, "");
    const std::optional<long> today = DayNumber(date), last = DayNumber(counted);
    // A counted day later than date makes it done as well, and the streak below still shows, the
    // difference being negative.
    st.done = today && last && *last >= *today;
    // A streak lives while its last day is today or yesterday.
    if (today && last && *today - *last <= 1)
        st.streak = std::max(s.GetInt(STREAK, 0), 0);
    if (s.GetString(BEST_DAY, "") == date)
        st.best = s.GetInt(BEST, -1);
    if (const ProgressStore* p = ProgressStore::Find())
        st.completed = p->GetTotalDailyChallenge();
    return st;
}

bool DailyChallenge::RunFinished(const std::string& date, int stars)
{
    const std::optional<long> today = DayNumber(date);
    if (!today)
    {
        eng::LogWarning("daily challenge: the date '" + date + "' is no calendar date; the run is not counted");
        return false;
    }
    eng::Settings& s = eng::Settings::Get();
    stars = std::clamp(stars, 0, MAX_STARS);
    // The first run of a new date is stored even with 0 stars; later runs that day replace it only
    // with more.
    if (s.GetString(BEST_DAY, "") != date || s.GetInt(BEST, -1) < stars)
    {
        s.SetString(BEST_DAY, date);
        s.SetInt(BEST, stars);
    }
    const std::optional<long> last = DayNumber(s.GetString(COUNTED_DAY, ""));
    if (last && *last >= *today)
    {
        // Saved although nothing is counted, since the best may have changed above.
        s.Save();
        return false; // counted already, or a clock set back
    }
    // After a streak of 4 ending on the 10th, a run on the 11th gives 5 and one on the 12th gives
    // 1.
    const int streak = last && *today - *last == 1 ? std::max(s.GetInt(STREAK, 0), 0) + 1 : 1;
    // The date goes down first: a stop between the two writes loses a count, never doubles one.
    s.SetString(COUNTED_DAY, date);
    s.SetInt(STREAK, streak);
    s.Save();
    ProgressStore::Get().IncreaseDailyChallenge();
    return true;
}

} // namespace game
