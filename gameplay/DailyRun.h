// The daily challenge's run: today's objects in their order, the stars collected, and the
// count-down of twenty seconds that starts with the first swipe and runs in game time
// whatever is on screen (a cut, an object moving out or in). When it has run out the run is
// over; its result stays here for the card after the run. The run is PlayState::daily.
#pragma once

#include "gameplay/CountDownTimer.h"

#include <string>
#include <vector>

namespace game
{

enum class DailyPhase
{
    Waiting, // full time, waiting for the first swipe
    Running, // the count-down runs
    TimeUp,  // the time ran out; the run ends after the object's turn
    Ended,   // the run is over; the next one starts after the end sequence
};

const char* DailyPhaseName(DailyPhase);

// What a finished run brought.
struct DailyRunResult
{
    std::string date;
    int stars = 0;
    int best = 0;         // the player's best of the day, this run included
    bool counted = false; // this run counted the day's challenge
    int streak = 0;
    int completed = 0; // challenges completed in all
};

class DailyRun
{
  public:
    static constexpr float RUN_TIME = 20.0f;

    std::string date;       // the date whose objects play
    std::vector<int> order; // their level ids
    int played = 0;         // objects placed in this run
    int stars = 0;
    DailyPhase phase = DailyPhase::Waiting;
    CountDownTimer countDown; // its used time follows the game clock from the start
    bool endCardShown = false;
    DailyRunResult last; // the last finished run

    DailyRun() { countDown.SetTime(RUN_TIME, true); }

    // A fresh run of a date's objects, waiting for its first swipe.
    void Begin(const std::string& date, std::vector<int> order);
    // The level id of the next object (the order starts again after its end), -1 without one.
    int NextObject();
    // The first swipe at game time `now`; false when the run was already running.
    bool Start(float now);
    // Brings the count-down to game time `now`; true once the time has run out (the phase
    // then becomes TimeUp).
    bool Update(float now);
    float TimeLeft() const;
    std::string TimeText() const { return countDown.GetTimeText(); }
    void AddStars(int n) { stars += n; }

  private:
    float m_startedAt = 0;
};

} // namespace game
