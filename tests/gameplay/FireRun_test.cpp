/*
 * Plays the rules of Fire mode on plain objects, without a scene, feeding time in fixed steps of a
 * sixtieth of a second. The run holds the score, the streak, the phase and the time bar, while the
 * difficulty class turns a score into a speed factor and an object band. A run goes through
 * OnStart, then IncreaseScore for each cut, then OnGameEnd on a loss. After that come either
 * ReviveStarted and Revive, which need a new OnStart, or End and ResetMe. Tables of cases pin the
 * values on both sides of each limit.
 */
#include "gameplay/CountDownTimer.h"
#include "gameplay/EndlessDifficulty.h"
#include "gameplay/FireRun.h"
#include "gameplay/TimeBar.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace game;

namespace
{

constexpr float kFrame = 1.0f / 60;

// Runs the bar frame by frame until it times out (or `seconds` pass); the percentages at which
// it ticked, in order, and how often it announced the time-out.
struct BarWalk
{
    std::vector<int> ticks;
    int timeOuts = 0;
};

// Keeps stepping for all of the given seconds, also after a time-out, so a bar that announced it
// twice would be caught.
BarWalk Walk(TimeBar& bar, float seconds)
{
    BarWalk w;
    for (float t = 0; t < seconds; t += kFrame)
    {
        const TimeBarCues cues = bar.OnUpdate(kFrame);
        // The cast cuts off the fraction, so a fill of 0.457 is noted as 45.
        if (cues.tick)
            w.ticks.push_back(static_cast<int>(bar.fill * 100));
        w.timeOuts += cues.timeOut ? 1 : 0;
    }
    return w;
}

} // namespace

TEST(FireRun, StreaksOfPerfectCutsScoreMoreAndALossEndsTheStreak)
{
    struct Step
    {
        char cut; // 'P' perfect, 'G' good, 'L' lost and revived
        int points;
        const char* streakText;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        int score;
    };
    // A perfect cut gives one point plus the length of the streak, a good one gives one and ends
    // the streak: 2 + 3 + 1 + 2 = 8. After a revived loss the next perfect cut is worth 2 again.
    const Case cases[] = {
        {"perfect, perfect, good, perfect",
         {{'P', 2, "Perfect x1"}, {'P', 3, "Perfect x2"}, {'G', 1, ""}, {'P', 2, "Perfect x1"}},
         8},
        {"good cuts score one each", {{'G', 1, ""}, {'G', 1, ""}, {'G', 1, ""}}, 3},
        {"a revived loss breaks the streak, keeps the score",
         {{'P', 2, "Perfect x1"}, {'P', 3, "Perfect x2"}, {'L', 0, ""}, {'P', 2, "Perfect x1"}},
         7},
    };
    for (const Case& c : cases)
    {
        FireRun run;
        ASSERT_TRUE(run.OnStart()) << c.name;
        for (const Step& s : c.steps)
        {
            if (s.cut == 'L')
            {
                // The true says that a video is ready, without which no revive is offered. After
                // the revive the run waits, so OnStart has to succeed a second time.
                ASSERT_EQ(run.OnGameEnd(true), FireLoss::OfferRevive) << c.name;
                run.ReviveStarted();
                run.Revive();
                ASSERT_TRUE(run.OnStart()) << c.name;
                continue;
            }
            const FireGain g = run.IncreaseScore(s.cut == 'P');
            EXPECT_EQ(g.points, s.points) << c.name;
            EXPECT_EQ(g.pointsText, "+" + std::to_string(s.points)) << c.name;
            EXPECT_EQ(g.streakText, s.streakText) << c.name;
        }
        EXPECT_EQ(run.GetScore(), c.score) << c.name;
    }
}

