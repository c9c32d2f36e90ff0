// The daily challenge's record and its objects: a date's objects are pinned by the game's own
// hash and generator (the same numbers in every build and on every machine, whatever the
// standard library), dates are read strictly, and the counting table: a date counts once,
// only a later date counts, a day in a row grows the streak and a missed day starts it again.
#include "ProgressFixture.h"
#include "progress/DailyChallenge.h"

#include <numeric>

namespace
{

std::vector<int> Ids(int from, int to)
{
    std::vector<int> v(static_cast<std::size_t>(to - from));
    std::iota(v.begin(), v.end(), from);
    return v;
}

TEST(DailyObjects, TheGeneratorAndTheOrderArePinnedNumbers)
{
    // These numbers are every player's challenge: a change here changes the objects of every
    // date and splits players on different builds. The generator's first numbers from seed 1
    // are the published ones of its 64-bit counter-and-mix design.
    EXPECT_EQ(DailyChallenge::Seed("2027-01-04"), 8625327453322497825u);
    DailyRandom r(1);
    EXPECT_EQ(r.Next(), 10451216379200822465u);
    EXPECT_EQ(r.Next(), 13757245211066428519u);
    const std::vector<int> order = DailyChallenge::Order("2027-01-04", Ids(32, 128));
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 6), (std::vector<int>{99, 107, 108, 127, 50, 102}));
}

TEST(DailyObjects, AnOrderDependsOnTheDateOnly)
{
    const std::vector<int> ids = Ids(32, 128);
    const std::vector<int> a = DailyChallenge::Order("2027-01-04", ids);
    ASSERT_EQ(a.size(), static_cast<std::size_t>(DailyChallenge::OBJECTS_PER_DAY));
    std::vector<int> shuffledInput(ids.rbegin(), ids.rend());
    EXPECT_EQ(DailyChallenge::Order("2027-01-04", shuffledInput), a) << "the candidates' order does not matter";
    EXPECT_NE(DailyChallenge::Order("2027-01-05", ids), a);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "no object twice in a day";
    EXPECT_EQ(DailyChallenge::Order("2027-01-04", std::vector<int>{7, 3}).size(), 2u) << "a short list plays whole";
    EXPECT_TRUE(DailyChallenge::Order("2027-01-04", std::vector<int>{}).empty());
}

TEST(DailyObjects, DatesAreReadStrictly)
{
    EXPECT_EQ(DailyChallenge::DayNumber("1970-01-01"), 0);
    EXPECT_EQ(DailyChallenge::DayNumber("2027-01-04"), 20822);
    EXPECT_EQ(*DailyChallenge::DayNumber("2028-03-01") - *DailyChallenge::DayNumber("2028-02-28"), 2) << "leap day";
    EXPECT_EQ(*DailyChallenge::DayNumber("2027-01-01") - *DailyChallenge::DayNumber("2026-12-31"), 1);
    EXPECT_EQ(DailyChallenge::BoardName("2027-01-04"), "daily-2027-01-04");
    EXPECT_FALSE(DailyChallenge::BoardExpired("daily-2026-12-28", "2027-01-04")) << "a week is kept";
    EXPECT_TRUE(DailyChallenge::BoardExpired("daily-2026-12-27", "2027-01-04"));
    EXPECT_TRUE(DailyChallenge::BoardExpired("daily-garbage", "2027-01-04"));
    EXPECT_FALSE(DailyChallenge::BoardExpired("LB_TOP_STAR", "2027-01-04"));
    for (const char* bad : {"", "2027-1-4", "2027-02-29", "2027-13-01", "2027-01-32", "tomorrow!!", "2027-01-04x"})
        EXPECT_FALSE(DailyChallenge::DayNumber(bad)) << bad;
}

using DailyRecordTest = ProgressTest;

TEST_F(DailyRecordTest, ADateCountsOnceAndOnlyALaterDateCounts)
{
    struct Run
    {
        const char* date;
        int stars;
        bool counts;
        int completed, streak, best;
        bool done; // what the home button says of that date after the run
    };
    const Run runs[] = {
        {"2027-01-04", 12, true, 1, 1, 12, true},  // the first finished run of a date
        {"2027-01-04", 20, false, 1, 1, 20, true}, // again that day: a better best, no count
        {"2027-01-04", 5, false, 1, 1, 20, true},  // a worse run keeps the best
        {"2027-01-05", 3, true, 2, 2, 3, true},    // the next day: a day in a row
        {"2027-01-03", 9, false, 2, 2, 9, true},   // the clock set back: nothing counts
        {"2027-01-06", 4, true, 3, 3, 4, true},
        {"2027-01-09", 4, true, 4, 1, 4, true},   // after missed days the streak starts again
        {"not a day", 4, false, 4, 0, -1, false}, // a clock the calendar cannot read counts nothing
    };
    for (const Run& r : runs)
    {
        SCOPED_TRACE(r.date);
        EXPECT_EQ(DailyChallenge::RunFinished(r.date, r.stars), r.counts);
        const DailyChallenge::Standing st = DailyChallenge::StandingOn(r.date);
        EXPECT_EQ(st.completed, r.completed);
        EXPECT_EQ(st.streak, r.streak);
        EXPECT_EQ(st.best, r.best);
        EXPECT_EQ(st.done, r.done);
    }
    // Saved at once: the record on disk has the count.
    EXPECT_EQ(OnDisk().m_dailyChallengeCount, 4);
    EXPECT_EQ(Relaunch().GetTotalDailyChallenge(), 4);
}

TEST_F(DailyRecordTest, TheHomeButtonsStandingFollowsTheCalendar)
{
    EXPECT_FALSE(DailyChallenge::StandingOn("2027-01-04").done) << "a new player: today is new";
    ASSERT_TRUE(DailyChallenge::RunFinished("2027-01-04", 7));
    EXPECT_TRUE(DailyChallenge::StandingOn("2027-01-04").done);
    const DailyChallenge::Standing next = DailyChallenge::StandingOn("2027-01-05");
    EXPECT_FALSE(next.done) << "a new date shows as new";
    EXPECT_EQ(next.streak, 1) << "yesterday's streak still stands";
    EXPECT_EQ(next.best, -1) << "the best is the day's";
    EXPECT_EQ(DailyChallenge::StandingOn("2027-01-06").streak, 0) << "a missed day ends the streak";
    EXPECT_EQ(DailyChallenge::RunFinished("2027-01-04", 1000), false);
    EXPECT_EQ(DailyChallenge::StandingOn("2027-01-04").best, DailyChallenge::MAX_STARS) << "no run beyond reach";
}

} // namespace