TEST(FireRun, SpeedFactorRisesWithTheScoreAndStopsAtItsMaximum)
{
    const struct
    {
        int score;
        // The values fit a rise of 0.035 for each full 4.2 points: 33 is still short of eight such
        // steps (33.6) and 34 is past them. At 63 the next rise would give 1.28, and the maximum
        // of 1.25 holds it.
        float factor;
    } cases[] = {{0, 1},       {29, 1},     {33, 1},      {34, 1.035f}, {38, 1.07f}, {42, 1.105f}, {47, 1.14f},
                 {51, 1.175f}, {55, 1.21f}, {59, 1.245f}, {62, 1.245f}, {63, 1.25f}, {500, 1.25f}};
    for (const auto& c : cases)
        EXPECT_NEAR(EndlessDifficulty::SpeedFactorForScore(c.score), c.factor, 1e-5f) << "score " << c.score;

    // The run reports the factor its new score makes, and a new run starts slow again.
    FireRun run;
    run.OnStart();
    // One good cut adds a single point, which takes the score from 33 to 34 and over the first
    // rise.
    run.ResumeAt(33);
    EXPECT_NEAR(run.IncreaseScore(false).speedFactor, 1.035f, 1e-5f);
    run.ResetMe();
    EXPECT_EQ(run.speedFactor, 1);
}

TEST(FireRun, EveryBandEdgeServesTheScoresOfItsBand)
{
    // Around every edge: the last score of a band and the first of the next.
    const struct
    {
        int score;
        int band; // 7: every band above 6
    } cases[] = {{0, 0},  {4, 0},  {5, 1},  {8, 1},  {9, 2},  {12, 2}, {13, 3}, {16, 3},
                 {17, 4}, {20, 4}, {21, 5}, {25, 5}, {26, 6}, {29, 6}, {30, 7}, {300, 7}};
    for (const auto& c : cases)
    {
        std::set<int> serving;
        // Tries every band against the score and collects those that accept it, so a gap or an
        // overlap between neighbouring bands shows as a wrong set.
        for (int band = 0; band <= 9; ++band)
        {
            EndlessDifficulty d;
            d.SetBand(band);
            if (d.IsInRange(EndlessDifficulty::GetDiffFromScore(c.score)))
                serving.insert(band);
        }
        // Below 30 points exactly one band serves a score; from 30 on, all the bands from 7 up do.
        const std::set<int> expected = c.band < 7 ? std::set<int>{c.band} : std::set<int>{7, 8, 9};
        EXPECT_EQ(serving, expected) << "score " << c.score;
    }
}

TEST(CountDownTimer, TimeTextShowsSecondsAndSixtiethsLeft)
{
    const struct
    {
        float time, used;
        const char* text;
    } cases[] = {
        {7, -0.5f, "07:00"}, // the grace shows the full time
        {7, 0, "07:00"},     {7, 0.5f, "06:30"}, {7, 6.75f, "00:15"},
        {7, 7, "00:00"},     {7, 9, "00:00"},    {20, 0.25f, "19:45"},
    };
    for (const auto& c : cases)
    {
        CountDownTimer t;
        t.SetTime(c.time, true);
        // Starting from a negative value means that much is already left of the count's past: the
        // sign is turned, so a used time of -0.5 starts with half a second of grace.
        t.StartCount(-c.used);
        EXPECT_EQ(t.GetTimeText(), c.text) << c.time << " used " << c.used;
    }

    CountDownTimer none;
    EXPECT_EQ(none.GetPercentage(), 0) << "no time allowed is no time left";
    EXPECT_EQ(none.GetTimeText(), "00:00");
    none.SetTime(7, true);
    none.CountTo(8);
    EXPECT_FALSE(none.IsCountFinished()) << "a count that never started does not finish";
}

TEST(TimeBar, TicksAtEveryFifthBelowHalfOnceAndTimesOutOnce)
{
    TimeBar bar;
    bar.StartCount();
    // Eight seconds is longer than the bar's seven, so it runs out within the walk and has time
    // left to repeat itself if it were going to.
    const BarWalk w = Walk(bar, 8);
    EXPECT_EQ(w.ticks, (std::vector<int>{45, 40, 35, 30, 25, 20, 15, 10, 5, 0}));
    EXPECT_EQ(w.timeOuts, 1);
    EXPECT_TRUE(bar.IsFinished());
    EXPECT_TRUE(bar.timeOutShown);
    EXPECT_NEAR(bar.color.r, bar.m_color2.r, 1e-5f) << "short of time: the second colour";
    EXPECT_NEAR(bar.color.g, bar.m_color2.g, 1e-5f);

    // The threshold itself: a whole percentage ticks once as the bar reaches it.
    const struct
    {
        // Only the value reached counts, not those passed on the way: 47 to 44 skips 45 without a
        // tick. Staying on 45 does not tick again, and 50 is not yet below half.
        int previous, p;
        bool ticks;
    } cases[] = {{46, 45, true},  {45, 45, false}, {50, 49, false}, {55, 50, false},
                 {47, 44, false}, {41, 40, true},  {1, 0, true},    {100, 46, false}};
    for (const auto& c : cases)
        EXPECT_EQ(TimeBar::Ticks(c.p, c.previous), c.ticks) << c.previous << " to " << c.p;
}

TEST(TimeBar, ANextObjectsGraceKeepsTheBarFullThenItRuns)
{
    TimeBar bar;
    bar.StartCount();
    Walk(bar, 8);
    bar.StartNextObject();
    EXPECT_FALSE(bar.IsFinished());
    EXPECT_EQ(bar.countDown().GetTimeText(), "07:00");
    Walk(bar, 0.45f);
    EXPECT_EQ(bar.fill, 1) << "still in the grace";
    // With the 0.45 seconds before it this makes 7.65, enough for the full seven seconds and the
    // short grace.
    const BarWalk w = Walk(bar, 7.2f);
    EXPECT_EQ(w.timeOuts, 1) << "seven seconds after the grace";
}

TEST(FireRun, OneRevivePerRunThenTheLossEndsIt)
{
    FireRun run;
    EXPECT_EQ(run.OnGameEnd(false), FireLoss::EndRun) << "no video ready: no panel";
    run.ResetMe();

    run.OnStart();
    // The refusal matters because a restart on every swipe would keep refilling the bar.
    EXPECT_FALSE(run.OnStart()) << "a second swipe does not restart the bar";
    run.IncreaseScore(true);
    Walk(run.timeBar, 8);
    ASSERT_TRUE(run.timeBar.IsFinished());
    EXPECT_EQ(run.OnGameEnd(true), FireLoss::OfferRevive);
    EXPECT_EQ(run.phase, FirePhase::Lost);
    run.ReviveStarted();
    run.Revive();

    EXPECT_EQ(run.GetScore(), 2) << "the score stays";
    EXPECT_EQ(run.phase, FirePhase::Waiting);
    EXPECT_FALSE(run.timeBar.IsFinished());
    // Ten seconds would outlast the whole bar, so it really stands still until OnStart.
    EXPECT_EQ(Walk(run.timeBar, 10).timeOuts, 0) << "a revived bar waits for the swipe";
    EXPECT_EQ(run.timeBar.fill, 1);
    ASSERT_TRUE(run.OnStart());
    EXPECT_EQ(run.OnGameEnd(true), FireLoss::EndRun) << "the revive is used";

    // The list is returned by reference and can be filled directly; the reset below clears the
    // score and gives the revive back but leaves this list alone.
    run.played() = {3, 4};
    run.End();
    run.ResetMe();
    EXPECT_EQ(run.GetScore(), 0);
    EXPECT_EQ(run.played(), (std::vector<int>{3, 4})) << "played objects are remembered across runs";
    EXPECT_EQ(run.OnGameEnd(true), FireLoss::OfferRevive) << "a new run has its revive again";
}

TEST(FireRun, ProgressAndTexts)
{
    const struct
    {
        int score;
        float fill;
        // The fills fit levels of 4.2 points: 4 / 4.2 is 0.952 of the first level, 5 is 0.190 into
        // the second, and 42 is exactly ten levels, so the eleventh starts empty.
        int current;
    } cases[] = {{0, 0, 1}, {4, 0.952f, 1}, {5, 0.190f, 2}, {42, 0, 11}};
    for (const auto& c : cases)
    {
        const FireProgress p = FireRun::ProgressFor(c.score);
        EXPECT_NEAR(p.fill, c.fill, 1e-3f) << "score " << c.score;
        EXPECT_EQ(p.current, c.current) << "score " << c.score;
        EXPECT_EQ(p.next, c.current + 1) << "score " << c.score;
    }
    EXPECT_EQ(FireRun::BestText(-1), "") << "Fire mode still closed";
    EXPECT_EQ(FireRun::BestText(0), "");
    EXPECT_EQ(FireRun::BestText(12), "best 12");
    EXPECT_EQ(FireRun::TipText(), "Cut more than 45% to score");
}
